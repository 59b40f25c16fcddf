#include "loop/App.h"

#include "loop/FramePacer.h"

#include "audio/AudioDevice.h"
#include "core/Clock.h"
#include "core/Presence.h"
#include "core/ProcessReset.h"
#include "core/Random.h"
#include "core/Time.h"
#include "input/Input.h"
#include "render/RenderServer.h"
#include "render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace rt {

namespace {

App* currentApp = nullptr;

void FoldGamepad(SDL_GameController* pad) {
    if (pad == nullptr) {
        Input::SetGamepadX(0.0f);
        return;
    }
    float x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
    if (x > -0.25f && x < 0.25f) x = 0.0f;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) x = -1.0f;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) x = 1.0f;
    Input::SetGamepadX(Clamp(x, -1.0f, 1.0f));
}

SDL_GameController* gamepad = nullptr;

// What a player does with the pointer, keys and pad (a replay feeds these instead).
bool IsPlayerInput(Uint32 type) {
    switch (type) {
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEMOTION: case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN: case SDL_FINGERUP: case SDL_FINGERMOTION:
    case SDL_KEYDOWN: case SDL_KEYUP: case SDL_TEXTINPUT:
        return true;
    default:
        return false;
    }
}

} // namespace

App::App(AppDef def_) : def(std::move(def_)) {
    currentApp = this;
    Screen::width = def.width;
    Screen::height = def.height;
    if (TTF_WasInit() == 0) {
        TTF_Init();
    }
    IMG_Init(IMG_INIT_PNG);
}

App::~App() {
    if (scene) {
        scene->Clear();
    }
    AudioDevice::Close();
    windowRenderer.reset();
    if (windowTarget != nullptr) SDL_DestroyRenderer(windowTarget);
    if (window != nullptr) SDL_DestroyWindow(window);
    if (currentApp == this) {
        currentApp = nullptr;
        Presence::SetHasWindow(false);
    }
}

App* App::Current() {
    return currentApp;
}

bool App::Open() {
    // Before any scene exists, so the first music request finds a device.
    AudioDevice::Open({.output = def.headless ? AudioOutput::Silent : AudioOutput::Auto});
    if (def.headless) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "app: no display (%s)\n", SDL_GetError());
        return false;
    }
    window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width, def.height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        std::fprintf(stderr, "app: cannot open a window (%s)\n", SDL_GetError());
        return false;
    }
    // A GPU renderer in step with the display where there is one; else drawing in software,
    // which redraws only what changed.
    windowTarget = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (windowTarget == nullptr) {
        windowTarget = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (windowTarget == nullptr) {
        windowTarget = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (windowTarget == nullptr) {
        std::fprintf(stderr, "app: cannot draw into the window (%s)\n", SDL_GetError());
        return false;
    }
    windowRenderer = std::make_unique<Renderer>(windowTarget);
    Presence::SetHasWindow(true);
    Screen::width = windowRenderer->Width();
    Screen::height = windowRenderer->Height();
    return true;
}

void App::Start() {
    Time::Reset();
    Input::Reset();
    Random::InitState(def.seed);
    fixedAccumulator = 0.0;
    paused = false;
    left = false;
    quitRequested = false;
    abortStatus = 0;
    scene = std::make_unique<Scene>();
    Scene::SetCurrent(scene.get());
    Screen::width = def.width;
    Screen::height = def.height;
    if (def.buildStartScene) {
        def.buildStartScene(*scene);
    }
}

void App::Frame(int frames) {
    if (left) {
        return;
    }
    StepFrame(std::clamp(frames, 1, kMaxFramesPerFrame));
    ++frameNumber;
}

void App::StepFrame(int frames) {
    const float frameSeconds =
        static_cast<float>(frames) / static_cast<float>(Time::targetFrameRate > 0 ? Time::targetFrameRate : 60);
    if (Clock::IsSimulated()) {
        Clock::Advance(frameSeconds);
    }
    if (window != nullptr) {
        PollEvents();
    }
    if (paused) {
        return;
    }

    Time::unscaledDeltaTime = frameSeconds;
    Time::deltaTime = frameSeconds * Time::timeScale;
    Time::unscaledTime += Time::unscaledDeltaTime;
    Time::time += Time::deltaTime;
    ++Time::frameCount;

    scene->RunStarts();
    fixedAccumulator += Time::deltaTime;
    // A tiny tolerance keeps exactly one step per frame at time scale 1 despite rounding; the
    // bound keeps a frame that fell behind from stepping without end.
    for (int steps = 0; fixedAccumulator >= Time::fixedDeltaTime - 1e-7; ++steps) {
        if (steps == kMaxFramesPerFrame) {
            fixedAccumulator = 0.0;
            break;
        }
        fixedAccumulator -= Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        scene->FixedUpdate(Time::fixedDeltaTime);
    }
    scene->RunStarts();
    scene->Update();
    scene->RunScheduler();
    scene->LateUpdate();
    scene->FlushDestroys();
    Input::BeginFrame();

    if (windowRenderer) {
        RenderToWindow();
    }
    if (frameObserver) {
        frameObserver();
    }
}

void App::RenderToWindow() {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(windowTarget, &w, &h);
    windowRenderer->SetSize(w, h);
    Screen::width = w;
    Screen::height = h;
    scene->System<RenderServer>().Render(*windowRenderer);
    SDL_RenderPresent(windowTarget);
}

void App::PollEvents() {
    SDL_Event e;
    // Window coordinates may differ from drawable pixels on high-density displays.
    int windowW = 1;
    int windowH = 1;
    SDL_GetWindowSize(window, &windowW, &windowH);
    const float sx = static_cast<float>(Screen::width) / static_cast<float>(windowW > 0 ? windowW : 1);
    const float sy = static_cast<float>(Screen::height) / static_cast<float>(windowH > 0 ? windowH : 1);
    while (SDL_PollEvent(&e) != 0) {
        if (!liveInput && IsPlayerInput(e.type)) {
            continue;
        }
        switch (e.type) {
        case SDL_QUIT:
            quitRequested = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Pause();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Resume();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Pause();
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) Resume();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Input::PushPointer({e.type == SDL_MOUSEBUTTONDOWN ? Input::PointerPhase::Down : Input::PointerPhase::Up,
                                {e.button.x * sx, e.button.y * sy}, 0});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::PushPointer({Input::PointerPhase::Move, {e.motion.x * sx, e.motion.y * sy}, 0});
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            const float steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
            Input::PushPointer({Input::PointerPhase::Scroll, {e.wheel.mouseX * sx, e.wheel.mouseY * sy}, 0, steps});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const Input::PointerPhase phase = e.type == SDL_FINGERDOWN ? Input::PointerPhase::Down
                                              : e.type == SDL_FINGERUP ? Input::PointerPhase::Up
                                                                       : Input::PointerPhase::Move;
            Input::PushPointer({phase, {e.tfinger.x * Screen::width, e.tfinger.y * Screen::height},
                                static_cast<int>(e.tfinger.fingerId) + 1});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Input::SetKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
            if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) Input::PushText("\b");
            if (e.type == SDL_KEYDOWN && (e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                                          e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER)) {
                Input::PushText("\n");
            }
            break;
        case SDL_TEXTINPUT:
            Input::PushText(e.text.text);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (gamepad == nullptr) gamepad = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (gamepad != nullptr) {
                SDL_GameControllerClose(gamepad);
                gamepad = nullptr;
            }
            break;
        default:
            break;
        }
    }
    if (liveInput) {
        FoldGamepad(gamepad);
    }
}

int App::RunWindow() {
    FramePacer pacer(Time::targetFrameRate > 0 ? Time::targetFrameRate : 60, kMaxFramesPerFrame,
                     FramePacer::Clock::now());
    int frames = 1;
    while (!quitRequested) {
        Frame(frames);
        frames = pacer.Next(FramePacer::Clock::now());
        std::this_thread::sleep_until(pacer.WakeAt());
    }
    Leave();
    return 0;
}

void App::Pause() {
    if (paused || left || !scene) {
        return;
    }
    paused = true;
    scene->BroadcastPause(true);
}

void App::Resume() {
    if (!paused || left || !scene) {
        return;
    }
    paused = false;
    scene->BroadcastPause(false);
}

void App::Leave() {
    if (left || !scene) {
        return;
    }
    Pause();
    scene->BroadcastQuit();
    scene->Clear();
    left = true;
}

void App::Restart() {
    Leave();
    scene.reset();
    ProcessReset::RunAll();
    Start();
}

bool App::Screenshot(const std::string& file) {
    if (!scene) {
        return false;
    }
    const int w = windowRenderer ? windowRenderer->Width() : def.width;
    const int h = windowRenderer ? windowRenderer->Height() : def.height;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        std::fprintf(stderr, "screenshot: %s\n", SDL_GetError());
        return false;
    }
    SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface);
    bool ok = soft != nullptr;
    if (ok) {
        const int savedW = Screen::width;
        const int savedH = Screen::height;
        Screen::width = w;
        Screen::height = h;
        {
            Renderer renderer(soft);
            scene->System<RenderServer>().Render(renderer);
            SDL_RenderPresent(soft);
        }
        Screen::width = savedW;
        Screen::height = savedH;
        SDL_DestroyRenderer(soft);
        ok = IMG_SavePNG(surface, file.c_str()) == 0;
        if (!ok) {
            std::fprintf(stderr, "screenshot: cannot write %s (%s)\n", file.c_str(), IMG_GetError());
        }
    } else {
        std::fprintf(stderr, "screenshot: %s\n", SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return ok;
}

void App::Resize(int width, int height) {
    def.width = width;
    def.height = height;
    Screen::width = width;
    Screen::height = height;
    if (window != nullptr) {
        SDL_SetWindowSize(window, width, height);
    }
}

} // namespace rt
