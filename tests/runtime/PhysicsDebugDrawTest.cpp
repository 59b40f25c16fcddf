#include "PhysicsTestKit.h"

#include "runtime/io/Settings.h"
#include "runtime/render/RenderServer.h"
#include "runtime/render/Renderer.h"

#include <SDL.h>

#include <memory>

// Renders the scene into a 200 × 200 surface: the default view is 20 units high at the origin,
// so 10 pixels a unit.
class PhysicsDebugDrawTest : public SceneFixture {
protected:
    void TearDown() override {
        rt::Settings::Set("physics_debug", "0");
        SceneFixture::TearDown();
    }
    // Pixels with green well above red and blue: the outline of a dynamic body.
    int GreenPixels(int x0, int y0, int x1, int y1) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface);
        {
            rt::Renderer renderer(soft);
            scene->System<rt::RenderServer>().Render(renderer);
            SDL_RenderPresent(soft);
        }
        int count = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
                SDL_Color c;
                SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface->format, &c.r, &c.g, &c.b, &c.a);
                count += (c.g > 180 && c.r < 120 && c.b < 150) ? 1 : 0;
            }
        }
        SDL_DestroyRenderer(soft);
        SDL_FreeSurface(surface);
        return count;
    }
};

TEST_F(PhysicsDebugDrawTest, OutlinesCollidersOnlyWhenTheSettingIsOn) {
    // A 4 × 4 box at the origin: its right edge is the column x = 120.
    MakeBox(*scene, "Box", {0.0f, 0.0f}, {4.0f, 4.0f});
    EXPECT_FALSE(scene->System<rt::PhysicsWorld>().DebugDraw()) << "off by default";
    EXPECT_EQ(GreenPixels(118, 85, 122, 115), 0);

    scene->Clear();
    rt::Settings::Set("physics_debug", "1");
    MakeBox(*scene, "Box", {0.0f, 0.0f}, {4.0f, 4.0f});
    ASSERT_TRUE(scene->System<rt::PhysicsWorld>().DebugDraw());
    EXPECT_GE(GreenPixels(118, 85, 122, 115), 25) << "the right edge";
    EXPECT_EQ(GreenPixels(90, 90, 110, 110), 0) << "an outline, not a fill";

    scene->System<rt::PhysicsWorld>().SetDebugDraw(false);
    EXPECT_EQ(GreenPixels(118, 85, 122, 115), 0);
}
