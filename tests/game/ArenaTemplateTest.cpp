/*
 * Checks the arena templates at three levels: their node structure, the picture they give, and how
 * well they hold the cars in. The first fixture points the resources at the real assets; the
 * second adds the game data, a camera and a software renderer that draws into memory. The look and
 * physics tests let Create build the arena and cars for a chosen gate, then measure uncovered
 * pixels or car positions against the arena's own walls.
 */
#include "SceneFixture.h"

#include "game/app/MessageManage.h"
#include "game/app/ResourcesManager.h"
#include "game/battle/BGMove.h"
#include "game/battle/CameraMove.h"
#include "game/battle/CombatManager.h"
#include "game/battle/Create.h"
#include "game/battle/ICarBody.h"
#include "game/data/CheckPointManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/ItemManager.h"
#include "game/save/PlayerDataManager.h"
#include "runtime/core/Node.h"
#include "runtime/io/Template.h"
#include "runtime/physics/Collider2D.h"
#include "runtime/physics/Rigidbody2D.h"
#include "runtime/render/Camera.h"
#include "runtime/render/RenderServer.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SpriteRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Template names as passed to the loader; an arena left out of this list is not covered by the
// structure test.
constexpr const char* kArenas[] = {"BG_1", "BG_2", "BG_3", "BG_4", "BG_5", "BG_6"};

class ArenaTemplateTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);
    }
};

TEST_F(ArenaTemplateTest, EveryArenaHasItsGroundWallsLayersAndArt) {
    for (const char* name : kArenas) {
        SCOPED_TRACE(name);
        const auto prefab = ResourcesManager::Initial()->LoadRes<rt::Template>("Background", name);
        ASSERT_NE(prefab, nullptr);
        rt::Node* arena = prefab->Instantiate(*scene);
        ASSERT_NE(arena, nullptr);
        EXPECT_NE(arena->GetComponent<BGMove>(), nullptr);
        const rt::Node* layers = arena->Find("BGMove");
        ASSERT_NE(layers, nullptr);
        EXPECT_GE(layers->ChildCount(), 2);

        // The ground line where shadows go first, and the static walls keeping the cars in.
        const rt::Node* ground = arena->Find("AirWall/Wall3");
        ASSERT_NE(ground, nullptr);
        EXPECT_FLOAT_EQ(ground->Position().y, 0.0f);
        const auto colliders = arena->GetComponentsInChildren<rt::Collider2D>();
        EXPECT_GE(colliders.size(), 3u);
        for (const rt::Collider2D* c : colliders) {
            EXPECT_EQ(c->GetNode()->tag, "Wall") << c->GetNode()->Path();
            // A collider with a rigid body above it would move with that body, so the walls must
            // have none.
            EXPECT_EQ(c->GetNode()->GetComponentInParent<rt::Rigidbody2D>(), nullptr) << c->GetNode()->Path();
            // A trigger reports contact without blocking, so the cars would pass through it.
            EXPECT_FALSE(c->IsTrigger());
        }
        const float left = arena->Find("AirWall/Wall1")->Position().x;
        const float right = arena->Find("AirWall/Wall2")->Position().x;
        // Each side wall must stand more than 5 units beyond the place where the car on its side
        // starts.
        EXPECT_LT(left, Create::kCarX - 5.0f);
        EXPECT_GT(right, Create::kEnemyX + 5.0f);
        EXPECT_GT(right - left, 20.0f);   // a few tens of units

        for (const rt::SpriteRenderer* s : arena->GetComponentsInChildren<rt::SpriteRenderer>(true)) {
            EXPECT_NE(s->sprite, nullptr) << s->GetNode()->Path();
        }
        scene->Destroy(arena);
        // Gives the scene a frame after Destroy before the next arena is created.
        Step();
    }
}

// Draws what the player sees of each arena, with the cars the gates put there, and checks that
// the art covers the screen at the home view and at both ends of a fight.
class ArenaLookTest : public ArenaTemplateTest {
protected:
    void SetUp() override {
        ArenaTemplateTest::SetUp();
        // A fatal failure here skips the test body, but TearDown still runs, so the pointers it
        // releases have to start as null.
        ASSERT_TRUE(ConfigManager::Initial()->Init());
        ItemManager::Initial()->Init();
        CheckPointManager::Initial()->Init();
        PlayerDataManager::Initial()->SetSelectCar(10001);
        const auto start = ResourcesManager::Initial()->LoadRes<rt::Template>("Scene", "Start");
        ASSERT_NE(start, nullptr);
        // The start scene's camera as the player sees it; the arena root without Main's managers.
        const nlohmann::json& cameraJson = start->Document()["children"][0];
        ASSERT_EQ(cameraJson["name"], "Main Camera");
        // Only x and y come from the template; z is fixed at -10.
        home = rt::Vec3(cameraJson["position"][0].get<float>(), cameraJson["position"][1].get<float>(), -10.0f);
        homeSize = cameraJson["components"][0]["orthographicSize"].get<float>();
        cameraNode = scene->CreateNode("Main Camera");
        camera = cameraNode->AddComponent<rt::Camera>();
        camera->backgroundColor = {1.0f, 0.0f, 1.0f, 1.0f};   // shows through any gap in the art
        // The surface is 540 by 960, a portrait screen, and the view widths in the tests depend on
        // that ratio.
        surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
        soft = SDL_CreateSoftwareRenderer(surface);
        renderer = std::make_unique<rt::Renderer>(soft);
    }
    void TearDown() override {
        // The order matters: the wrapper uses the SDL renderer, which in turn draws into the
        // surface, so each goes before the thing it depends on.
        renderer.reset();
        SDL_DestroyRenderer(soft);
        SDL_FreeSurface(surface);
        ArenaTemplateTest::TearDown();
    }
    // Renders at the view and counts the pixels of the background colour; saves the picture
    // when ZORVIK_ARENA_SHOTS names a folder.
    int GapPixels(rt::Vec3 at, float size, const std::string& shot) {
        cameraNode->SetLocalPosition(at);
        camera->orthographicSize = size;
        scene->System<rt::RenderServer>().Render(*renderer);
        // SDL may hold drawing back in a batch; presenting flushes it, so the surface has the
        // finished picture before its pixels are read.
        SDL_RenderPresent(soft);
        if (const char* dir = std::getenv("ZORVIK_ARENA_SHOTS")) {
            IMG_SavePNG(surface, (std::string(dir) + "/" + shot + ".png").c_str());
        }
        int gaps = 0;
        // Samples every fourth pixel both ways, 135 by 240 points in all. A gap narrower than four
        // pixels can slip between them.
        for (int y = 0; y < surface->h; y += 4) {
            // The pitch is in bytes and may include padding, so the row is found with a byte
            // pointer before the cast to 32-bit pixels.
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; x += 4) {
                Uint8 r, g, b;
                SDL_GetRGB(row[x], surface->format, &r, &g, &b);
                // The margins accept colours very close to the magenta background, not just the
                // exact value.
                gaps += (r > 250 && g < 5 && b > 250) ? 1 : 0;
            }
        }
        return gaps;
    }

    rt::Vec3 home;
    float homeSize = 0.0f;
    rt::Node* cameraNode = nullptr;
    rt::Camera* camera = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* soft = nullptr;
    std::unique_ptr<rt::Renderer> renderer;
};

TEST_F(ArenaLookTest, ArtCoversTheHomeViewAndTheWholeFight) {
    // Create works with the Car, Background and Enemy nodes under this parent, so they are made
    // before the component is added.
    rt::Node* arenaRoot = scene->CreateNode("Start")->CreateChild("Main");
    arenaRoot->CreateChild("Car")->SetLocalPosition(rt::Vec3(Create::kCarX, Create::kCarY, 0.0f));
    arenaRoot->CreateChild("Background");
    arenaRoot->CreateChild("Enemy")->SetLocalPosition(rt::Vec3(Create::kEnemyX, Create::kCarY, 0.0f));
    const int gates[] = {1, 2, 18, 33, 48, 63};   // one gate of each arena
    PlayerDataManager::Initial()->NextGate(gates[0]);
    Create* create = arenaRoot->AddComponent<Create>();
    for (int gate : gates) {
        PlayerDataManager::Initial()->NextGate(gate);
        // Builds the arena and cars for the gate just selected, so NextGate has to come first.
        create->CreateSceneInfo();
        Step(90);   // the cars settle on the ground
        const std::string arena = create->bg->name;
        SCOPED_TRACE(arena);
        const float left = create->bg->Find("AirWall/Wall1")->Position().x;
        const float right = create->bg->Find("AirWall/Wall2")->Position().x;
        // The size is half the height of the view, so 13 units give a half width of 13 * 540 / 960
        // = 7.3125.
        const float halfWidth = 13.0f * 540.0f / 960.0f;
        EXPECT_EQ(GapPixels(home, homeSize, arena + "_home"), 0);
        const float mid = (create->player->Position().x + create->enemy->Position().x) * 0.5f;
        EXPECT_EQ(GapPixels(rt::Vec3(mid, home.y, home.z), 13.0f, arena + "_fight"), 0);
        // With its centre one unit inside the wall, the view reaches 6.3125 units past it, so the
        // art must extend well beyond the wall. The right side mirrors this.
        EXPECT_EQ(GapPixels(rt::Vec3(left + 1.0f, home.y, home.z), 13.0f, arena + "_left"), 0);
        EXPECT_EQ(GapPixels(rt::Vec3(right - 1.0f, home.y, home.z), 13.0f, arena + "_right"), 0);
        // The walls must be more than 14.625 units apart.
        EXPECT_GT(right - left, 2.0f * halfWidth);   // the fight view fits between the walls
    }
}

TEST_F(ArenaLookTest, CarsThrownAboutStayBetweenTheWallsAndOnTheGround) {
    rt::Node* arenaRoot = scene->CreateNode("Start")->CreateChild("Main");
    arenaRoot->CreateChild("Car")->SetLocalPosition(rt::Vec3(Create::kCarX, Create::kCarY, 0.0f));
    arenaRoot->CreateChild("Background");
    arenaRoot->CreateChild("Enemy")->SetLocalPosition(rt::Vec3(Create::kEnemyX, Create::kCarY, 0.0f));
    PlayerDataManager::Initial()->NextGate(18);   // the weightless moon: knock-backs lift more
    Create* create = arenaRoot->AddComponent<Create>();
    Step(30);
    MessageManage::Initial()->Send(MessageEnum::ChangeGame);
    const float left = create->bg->Find("AirWall/Wall1")->Position().x;
    const float right = create->bg->Find("AirWall/Wall2")->Position().x;
    CombatManager* combat = CombatManager::Initial();
    const struct {
        float x, y;
    } throws[] = {{-40.0f, 30.0f}, {60.0f, 45.0f}, {-80.0f, 10.0f}, {0.0f, 60.0f}};
    // Positions are not reset between throws, so each starts wherever the last one left the cars.
    for (const auto& t : throws) {
        // Only the player's car is pushed, but both cars are checked, since one can knock the
        // other.
        if (ICarBody* body = combat->GetPlayerBody()) body->NoAddForce(t.x, t.y);
        // Checking each of the 240 frames, 4 s, also catches a car that leaves the arena and comes
        // back.
        for (int frame = 0; frame < 240; ++frame) {
            Step();
            for (const rt::Node* car : {create->player.Get(), create->enemy.Get()}) {
                ASSERT_NE(car, nullptr);
                ASSERT_GT(car->Position().x, left) << car->name << " frame " << frame;
                ASSERT_LT(car->Position().x, right) << car->name << " frame " << frame;
                // The ground line is at y = 0; half a unit of slack allows for a car sinking in
                // slightly as it lands.
                ASSERT_GT(car->Position().y, -0.5f) << car->name << " frame " << frame;
            }
        }
    }
}

} // namespace
