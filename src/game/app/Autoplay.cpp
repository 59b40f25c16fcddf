#include "game/app/Autoplay.h"

#include "game/app/AutoplayGarage.h"
#include "game/app/AutoplayVideoTries.h"
#include "game/app/FightProbe.h"
#include "game/app/ModelManager.h"
#include "game/battle/CombatManager.h"
#include "game/battle/FightState.h"
#include "game/data/CheckPointManager.h"
#include "game/data/PropertyManager.h"
#include "game/data/UpgradeType.h"
#include "game/save/CurrencyType.h"
#include "game/save/Gate.h"
#include "game/save/PlayerDataManager.h"
#include "game/ui/GuideMask.h"
#include "game/ui/UIHomeModel.h"
#include "game/ui/UIManager.h"
#include "runtime/core/Node.h"
#include "runtime/core/Scene.h"
#include "runtime/core/Time.h"
#include "runtime/io/DataFolder.h"
#include "runtime/io/Settings.h"
#include "runtime/loop/App.h"
#include "runtime/loop/Driver.h"
#include "runtime/ui/Button.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unistd.h>
#include <vector>

// The bot plays like a player who knows the screens: it only acts through the driver's own
// commands (`tap PATH` goes through the real hit test, `drive` through the driving control), so
// whatever it can do, a finger can do.
namespace {

constexpr int kStepFrames = 6;              // the bot looks at the game ten times a second
constexpr double kGateTimeout = 300.0;      // simulated seconds one gate may take, menus included
constexpr double kResultWait = 10.0;        // seconds after a fight for a result screen to lead home
constexpr double kHomeWait = 10.0;          // seconds the start button may stay out of reach
constexpr float kSteerDeadZone = 0.25f;     // world units: closer than this the car keeps its way
constexpr double kQuietBeforeBackOff = 3.0; // fight seconds without damage before backing off
constexpr double kBackOffSeconds = 1.2;     // how long the bot backs off
constexpr double kCloseWait = 1.0;          // seconds a closing window gets before its button is pressed again
constexpr int kClosePresses = 5;            // presses of a close button, its window still up, before the bot gives up

// The buttons that move on from a result screen or a popup, in the order they are tried. The
// result screens' own paths; the continue button takes the plain reward (no ad).
const std::vector<std::string> kMoveOnButtons = {
    "UIVictory/VictoryPanel/Dynamic/ContinueBtn",
    "UIFail/FailPanel/Dynamic/First/NextBtn",
    "UIBossFail/Panel/Btn/NextBtn",
    "UIWorldVictory/VictoryPanel/Dynamic/ContinueBtn",
};

// Paths the bot asks after at every look, made once.
const std::string kStartButton = "UIHome/Dynamic/StartGame";
const std::string kAsideCloseButtons[] = {"UIEvaluate/Reality/Dynamic/Skip/Btn_Close", "UIError/Reality/Btn_Close",
                                          "UIActivityError/Reality/Dynamic/Close_Btn"};

enum class Phase { Home, Fight, Result };

struct GateLog {
    std::string result = "timeout";
    std::string note;
    double fightSeconds = 0.0;
};

// The exit status when the bot cannot go on (as for a failed driver command).
constexpr int kExitStuck = 3;

class Bot {
public:
    Bot(rt::App& app, std::ostream& out)
        : app(app), out(out), garage(app, AutoplayGarage::Hands{[this](const std::string& path) { return TapThrough(path); },
                                                                [this](const std::string& path, int steps) { Wheel(path, steps); }},
                                     videos) {}

    double simSeconds = 0.0;
    // Why the bot could not go on; empty while it can.
    std::string stuck;

    // Plays one gate: start from home, fight, move on until home is back. Returns false when the
    // game cannot go on (the app quit, or the gate got stuck: `stuck` says why).
    bool PlayGate(int index) {
        const Gate& gate = PlayerDataManager::Initial()->GetGate();
        const int gateNumber = gate.gateNumber;
        const int stage = gate.stage;
        GateLog log;
        Phase phase = Phase::Home;
        const double begin = simSeconds;
        double fightBegin = -1.0, resultBegin = -1.0;
        bool fightSeen = false;
        bool restarted = false;
        double homeWaited = 0.0;   // seconds at home with the game running (an ad pauses it)
        garage.NewVisit();

        while (!app.QuitRequested()) {
            if (!stuck.empty()) {
                log.note = stuck;
                break;
            }
            if (simSeconds - begin > kGateTimeout) {
                log.note = phase == Phase::Home    ? "never started: " + HomeBlocker()
                           : phase == Phase::Fight ? "still fighting"
                                                   : "stuck after the fight";
                stuck = log.note;
                break;
            }
            ForgetClosedWindows();
            // Message windows sit above the guide: they go first.
            if (CloseTips() || CloseAsides() || ServeGuide()) {
                Step();
                continue;
            }
            const FightState* fight = CombatManager::Initial()->GetFight();
            if (phase == Phase::Home) {
                if (Spend()) {
                    // one upgrade per look, so that each press shows on screen
                } else if (garage.Act(simSeconds)) {
                    // the garage visit: one press per look too
                } else if (Tap(kStartButton)) {
                    phase = Phase::Fight;
                } else {
                    // Only the time with nothing left to do at home counts (not the upgrades
                    // and the garage, nor an ad, which pauses the game).
                    if (rt::Time::timeScale > 0.0f) {
                        homeWaited += static_cast<double>(kStepFrames) / rt::Time::targetFrameRate;
                    }
                    if (homeWaited > kHomeWait && !restarted) {
                        // The start button stayed out of reach (a screen that never came back):
                        // start the game again on the same save, as a player would.
                        log.note = "restarted: the start button stayed out of reach: " + lastRefusal;
                        restarted = true;
                        Run({"restart"});
                    }
                }
            } else if (phase == Phase::Fight) {
                if (fight != nullptr && fight->isGame) {
                    if (!fightSeen) {
                        fightSeen = true;
                        fightBegin = simSeconds;
                        quietSeconds = backOffSeconds = 0.0;
                        probe.Begin();
                    } else {
                        probe.Sample(app, static_cast<double>(kStepFrames) / rt::Time::targetFrameRate);
                    }
                    Steer(*fight);
                } else if (fightSeen) {
                    Drive("none");
                    log.fightSeconds = simSeconds - fightBegin;
                    log.result = Outcome(fight);
                    phase = Phase::Result;
                    resultBegin = simSeconds;
                }
            } else {
                bool moved = false;
                for (const std::string& path : kMoveOnButtons) {
                    if (Tap(path)) {
                        moved = true;
                        break;
                    }
                }
                if (!moved && HomeReady()) {
                    break;
                }
                if (!moved && simSeconds - resultBegin > kResultWait) {
                    // No result screen led home: start the game again on the same save, as a
                    // player would, so that the demo goes on (the gate is then fought again).
                    log.note = "no result screen; restarted";
                    Run({"restart"});
                    Step();
                    break;
                }
            }
            Step();
        }
        Drive("none");
        if (phase == Phase::Fight && fightSeen && log.result == "timeout") {
            log.fightSeconds = simSeconds - fightBegin;
        }
        Report(index, stage, gateNumber, log);
        Record(stage, gateNumber, log);
        return !app.QuitRequested() && stuck.empty();
    }

private:
    void Step() {
        rt::Driver::Frames(app, kStepFrames);
        simSeconds += static_cast<double>(kStepFrames) / rt::Time::targetFrameRate;
    }

    std::string Run(const std::vector<std::string>& words) {
        sink.str(std::string());
        return rt::Driver::Run(app, words, sink);
    }

    std::string RunTap(const std::string& path) {
        tapWords[1] = path;
        return Run(tapWords);
    }

    // A tap for the garage visit: "" when it went through, else why not.
    // (The driver reads the "Name[k]" steps that tell list items apart.)
    std::string TapThrough(const std::string& path) {
        lastRefusal = RunTap(path);
        if (lastRefusal.empty()) {
            lastPressed = path;
        }
        return lastRefusal;
    }

    // The mouse wheel over a list (the driver runs one frame with it).
    void Wheel(const std::string& path, int steps) {
        Run({"scroll", path, std::to_string(steps)});
        simSeconds += 1.0 / rt::Time::targetFrameRate;
    }

    // The node at a path that starts at a screen's name, or null when that screen is not up.
    // Such a path is looked up from the screen itself, not searched for through the whole scene
    // (the bot asks after several screens at every look); any other path is.
    struct ScreenPath {
        std::optional<UIPanel> panel;
        std::string rest;   // the path inside the screen
    };

    const ScreenPath& Split(const std::string& path) {
        auto [at, fresh] = screenPaths.try_emplace(path);
        if (fresh) {
            const size_t slash = path.find('/');
            at->second.panel = UIPanelFromName(path.substr(0, slash));
            at->second.rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
        }
        return at->second;
    }

    // The node at path when it is shown, else null.
    rt::Node* Shown(const std::string& path) {
        const ScreenPath& split = Split(path);
        rt::Node* node = nullptr;
        if (split.panel) {
            const UIBase* screen = UIManager::Initial()->Find(*split.panel);
            rt::Node* root = screen != nullptr ? screen->GetNode() : nullptr;
            if (root == nullptr || !root->ActiveInHierarchy()) {
                return nullptr;
            }
            // A screen is the shown node of its name that a search would have found first.
            node = root->name == UIPanelName(*split.panel) ? root->Find(split.rest) : app.GetScene().FindPath(path);
        } else {
            node = app.GetScene().FindPath(path);
        }
        return node != nullptr && node->ActiveInHierarchy() ? node : nullptr;
    }

    bool Tap(const std::string& path) {
        if (Shown(path) == nullptr) {
            return false;
        }
        // The bot watches every ad to its end. In a window the desktop stand-in would wait for
        // its close button, which the bot never looks for: ask for a watched ad that closes
        // itself (what headless does anyway; a host mediation just refuses the command).
        Run(adWatched);
        lastRefusal = RunTap(path);
        if (lastRefusal.empty()) {
            lastPressed = path;
        }
        return lastRefusal.empty();
    }

    // Presses a window's close button and gives the window time to close before pressing it
    // again; true while the window is up (pressed now, or still closing). A window that stays
    // up through kClosePresses presses stops the bot; one that closed starts its count afresh.
    bool PressClose(const std::string& path) {
        // A screen that is not up has no window to close.
        if (Shown(path) == nullptr) {
            return false;
        }
        auto [press, fresh] = closePresses.try_emplace(path, ClosePress{});
        if (!fresh && simSeconds - press->second.at < kCloseWait) {
            return true;
        }
        if (press->second.count >= kClosePresses) {
            stuck = path + " does not close its window";
            return true;
        }
        if (!Tap(path)) {
            return false;
        }
        press->second.at = simSeconds;
        ++press->second.count;
        return true;
    }

    // A window seen closed starts its count afresh when it opens again.
    void ForgetClosedWindows() {
        for (auto press = closePresses.begin(); press != closePresses.end();) {
            press = Shown(press->first) == nullptr ? closePresses.erase(press) : std::next(press);
        }
    }

    // What kept the start button from being pressed, for the gate's note.
    std::string HomeBlocker() const {
        if (!lastRefusal.empty()) {
            return lastRefusal;
        }
        return lastPressed.empty() ? std::string("nothing took a press") : "kept pressing " + lastPressed;
    }

    void Drive(const char* direction) {
        if (direction != lastDrive) {
            lastDrive = direction;
            Run({"drive", direction});
        }
    }

    // Towards the enemy: the cars' x positions decide the way. When no one has lost health for
    // a while (the cars have locked up, one on the other's roof), the bot backs off for a moment
    // and comes in again, as a player would.
    void Steer(const FightState& fight) {
        const rt::Node* player = CombatManager::Initial()->GetPlayer();
        const rt::Node* enemy = CombatManager::Initial()->GetEnemy();
        if (player == nullptr || enemy == nullptr) {
            Drive("none");
            return;
        }
        const float dx = enemy->Position().x - player->Position().x;
        const double step = static_cast<double>(kStepFrames) / rt::Time::targetFrameRate;
        if (fight.hpPlayer != lastHpPlayer || fight.hpEnemy != lastHpEnemy) {
            lastHpPlayer = fight.hpPlayer;
            lastHpEnemy = fight.hpEnemy;
            quietSeconds = 0.0;
        } else {
            quietSeconds += step;
        }
        if (backOffSeconds <= 0.0 && quietSeconds >= kQuietBeforeBackOff) {
            backOffSeconds = kBackOffSeconds;
            quietSeconds = 0.0;
        }
        if (backOffSeconds > 0.0) {
            backOffSeconds -= step;
            Drive(dx > 0.0f ? "left" : "right");
            return;
        }
        if (dx > kSteerDeadZone) {
            Drive("right");
        } else if (dx < -kSteerDeadZone) {
            Drive("left");
        }
    }

    // The end-of-fight rule seen from outside: a fight that ran out of time goes to the car with
    // more health left, a tie to the enemy.
    static std::string Outcome(const FightState* fight) {
        if (fight == nullptr) {
            return "ended";
        }
        const bool timeUp = fight->gameTime <= 0.0f;
        const bool won = fight->hpPlayer > 0.0f && (fight->hpEnemy <= 0.0f || (timeUp && fight->hpPlayer > fight->hpEnemy));
        return std::string(won ? "won" : "lost") + (timeUp ? " on time" : "");
    }

    // Buys the cheapest upgrade the money covers, as a player between fights would: Life,
    // Defend and Earnings (Weight changes how the car handles, so the bot leaves it). A rung paid
    // by a video costs nothing but the video, which the bot watches.
    bool Spend() {
        const UIHomeModel* model = ModelManager::Initial()->GetT<UIHomeModel>();
        if (model == nullptr) {
            return false;
        }
        struct Offer { int type; const char* button; };
        static const Offer kOffers[] = {
            {1, "UIHome/Dynamic/Upgrade/Btn_Life"},
            {2, "UIHome/Dynamic/Upgrade/Btn_Defend"},
            {4, "UIHome/Dynamic/Upgrade/Btn_Earnings"},
        };
        // A video pressed before: wait for it to pay, or learn that it did not.
        if (videoType != 0) {
            const int level = PropertyManager::Initial()->GetPropertyLevel(videoType);
            const AutoplayVideoTries::Look look = videos.Check(simSeconds, level, rt::Time::timeScale > 0.0f);
            if (look == AutoplayVideoTries::Look::Waiting) {
                return true;
            }
            videoType = 0;
        }
        const int money = PlayerDataManager::Initial()->GetRealMoney(CurrencyType::Money);
        const bool videoAllowed = videos.CanTry(simSeconds);
        const Offer* best = nullptr;
        int bestPrice = 0;
        bool bestVideo = false;
        for (const Offer& offer : kOffers) {
            const int level = PropertyManager::Initial()->GetPropertyLevel(offer.type);
            const Property* next = model->GetProperty(offer.type, level + 1);
            if (next == nullptr) {
                continue;
            }
            const bool video = next->upgradeType == static_cast<int>(UpgradeType::Video);
            if (video && !videoAllowed) {
                continue;
            }
            const int price = video ? 0 : next->expenditure;
            if (!video && (next->upgradeType != static_cast<int>(UpgradeType::Money) || price > money)) {
                continue;
            }
            if (best == nullptr || price < bestPrice) {
                best = &offer;
                bestPrice = price;
                bestVideo = video;
            }
        }
        if (best == nullptr) {
            return false;
        }
        const int level = PropertyManager::Initial()->GetPropertyLevel(best->type);
        if (!Tap(best->button)) {
            return false;
        }
        if (bestVideo) {
            videoType = best->type;
            videos.Tried(simSeconds, level);
        }
        return true;
    }

    // Presses the guide's highlighted widget; true while a guide is up.
    bool ServeGuide() {
        UIBase* screen = UIManager::Initial()->Find(UIPanel::UIGuide);
        if (screen == nullptr || !screen->GetNode()->ActiveInHierarchy()) {
            return false;
        }
        const GuideMask* mask = screen->GetNode()->GetComponentInChildren<GuideMask>();
        if (mask != nullptr && !mask->Waiting() && mask->nextTarget.Get() != nullptr) {
            Tap(mask->tarPath);
        }
        return true;
    }

    // The screens that ask something on the way (rating, an ad that could not play) are waved
    // away; true when one was.
    bool CloseAsides() {
        for (const std::string& path : kAsideCloseButtons) {
            if (PressClose(path)) {
                return true;
            }
        }
        return false;
    }

    // Closes the message windows (their OK buttons); true when one was closed.
    bool CloseTips() {
        UIBase* tips = UIManager::Initial()->Find(UIPanel::UIMessageTips);
        if (tips == nullptr || !tips->GetNode()->ActiveInHierarchy()) {
            return false;
        }
        for (const auto& window : tips->GetNode()->Children()) {
            if (!window->ActiveInHierarchy()) {
                continue;
            }
            if (rt::Node* ok = window->Find("Btn_OK"); ok != nullptr && ok->ActiveInHierarchy()) {
                if (PressClose(ok->Path())) {
                    return true;
                }
            }
        }
        return false;
    }

    bool HomeReady() {
        rt::Node* start = Shown(kStartButton);
        if (start == nullptr) {
            return false;
        }
        const rt::Button* button = start->GetComponent<rt::Button>();
        const UIBase* combat = UIManager::Initial()->Find(UIPanel::UICombat);
        const bool fightShown = combat != nullptr && combat->GetNode()->ActiveInHierarchy();
        return button != nullptr && button->IsInteractable() && !fightShown;
    }

    // One JSON line per gate in <data folder>/autoplay.jsonl, for the balance report: the gate,
    // the fight's outcome, what the player had, and the probe's figures.
    void Record(int stage, int gateNumber, const GateLog& log) {
        PlayerDataManager* save = PlayerDataManager::Initial();
        nlohmann::ordered_json line;
        line["seed"] = app.Def().seed;
        line["gate"] = gateNumber;
        line["stage"] = stage;
        const CheckPoin* row = CheckPointManager::Initial()->GetCheckPoin(gateNumber);
        const Map* map = row != nullptr ? CheckPointManager::Initial()->GetMap(row->map) : nullptr;
        line["arena"] = map != nullptr ? map->mapName : "";
        line["enemy"] = row != nullptr ? row->carID : 0;
        line["pointType"] = row != nullptr ? row->pointType : -1;
        line["result"] = log.result.substr(0, log.result.find(' '));
        line["onTime"] = log.result.find("on time") != std::string::npos;
        line["fightSeconds"] = std::round(log.fightSeconds * 10.0) / 10.0;
        line["money"] = save->GetRealMoney(CurrencyType::Money);
        line["material"] = save->GetRealMoney(CurrencyType::strongFossil);
        std::string upgrades;
        for (const PlayerProperty& p : save->GetProperty()) {
            if (!upgrades.empty()) upgrades += '/';
            upgrades += std::to_string(p.propertylevel);
        }
        line["upgrades"] = upgrades;
        line["car"] = save->GetSelectCar();
        std::string weapons;
        if (const PlayerHoldCar* car = save->GetCarAll(save->GetSelectCar())) {
            for (const EquipWeapon& w : car->weapons) {
                weapons += (weapons.empty() ? "" : " ") + std::to_string(w.weaponId) + "@" +
                           std::to_string(save->GetWeaponReinforce(w.weaponId));
            }
        }
        line["weapons"] = weapons;
        line["note"] = log.note;
        line.update(probe.Summary());
        // Never through a symbolic link left in the data folder; names from assets may hold any bytes.
        const std::string text = rt::Driver::DumpText(line) + "\n";
        const int fd = rt::DataFolder::OpenOwned(rt::Paths::DataDir() + "/autoplay.jsonl", O_WRONLY | O_APPEND | O_CREAT);
        if (fd >= 0) {
            const ssize_t wrote = ::write(fd, text.data(), text.size());
            static_cast<void>(wrote);   // a lost line of the bot's log is no reason to stop playing
            ::close(fd);
        }
    }

    void Report(int index, int stage, int gateNumber, const GateLog& log) {
        PlayerDataManager* save = PlayerDataManager::Initial();
        char line[256];
        std::snprintf(line, sizeof line, "gate %d: stage %d gate %d %s%s%s, fight %.1f s, money %d, material %d\n",
                      index, stage, gateNumber, log.result.c_str(), log.note.empty() ? "" : " (",
                      log.note.empty() ? "" : (log.note + ")").c_str(), log.fightSeconds,
                      save->GetRealMoney(CurrencyType::Money), save->GetRealMoney(CurrencyType::strongFossil));
        out << line;
        out.flush();
    }

    rt::App& app;
    std::ostream& out;
    FightProbe probe;
    std::string lastDrive = "none";
    std::string lastRefusal;   // why the last tap did not go through
    std::string lastPressed;   // the last path a tap went through on
    struct ClosePress { double at = 0.0; int count = 0; };
    std::map<std::string, ClosePress> closePresses;   // close buttons pressed while their window stays up
    std::unordered_map<std::string, ScreenPath> screenPaths;   // every path the bot has asked after, split once
    std::ostringstream sink;   // what the driver's commands print (the bot reads their answers, not this)
    std::vector<std::string> tapWords{"tap", ""};
    const std::vector<std::string> adWatched{"ad", "next", "ok"};
    AutoplayVideoTries videos;
    AutoplayGarage garage;
    int videoType = 0;         // the upgrade whose video was pressed and has not paid yet
    float lastHpPlayer = 0.0f, lastHpEnemy = 0.0f;
    double quietSeconds = 0.0;     // fight seconds since either car lost health
    double backOffSeconds = 0.0;   // seconds of backing off still to go
};

} // namespace

int RunAutoplay(rt::App& app, int gates, std::ostream& out) {
    const auto wallStart = std::chrono::steady_clock::now();
    Bot bot(app, out);
    int played = 0;
    for (int gate = 1; gate <= gates; ++gate) {
        ++played;
        if (!bot.PlayGate(gate)) {
            break;
        }
    }

    const double sim = bot.simSeconds;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    char line[160];
    std::snprintf(line, sizeof line, "autoplay: %d gates, %.1f s simulated, %.2f s wall (%.1fx)\n", played, sim, wall,
                  wall > 0 ? sim / wall : 0.0);
    out << line;
    out.flush();
    if (!bot.stuck.empty()) {
        std::fprintf(stderr, "autoplay: cannot go on at gate %d: %s\n", played, bot.stuck.c_str());
        return kExitStuck;
    }
    return 0;
}
