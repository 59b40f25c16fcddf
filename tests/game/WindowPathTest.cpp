#include "GameRunFixture.h"
#include "runtime/input/Input.h"
#include "runtime/render/RenderServer.h"
#include "runtime/render/Renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

namespace {

// A frame drawn whole into a fresh picture laid out as the window's (blending rounds alike only
// within one pixel layout).
struct WholeDrawing {
    WholeDrawing(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          soft(SDL_CreateSoftwareRenderer(surface)) {}
    ~WholeDrawing() {
        SDL_DestroyRenderer(soft);
        SDL_FreeSurface(surface);
    }
    void Draw(rt::Scene& scene) {
        rt::Renderer renderer(soft, surface);
        scene.System<rt::RenderServer>().Render(renderer);
        SDL_RenderPresent(soft);
    }
    SDL_Surface* surface;
    SDL_Renderer* soft;
};

// The real game in a window, through the path a window without a graphics device takes: our
// software target draws into the window's picture, which is copied onto the window's surface
// (SDL's dummy driver keeps that surface in memory). What the window shows must be what a whole
// drawing of the same frame gives, pictures' transparency included: a window surface has no alpha
// to compose in, so pictures drawn straight into it would show as boxes.
class WindowPath : public GameRunFixture {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        rt::AppDef def;
        def.width = kWidth;
        def.height = kHeight;
        def.title = "Zorvik";
        OpenGame(def);
        ASSERT_TRUE(app->HasWindow());
        app->SetLiveInput(false);   // the dummy window has no focus to lose: never paused for it
    }
    void TearDown() override {
        GameRunFixture::TearDown();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    // Checks the window (of w x h pixels) against a whole drawing of its frame: pixels that
    // differ, and how many colours the window shows (a blank or one-colour window shows one).
    void ExpectShowsTheFrame(const char* where, int w, int h) {
        SDL_Surface* shown = SDL_GetWindowSurface(app->Window());
        ASSERT_NE(shown, nullptr) << SDL_GetError();
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_RGBA32, 0);
        ASSERT_NE(rgba, nullptr) << SDL_GetError();
        WholeDrawing whole(rgba->w, rgba->h);
        whole.Draw(app->GetScene());
        int differing = 0;
        std::set<Uint32> colours;
        for (int y = 0; y < rgba->h; ++y) {
            const auto* a = static_cast<const Uint32*>(rgba->pixels) + y * rgba->pitch / 4;
            const auto* b = static_cast<const Uint32*>(whole.surface->pixels) + y * whole.surface->pitch / 4;
            for (int x = 0; x < rgba->w; ++x) {
                SDL_Color ca;
                SDL_Color cb;
                SDL_GetRGB(a[x], rgba->format, &ca.r, &ca.g, &ca.b);
                SDL_GetRGB(b[x], whole.surface->format, &cb.r, &cb.g, &cb.b);
                differing += ca.r != cb.r || ca.g != cb.g || ca.b != cb.b;
                if (colours.size() < 64) colours.insert(a[x] & 0x00FFFFFFu);
            }
        }
        EXPECT_EQ(rgba->w, w) << where;
        EXPECT_EQ(rgba->h, h) << where;
        EXPECT_EQ(rt::Screen::width, w) << where;
        EXPECT_EQ(rt::Screen::height, h) << where;
        EXPECT_EQ(differing, 0) << where;
        EXPECT_GE(colours.size(), 64u) << where;
        SDL_FreeSurface(rgba);
    }

    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;
};

TEST_F(WindowPath, TheWindowShowsEachFrameAsDrawnWhole) {
    Frames(20);
    ExpectShowsTheFrame("home", kWidth, kHeight);

    // A fight: the arena's stretched and baked pictures, the cars turning over it.
    Run({"tap", "UIHome/Dynamic/StartGame"});
    Run({"drive", "right"});
    Frames(40);
    ExpectShowsTheFrame("fight", kWidth, kHeight);

    // A larger window: the picture is made again at the window's new size.
    SDL_SetWindowSize(app->Window(), 360, 640);
    Frames(3);
    ExpectShowsTheFrame("resized", 360, 640);
}

} // namespace
