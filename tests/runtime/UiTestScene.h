#pragma once

#include "SceneFixture.h"

#include "runtime/core/Node.h"
#include "runtime/input/Input.h"
#include "runtime/render/RenderServer.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/FontCache.h"
#include "runtime/ui/RectTransform.h"

#include <SDL.h>

#include <memory>

// A scene with a 540 x 960 screen, the system's DejaVu fonts, and helpers to build widgets,
// send pointer samples and draw into a software surface.
class UiTestScene : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        rt::Screen::width = 540;
        rt::Screen::height = 960;
        rt::Input::Reset();
        rt::FontCache::AddSearchFolder("/usr/share/fonts/truetype/dejavu");
    }
    void TearDown() override {
        rt::Input::Reset();
        SceneFixture::TearDown();
    }

    rt::Node* MakeCanvas(const char* name = "UICanvas") {
        rt::Node* node = scene->CreateNode(name);
        node->AddComponent<rt::Canvas>();
        return node;
    }
    // A widget centred on its parent's anchor point (canvas units).
    rt::Node* MakeRect(rt::Node* parent, const char* name, rt::Vec2 position, rt::Vec2 size) {
        rt::Node* node = parent->CreateChild(name);
        auto* rect = node->AddComponent<rt::RectTransform>();
        rect->sizeDelta = size;
        node->SetLocalPosition(position);
        return node;
    }

    // One frame, then the frame's input is gone (the app loop does the same).
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Step();
            rt::Input::BeginFrame();
        }
    }
    void Pointer(rt::Input::PointerPhase phase, rt::Vec2 pixels, int id = 0) {
        rt::Input::PushPointer({phase, pixels, id});
    }
    void TapAt(rt::Vec2 pixels) {
        Pointer(rt::Input::PointerPhase::Down, pixels);
        Frame();
        Pointer(rt::Input::PointerPhase::Up, pixels);
        Frame();
    }

    static std::shared_ptr<rt::Sprite> SolidSprite(int w, int h, Uint8 r, Uint8 g, Uint8 b, Uint8 a = 255) {
        auto sprite = std::make_shared<rt::Sprite>();
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(pixels, nullptr, SDL_MapRGBA(pixels->format, r, g, b, a));
        sprite->SetPixels(pixels);
        return sprite;
    }
};

// Draws the scene into a software surface of the screen's size and reads pixels back.
class SoftwareTarget {
public:
    SoftwareTarget(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        soft = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<rt::Renderer>(soft, surface);
    }
    ~SoftwareTarget() {
        renderer.reset();
        SDL_DestroyRenderer(soft);
        SDL_FreeSurface(surface);
    }
    void Draw(rt::Scene& scene) {
        scene.System<rt::RenderServer>().Render(*renderer);
        SDL_RenderPresent(soft);
    }
    // r, g, b, a of one pixel.
    SDL_Color At(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        const Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
        SDL_Color c;
        SDL_GetRGBA(p, surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* soft = nullptr;
    std::unique_ptr<rt::Renderer> renderer;
};
