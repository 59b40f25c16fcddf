/*
 * Brings the game up in two stages and then keeps it running. Awake loads data and managers in
 * dependency order and sets `ready` last; Start opens the screens, starts the services and adds
 * the arena. The per-frame, per-step and saving callbacks all test `ready`, so a failed data load
 * leaves them idle. Start-up writes are grouped between Prefs Begin and Commit, and each Begin
 * needs its Commit on every way out.
 */
#include "game/app/Main.h"

#include "game/app/AndroidVibrateCtrler.h"
#include "game/app/CountdownManager.h"
#include "game/app/ModelManager.h"
#include "game/app/PlatformTools.h"
#include "game/app/ResourcesManager.h"
#include "game/battle/Create.h"
#include "game/data/CheckPointManager.h"
#include "game/data/ConfigManager.h"
#include "game/data/ItemManager.h"
#include "game/data/PropertyManager.h"
#include "game/save/NetworkTime.h"
#include "game/save/PlayerDataManager.h"
#include "game/services/AudioManager.h"
#include "game/services/BMSUrl.h"
#include "game/services/GAManager.h"
#include "game/services/SDKManager.h"
#include "game/services/StartAdsAndAnalytics.h"
#include "game/ui/MenuNavigator.h"
#include "game/ui/UIManager.h"
#include "runtime/core/ComponentRegistry.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/io/Prefs.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Template.h"
#include "runtime/loop/App.h"
#include "runtime/render/Sprite.h"
#include "runtime/render/SpriteLoader.h"

RT_REGISTER_COMPONENT(Main);

namespace {

// Exit status when a shipped data file cannot be read (the line saying why is already out).
constexpr int kExitBrokenData = 4;

} // namespace

// Virtual, so a subclass can supply another controller; Awake hands the result to PlatformTools.
IVibrateCtrler* Main::InitPlatformVibrate() {
    return new AndroidVibrateCtrler();
}

void Main::Awake() {
    rt::Time::targetFrameRate = 60;
    rt::Time::fixedDeltaTime = 0.016666668f;

    PlayerDataManager* player = PlayerDataManager::Initial();
    // What start-up writes (the purchase-line record, then every fresh record) is one save.
    rt::Prefs::Begin();
    // Must come before ConfigManager's Init, which depends on the flag settled here.
    player->InitModifiedLine();
    ResourcesManager::Initial();
    // Pictures named by widgets and sprites come from the one resource cache too.
    rt::SpriteLoader::Set([](const std::string& folder, const std::string& name) {
        // The cache is looked up on each request, not captured, and pictures load straight from
        // Resources when there is none.
        ResourcesManager* cache = ResourcesManager::Initial();
        return cache != nullptr ? cache->LoadRes<rt::Sprite>(folder, name) : rt::Resources::Load<rt::Sprite>(folder, name);
    });
    if (!ConfigManager::Initial()->Init()) {  // the purchase-line flag picks the folder
        if (rt::App* app = rt::App::Current()) {
            app->Abort(kExitBrokenData);
        }
        // `ready` is still false here, so Start and the later callbacks do nothing. The batch
        // opened above is still committed before leaving, which keeps Begin and Commit paired.
        SetEnabled(false);
        rt::Prefs::Commit();
        return;
    }
    ItemManager::Initial()->Init();
    ModelManager::Initial()->RegisterAll();
    player->PlayerStorage();
    rt::Prefs::Commit();
    AudioManager::Initial()->Init();
    PropertyManager::Initial()->Init();
    CheckPointManager::Initial()->Init();
    player->CheckResetTheSaveTime();
    SDKManager::Initial();
    PlatformTools::InitVibrate(InitPlatformVibrate());
    PlatformTools::isVibrate = player->GetIsShake();
    // Set only after every step above has run, since the other callbacks take it as leave to use
    // the managers.
    ready = true;
}

void Main::Start() {
    if (!ready) {
        return;
    }
    GAManager::Initial()->Init();
    UIManager* ui = UIManager::Initial();
    ui->UIOpenPanel(UIPanel::UIHome);
    ui->UIOpenPanel(UIPanel::UIDisPlay);
    ui->UIOpenPanel(UIPanel::UINewStage);
    ui->UIOpenPanel(UIPanel::UIMessageTips);
    // The first save and the play-day count analytics keeps reach the store together.
    rt::Prefs::Begin();
    PlayerDataManager::Initial()->Storage();
    BMSUrl::Initial()->AndroidInit();
    StartAdsAndAnalytics(*this);
    rt::Prefs::Commit();
    GetNode()->AddComponent<Create>();   // the arena behind the home screen
    GetNode()->AddComponent<MenuNavigator>();
}

void Main::Update() {
    if (ready) {
        SDKManager::Initial()->AdUpDate();
        if (rt::Input::BackPressed()) {
            UIManager::Initial()->Back();
        }
        // Poll yields a value only when there is a shift to apply; on other frames the first logon
        // time is left alone.
        if (const std::optional<int64_t> shift = NetworkTime::GetInstance()->Poll()) {
            PlayerDataManager::Initial()->ShiftFirstLogon(*shift);
        }
    }
}

void Main::FixedUpdate() {
    if (!ready) {
        return;
    }
    // Counts down in physics time: at 1/60 s a step, 60 seconds take about 3600 steps. The counter
    // restarts at a full 60, so any small overshoot is dropped, not carried over.
    min -= rt::Time::fixedDeltaTime;
    if (min <= 0.0f) {
        PlayerDataManager::Initial()->CheckResetTheSaveTime();
        min = 60.0f;
    }
    CountdownManager::Updata();
}

void Main::OnApplicationPause(bool paused) {
    // Saves on going into pause, not on resuming. After a failed start PlayerStorage has not run,
    // so there is no prepared player data to write.
    if (paused && ready) {
        PlayerDataManager::Initial()->Storage();
    }
}

void Main::OnDestroy() {
    if (ready) {
        PlayerDataManager::Initial()->Storage();
    }
}

void BuildStartScene(rt::Scene& scene) {
    if (const auto start = rt::Resources::Load<rt::Template>("Scene", "Start")) {
        // The template counts only if its tree really holds a Main. If it is missing, fails to
        // instantiate or lacks one, the bare node below still gets the game started.
        if (rt::Node* root = start->Instantiate(scene); root != nullptr && root->GetComponentInChildren<Main>(true)) {
            return;
        }
    }
    scene.CreateNode("Main")->AddComponent<Main>();
}
