/*
 * Runs the game from start-up to exit, in a window or headless, and carries it through pause,
 * restart and quit. Open sets up sound, window and renderer, Start builds a fresh scene, and then
 * Frame is called over and over, by RunWindow or by another caller, to gather input, step the
 * scene and draw it. Drawing goes through windowRenderer either to a GPU target or to a picture
 * copied onto the window. The Screen size is shared state: RenderToWindow refreshes it from the
 * real drawing size, and PollEvents scales pointer positions by it. Leave ends a scene for good,
 * so Frame does nothing after it until Start runs again.
 */
#include "runtime/loop/App.h"

#include "runtime/loop/FramePacer.h"
#include "runtime/loop/GpuProbe.h"

#include "runtime/audio/AudioDevice.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Presence.h"
#include "runtime/core/ProcessReset.h"
#include "runtime/core/Random.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/io/Settings.h"
#include "runtime/render/PngFile.h"
#include "runtime/render/RenderServer.h"
#include "runtime/render/Renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace rt {

namespace {

// The App constructed last; the destructor clears it only if it still points to the App being
// destroyed, so a newer one stays current.
App* currentApp = nullptr;

// The stick as a d-pad for menus: one move each time it is pushed past half way, none again
// until it comes back under a quarter.
void StickNav(SDL_GameController* pad) {
    // Kept between calls, which makes the two thresholds work: readings of 0.6, 0.4, 0.6 give one
    // move, while 0.6, 0.2, 0.6 give two. The call that sees 0.2 only re-arms the stick.
    static bool pushed = false;
    const float x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
    const float y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f;   // down positive
    // The larger of the two axes, not the length of the vector, so a diagonal counts as pushed
    // only when one axis alone reaches half way.
    const float reach = std::max(std::abs(x), std::abs(y));
    if (pushed) {
        pushed = reach > 0.25f;
        return;
    }
    if (reach < 0.5f) {
        return;
    }
    pushed = true;
    // One push gives one direction: the stronger axis wins, and an exact diagonal counts as
    // horizontal.
    if (std::abs(x) >= std::abs(y)) {
        Input::PressNav(x < 0.0f ? Input::Nav::Left : Input::Nav::Right);
    } else {
        Input::PressNav(y < 0.0f ? Input::Nav::Up : Input::Nav::Down);
    }
}

// Turns the pad's held state into one horizontal value per frame, while button presses arrive as
// events in PollEvents. Without a pad the value is set to zero, so a pad unplugged with its stick
// held does not leave the game moving.
void FoldGamepad(SDL_GameController* pad) {
    if (pad == nullptr) {
        Input::SetGamepadX(0.0f);
        return;
    }
    StickNav(pad);
    float x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f;
    // Dead zone for a stick that does not rest exactly at zero. The rest of the range is not
    // rescaled, so the value jumps from 0 to 0.25 at the edge.
    if (x > -0.25f && x < 0.25f) x = 0.0f;
    // The d-pad overrides the stick with full deflection; if both sides read as held, right wins
    // because it is tested last.
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) x = -1.0f;
    if (SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) x = 1.0f;
    // The axis reaches -32768, which divided by 32767 is slightly below -1, so the clamp is needed
    // even without the d-pad.
    Input::SetGamepadX(Clamp(x, -1.0f, 1.0f));
}

// The one pad in use, null when there is none. It lives outside App, so a restart keeps it open.
SDL_GameController* gamepad = nullptr;

// What a player does with the pointer, keys and pad (a replay feeds these instead).
bool IsPlayerInput(Uint32 type) {
    switch (type) {
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: case SDL_MOUSEMOTION: case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN: case SDL_FINGERUP: case SDL_FINGERMOTION:
    case SDL_KEYDOWN: case SDL_KEYUP: case SDL_TEXTINPUT:
    case SDL_CONTROLLERBUTTONDOWN: case SDL_CONTROLLERBUTTONUP:
        return true;
    default:
        return false;
    }
}

} // namespace

// The body reads def, not def_, which has already been moved from. The Screen size is set here so
// that it is valid even before Open or Start.
App::App(AppDef def_) : def(std::move(def_)) {
    currentApp = this;
    Screen::width = def.width;
    Screen::height = def.height;
    if (TTF_WasInit() == 0) {
        TTF_Init();
    }
}

// The order matters: the scene is cleared while sound and window still exist, windowRenderer goes
// before the SDL renderer it draws with, and that goes before the picture it draws into.
App::~App() {
    if (scene) {
        scene->Clear();
    }
    AudioDevice::Close();
    windowRenderer.reset();
    if (windowTarget != nullptr) SDL_DestroyRenderer(windowTarget);
    if (windowPicture != nullptr) SDL_FreeSurface(windowPicture);
    if (window != nullptr) SDL_DestroyWindow(window);
    if (currentApp == this) {
        currentApp = nullptr;
        Presence::SetHasWindow(false);
    }
}

App* App::Current() {
    return currentApp;
}

// A failure may leave the window or renderer already created; the destructor frees whatever is not
// null, so the caller has nothing to undo.
bool App::Open() {
    // Before any scene exists, so the first music request finds a device.
    AudioDevice::Open({.output = def.headless ? AudioOutput::Silent : AudioOutput::Auto});
    if (def.headless) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "app: no display (%s)", SDL_GetError());
        return false;
    }
    Placement place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), def.width,
                    def.height};
    if (def.fitDisplay) {
        std::vector<Placement> usable;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect r;
            // A display whose bounds cannot be read is skipped. If none can be read the list stays
            // empty, and PlaceWindow falls back to a centred window of the default size.
            if (SDL_GetDisplayUsableBounds(i, &r) == 0) {
                usable.push_back({r.x, r.y, r.w, r.h});
            }
        }
        place = PlaceWindow(Settings::Get("window"), usable, def.width, def.height);
    }
    window = SDL_CreateWindow(def.title.c_str(), place.x, place.y, place.w, place.h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "app: cannot open a window (%s)", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window, kMinWindowWidth, kMinWindowHeight);
    // The same picture as the desktop entry's icon.
    if (SDL_Surface* icon = PngFile::Load(def.assetDir + "/Icon/zorvik.png")) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    // A GPU renderer in step with the display where there is one. Else our software target,
    // which redraws only what changed, draws into a picture of the window's size that is copied
    // onto the window each frame: with no graphics device SDL's GPU renderers would run on a
    // software rasteriser (tens of megabytes of libraries, every frame drawn whole), and the
    // window's own surface often has no alpha for pictures to be composed in. A renderer the
    // player names (SDL_RENDER_DRIVER) is always asked for.
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr || HasGpuDevice()) {
        windowTarget = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Some drivers refuse vsync, so a second attempt goes without it. RunWindow paces frames
        // by its own clock either way.
        if (windowTarget == nullptr) {
            windowTarget = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        }
        SDL_RendererInfo info;
        if (windowTarget != nullptr && SDL_GetRendererInfo(windowTarget, &info) == 0 &&
            (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
            // SDL's software renderer (named, or all there was) would compose in the window's surface.
            SDL_DestroyRenderer(windowTarget);
            // Null sends control into the software path below, just as if no GPU renderer had been
            // asked for.
            windowTarget = nullptr;
        }
    }
    if (windowTarget == nullptr) {
        // Keeps SDL from backing the window surface with a GPU texture. The default priority lets
        // a value set in the environment win.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        int w = 0;
        int h = 0;
        SDL_GetWindowSizeInPixels(window, &w, &h);
        if (!MakeWindowPicture(w, h)) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "app: cannot draw into the window (%s)", SDL_GetError());
            return false;
        }
    } else {
        windowRenderer = std::make_unique<Renderer>(windowTarget);
    }
    Presence::SetHasWindow(true);
    Screen::width = windowRenderer->Width();
    Screen::height = windowRenderer->Height();
    return true;
}

// Time, input and random state are reset before the scene is built, so the builder already sees
// fresh values and the same seed gives the same sequence. The frame number, live input setting and
// observers are left alone and survive a restart.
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
    // Must come before buildStartScene, so that code run during the build finds the new scene as
    // the current one.
    Scene::SetCurrent(scene.get());
    // In a window this holds only until the first frame is drawn; RenderToWindow then puts in the
    // real drawing size and reports it if it differs.
    Screen::width = def.width;
    Screen::height = def.height;
    if (def.buildStartScene) {
        def.buildStartScene(*scene);
    }
}

// The feeder runs before anything else, so what it supplies is there for this frame's updates. The
// count is clamped, so 0 becomes 1 and 9 becomes 5. The observer hears only of counts above one;
// silence means a single frame.
void App::Frame(int frames) {
    if (left) {
        return;
    }
    if (frameFeeder) {
        frameFeeder();
    }
    frames = std::clamp(frames, 1, kMaxFramesPerFrame);
    if (frames > 1 && windowObserver) {
        windowObserver({"covers", std::to_string(frames)});
    }
    StepFrame(frames);
    ++frameNumber;
}

// Game time comes from the frame count, never from measured time: 3 frames at a target rate of 60
// are 0.05 s. This keeps a run repeatable from its input and its counts.
void App::StepFrame(int frames) {
    const float frameSeconds =
        static_cast<float>(frames) / static_cast<float>(Time::targetFrameRate > 0 ? Time::targetFrameRate : 60);
    // A simulated clock moves before the pause check, so it goes on while the game is paused.
    if (Clock::IsSimulated()) {
        Clock::Advance(frameSeconds);
    }
    if (window != nullptr) {
        PollEvents();
    }
    // Events have been polled by now, so a paused game can still hear that it should resume or
    // quit. Everything below is skipped, including drawing and the frame observer.
    if (paused) {
        return;
    }

    Time::unscaledDeltaTime = frameSeconds;
    // Only the scaled time follows timeScale; at scale 0 the fixed steps stop while Update and the
    // unscaled time go on.
    Time::deltaTime = frameSeconds * Time::timeScale;
    Time::unscaledTime += Time::unscaledDeltaTime;
    Time::time += Time::deltaTime;
    ++Time::frameCount;

    scene->RunStarts();
    fixedAccumulator += Time::deltaTime;
    // A tiny tolerance keeps exactly one step per frame at time scale 1 despite rounding; the
    // bound keeps a frame that fell behind from stepping without end.
    for (int steps = 0; fixedAccumulator >= Time::fixedDeltaTime - 1e-7; ++steps) {
        // With a fixed step of 1/60 s, 5 frames at time scale 2 ask for 10 steps; 5 run and the
        // remaining time is dropped, so it does not pile up for later frames.
        if (steps == kMaxFramesPerFrame) {
            fixedAccumulator = 0.0;
            break;
        }
        fixedAccumulator -= Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        scene->FixedUpdate(Time::fixedDeltaTime);
    }
    // Repeated so that components added during the fixed steps are started before their first
    // Update.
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

// Replaces the software target with one of the given size, tearing down from the user to the used:
// Renderer, SDL renderer, then surface. On failure all three pointers are null, and StepFrame then
// skips drawing because windowRenderer is empty.
bool App::MakeWindowPicture(int w, int h) {
    windowRenderer.reset();
    if (windowTarget != nullptr) SDL_DestroyRenderer(windowTarget);
    windowTarget = nullptr;
    if (windowPicture != nullptr) SDL_FreeSurface(windowPicture);
    // SDL gives no usable surface for a zero size, so each side is at least one pixel.
    windowPicture = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (windowPicture == nullptr) {
        return false;
    }
    SDL_SetSurfaceBlendMode(windowPicture, SDL_BLENDMODE_NONE);   // copied over the window as it is
    windowTarget = SDL_CreateSoftwareRenderer(windowPicture);
    if (windowTarget == nullptr) {
        SDL_FreeSurface(windowPicture);
        windowPicture = nullptr;
        return false;
    }
    windowRenderer = std::make_unique<Renderer>(windowTarget, windowPicture);
    return true;
}

void App::RenderToWindow() {
    int w = 0;
    int h = 0;
    if (windowPicture != nullptr) {
        // A software target cannot be resized, so a changed window size means a new picture. A GPU
        // target follows the window by itself and is only asked for its size.
        SDL_GetWindowSizeInPixels(window, &w, &h);
        if ((w != windowPicture->w || h != windowPicture->h) && !MakeWindowPicture(w, h)) {
            return;
        }
    } else {
        SDL_GetRendererOutputSize(windowTarget, &w, &h);
    }
    windowRenderer->SetSize(w, h);
    // Reported after this frame's updates have run with the old size, so the new one takes effect
    // from the next frame.
    if ((w != Screen::width || h != Screen::height) && windowObserver) {
        windowObserver({"size", std::to_string(w) + "x" + std::to_string(h)});
    }
    Screen::width = w;
    Screen::height = h;
    scene->System<RenderServer>().Render(*windowRenderer);
    if (windowPicture == nullptr) {
        SDL_RenderPresent(windowTarget);
    } else if (SDL_Surface* shown = SDL_GetWindowSurface(window)) {
        SDL_BlitSurface(windowPicture, nullptr, shown, nullptr);
        SDL_UpdateWindowSurface(window);
    }
}

void App::PollEvents() {
    SDL_Event e;
    // Window coordinates may differ from drawable pixels on high-density displays.
    int windowW = 1;
    int windowH = 1;
    SDL_GetWindowSize(window, &windowW, &windowH);
    // For a window 540 units wide drawn 1080 pixels wide, sx is 2, and a click at x = 100 reaches
    // the game as 200.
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
            WindowPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            WindowPause(false);
            break;
        case SDL_WINDOWEVENT:
            // Away from the player (minimised, another window in front) the game pauses as a
            // phone's does in the background.
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                WindowPause(true);
            }
            if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                WindowPause(false);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also makes mouse events out of touches. Those are dropped here and in the cases
            // below, since the finger events already carry the same touch and it would count
            // twice.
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
            // A flipped wheel reports the opposite sign, so it is negated to give one meaning to
            // up and down. The precise value keeps the fractions a touchpad sends.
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
            // Finger positions run from 0 to 1 across the window, so they are multiplied by the
            // full Screen size and not by sx and sy. The id is raised by one because 0 is the
            // mouse.
            Input::PushPointer({phase, {e.tfinger.x * Screen::width, e.tfinger.y * Screen::height},
                                static_cast<int>(e.tfinger.fingerId) + 1});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Key repeats skip this block, so holding F11 toggles once and holding Escape goes
            // back once. Backspace and Enter below do accept repeats, so holding Backspace keeps
            // deleting.
            if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
                const SDL_Scancode key = e.key.keysym.scancode;
                const bool altEnter = (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) &&
                                      (e.key.keysym.mod & KMOD_ALT) != 0;
                if (key == SDL_SCANCODE_F11 || altEnter) {
                    ToggleFullscreen();
                    break;
                }
                if (key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_AC_BACK) {
                    Input::PressBack();
                }
            }
            Input::SetKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
            // SDL sends no text event for Backspace or Enter, so they are put into the text stream
            // as control characters, in order with the typed letters.
            if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) Input::PushText("\b");
            if (e.type == SDL_KEYDOWN && (e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                                          e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER)) {
                Input::PushText("\n");
            }
            break;
        case SDL_TEXTINPUT:
            Input::PushText(e.text.text);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            switch (e.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_B: case SDL_CONTROLLER_BUTTON_BACK: Input::PressBack(); break;
            case SDL_CONTROLLER_BUTTON_A: Input::PressSubmit(); break;
            case SDL_CONTROLLER_BUTTON_DPAD_UP: Input::PressNav(Input::Nav::Up); break;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN: Input::PressNav(Input::Nav::Down); break;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT: Input::PressNav(Input::Nav::Left); break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: Input::PressNav(Input::Nav::Right); break;
            default: break;
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // SDL sends this event for pads already connected at start-up too, so no separate scan
            // is needed. While one pad is open, further ones are ignored.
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

void App::WindowPause(bool pause) {
    if (!liveInput) {
        return;   // a replay pauses where the recording did
    }
    const bool was = paused;
    if (pause) {
        Pause();
    } else {
        Resume();
    }
    // Minimising usually brings a focus loss as well; comparing with the earlier state means the
    // observer hears one pause, not two.
    if (was != paused && windowObserver) {
        windowObserver({paused ? "pause" : "resume"});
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
    RememberWindow();
    Leave();
    return 0;
}

void App::ToggleFullscreen() {
    // The desktop fullscreen flag contains the plain fullscreen bit, so this test is true for
    // either kind. The new drawing size is picked up by the next RenderToWindow.
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "app: cannot switch fullscreen (%s)", SDL_GetError());
        return;
    }
    SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "app: fullscreen %s", full ? "off" : "on");
}

void App::RememberWindow() {
    // A fullscreen, minimised or maximised window is not stored, so the last normal placement
    // stays remembered.
    if (window == nullptr || !def.fitDisplay ||
        (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) {
        return;
    }
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    // The place asked for at creation is the frame's (window managers place by the frame's
    // corner), the place read back the window's: keep the frame's, so the window does not creep
    // down by a title bar each run.
    int top = 0;
    int left = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, nullptr, nullptr) == 0) {
        // With a 37-pixel title bar and a 1-pixel border, a window read back at 100,137 is stored
        // as 99,100. If the borders are unknown, the position is stored as read.
        x -= left;
        y -= top;
    }
    Settings::Remember("window", std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
                                     std::to_string(h));
}

App::Placement App::PlaceWindow(const std::string& remembered, const std::vector<Placement>& usable, int defaultWidth,
                                int defaultHeight) {
    Placement last;
    char rest = '\0';
    // The extra %c catches trailing characters: it would make the count 5, so only exactly four
    // numbers pass. An empty or malformed setting falls through to the computed placement.
    if (std::sscanf(remembered.c_str(), "%d,%d,%d,%d%c", &last.x, &last.y, &last.w, &last.h, &rest) == 4 &&
        last.w >= kMinWindowWidth && last.h >= kMinWindowHeight) {
        // The whole window must lie within a single area, so one that straddles two displays, or
        // sits on a display since unplugged, is placed afresh.
        for (const Placement& area : usable) {
            if (last.x >= area.x && last.y >= area.y && last.x + last.w <= area.x + area.w &&
                last.y + last.h <= area.y + area.h) {
                return last;
            }
        }
    }
    if (usable.empty()) {
        return {static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), defaultWidth,
                defaultHeight};
    }
    // Room for a title bar above and as much again below: window managers differ on whether the
    // place asked for is the frame's or the window's, and either way the whole frame fits.
    constexpr int kTitleBar = 40;
    const Placement& area = usable.front();
    // For a usable area of 1366 x 728 and a default height of 960: h = 728 - 80 = 648, w = 648 * 9
    // / 16 = 364, x = 501 and y = 40. The default width plays no part here.
    int h = std::min(defaultHeight, area.h - 2 * kTitleBar);
    int w = h * 9 / 16;
    if (w > area.w) {
        w = area.w;
        h = w * 16 / 9;
    }
    // The minimum wins over fitting. On an area too small for it, the offsets below stop at 0, so
    // the window starts at the area's top left corner and runs over the far edge.
    w = std::max(w, kMinWindowWidth);
    h = std::max(h, kMinWindowHeight);
    const int x = area.x + std::max(0, (area.w - w) / 2);
    const int y = area.y + std::max(0, (area.h - h) / 2);
    return {x, y, w, h};
}

void App::Pause() {
    if (paused || left || !scene) {
        return;
    }
    // Set before the broadcast, so a hook that asks Paused() gets the new state, and one that
    // calls Pause() again returns at once.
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

// Pause tells the components only if they were not paused already. The flag left is set last,
// because Pause does nothing once it is true. The emptied Scene object stays until Start or
// Restart replaces it.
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
    // The old scene is destroyed before the process-wide state is reset, so its teardown never
    // runs against state that was already cleared.
    scene.reset();
    ProcessReset::RunAll();
    Start();
}

// Draws the scene afresh with a software renderer into a surface of its own, so it works headless
// too and does not read the window's pixels.
bool App::Screenshot(const std::string& file, std::string* why) {
    const auto fail = [&](const std::string& reason) {
        if (why != nullptr) {
            *why = reason;
        } else {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "screenshot: %s", reason.c_str());
        }
        return false;
    };
    if (!scene) {
        return fail("no scene to draw");
    }
    const int w = windowRenderer ? windowRenderer->Width() : Screen::width;
    const int h = windowRenderer ? windowRenderer->Height() : Screen::height;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return fail(SDL_GetError());
    }
    SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface);
    bool ok = soft != nullptr;
    if (ok) {
        const int savedW = Screen::width;
        const int savedH = Screen::height;
        // Screen must match the picture during drawing, as it can differ from the window
        // renderer's size, for example right after SetFrameSize. It is put back afterwards so the
        // game notices nothing.
        Screen::width = w;
        Screen::height = h;
        {
            Renderer renderer(soft, surface);
            scene->System<RenderServer>().Render(renderer);
            SDL_RenderPresent(soft);
        }
        Screen::width = savedW;
        Screen::height = savedH;
        SDL_DestroyRenderer(soft);
        ok = PngFile::Save(surface, file);
        if (!ok) {
            fail("cannot write " + file + " (" + SDL_GetError() + ")");
        }
    } else {
        fail(SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return ok;
}

// Leaves def alone, which is why Start goes back to the original size. In a window the size is
// only a request: the next drawn frame replaces the Screen values with what the window really got.
void App::SetFrameSize(int width, int height) {
    Screen::width = width;
    Screen::height = height;
    if (window != nullptr) {
        SDL_SetWindowSize(window, width, height);
    }
}

// Unlike SetFrameSize this also changes def, so the new size outlasts a restart.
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
