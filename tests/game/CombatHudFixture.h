/*
 * Gives each test a combat screen whose clock, random numbers, screen size and save directory are
 * fixed, so that exact values can be checked. SetUp loads the tables and player data and builds
 * the UI root, but shows no combat screen: a test first sets the gate, arena or mode it wants and
 * then calls Open. After that the helpers read the fight state, texts and icons through the view
 * that Open stored.
 */
#pragma once

// The real combat screen, opened through the screen manager on the built assets, over a fresh
// player state on a private store with the shipped tables.

#include "SceneFixture.h"

#include "game/app/ModelManager.h"
#include "game/battle/CombatManager.h"
#include "game/data/CheckPointManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/ItemManager.h"
#include "game/data/MapManager.h"
#include "game/data/PropertyManager.h"
#include "game/save/PlayerDataManager.h"
#include "game/ui/UICombatModel.h"
#include "game/ui/UICombatView.h"
#include "game/ui/UIManager.h"
#include "runtime/core/Clock.h"
#include "runtime/core/Node.h"
#include "runtime/core/Random.h"
#include "runtime/input/Input.h"
#include "runtime/io/Prefs.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Settings.h"
#include "runtime/io/Template.h"
#include "runtime/render/Camera.h"
#include "runtime/render/RenderServer.h"
#include "runtime/render/Renderer.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

class CombatHudFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        rt::Resources::SetRoot(ZORVIK_ASSETS_DIR);
        rt::Screen::width = 540;
        rt::Screen::height = 960;
        rt::Input::Reset();
        // The process id keeps test processes running side by side apart; clearing the directory
        // first drops anything left by an earlier process with the same id.
        dir = std::filesystem::temp_directory_path() / ("zorvik-hud-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        rt::Prefs::Open((dir / "prefs.db").string());
        rt::Clock::UseSimulated(1710072000.0);
        // Never the real time server: a loopback port nobody listens on.
        rt::Settings::Set("time_server", "127.0.0.1:9");
        rt::Settings::Set("time_server_timeout_ms", "100");
        // A fixed seed makes random picks repeat from run to run.
        rt::Random::InitState(7);

        // The tables come first because the managers below are filled from them;
        // CheckPointManager::Init, for one, copies the gate table as it is at that moment.
        ASSERT_TRUE(ConfigManager::Initial()->Init("Config"));
        ItemManager::Initial()->Init();
        CheckPointManager::Initial()->Init();
        ModelManager::Initial()->Register(new UICombatModel());
        PlayerDataManager* player = PlayerDataManager::Initial();
        player->InitModifiedLine();
        player->PlayerStorage();
        PropertyManager::Initial()->Init();

        scene->CreateNode("Main Camera")->AddComponent<rt::Camera>()->backgroundColor = rt::Color{0.48f, 0.8f, 1.0f, 1.0f};
        const auto root = rt::Resources::Load<rt::Template>("UI", "UIRoot");
        ASSERT_TRUE(root);
        root->Instantiate(*scene);
        manager = CombatManager::Initial();
    }

    // The store is closed before its directory is deleted, and the error_code overload keeps a
    // failed delete from throwing out of the teardown.
    void TearDown() override {
        rt::Prefs::Close();
        rt::Clock::Reset();
        rt::Input::Reset();
        SceneFixture::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Opens (or reopens) the combat screen as a fight launch does.
    UICombatView* Open() {
        // Gate, arena and mode have to be set before this call, since the screen sets up the fight
        // as it is shown. The result is null if the panel is not found or is of another type.
        UIManager::Initial()->UIOpenPanel(UIPanel::UICombat);
        view = dynamic_cast<UICombatView*>(UIManager::Initial()->Find(UIPanel::UICombat));
        return view;
    }
    // The arena of that id becomes the current one.
    static void UseArena(int mapId) {
        // An id without an arena row leaves the current arena as it was.
        if (const Map* map = CheckPointManager::Initial()->GetMap(mapId)) {
            MapManager::Initial()->SetMapType(*map);
        }
    }
    // Valid only after Open has stored a view.
    FightState& Fight() { return view->Fight(); }

    // A missing node or text gives a marker with the path instead of a null access, so the failed
    // comparison names what was not found.
    std::string TextAt(const char* path) const {
        rt::Node* node = view->GetNode()->Find(path);
        const rt::Text* text = node != nullptr ? node->GetComponent<rt::Text>() : nullptr;
        return text != nullptr ? text->text : "<missing " + std::string(path) + ">";
    }
    int ItemsIn(const char* bar) const {
        rt::Node* node = view->GetNode()->Find(bar);
        int count = 0;
        for (const auto& child : node->Children()) {
            // Destroyed children can still be in the list, so they are not counted.
            count += child->IsDestroyed() ? 0 : 1;
        }
        return count;
    }
    // Runs 60 steps to the second; adding 0.5 rounds to the nearest step, so 2.9 s is 174 steps
    // even if the product falls just under it.
    void Seconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // With ZORVIK_HUD_SHOTS=DIR set, the screen as drawn now goes to DIR/name.png (for a look by
    // eye at the layout; nothing is checked).
    void Shot(const std::string& name) {
        const char* folder = std::getenv("ZORVIK_HUD_SHOTS");
        if (folder == nullptr) {
            return;
        }
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, rt::Screen::width, rt::Screen::height, 32,
                                                              SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* soft = SDL_CreateSoftwareRenderer(surface);
        {
            // The inner scope ends the wrapper's life before the SDL renderer it draws with is
            // destroyed.
            rt::Renderer renderer(soft);
            renderer.SetSize(rt::Screen::width, rt::Screen::height);
            scene->System<rt::RenderServer>().Render(renderer);
            SDL_RenderPresent(soft);
        }
        IMG_SavePNG(surface, (std::string(folder) + "/" + name + ".png").c_str());
        SDL_DestroyRenderer(soft);
        SDL_FreeSurface(surface);
    }

    std::filesystem::path dir;
    // Taken in SetUp; a test that destroys the manager's node has to fetch it again.
    CombatManager* manager = nullptr;
    // Null until Open is called.
    UICombatView* view = nullptr;
};
