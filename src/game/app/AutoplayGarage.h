#pragma once

#include "game/app/GarageChoice.h"

#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

class AutoplayVideoTries;

namespace rt {
class App;
class Node;
} // namespace rt

// The autoplay bot's visit to the garage between fights, through the screens as a finger would:
// on the home strip it selects the best car it holds, then in the garage it fits the best held
// weapon to each mount point and spends material (and free video levels) on the fitted weapons,
// then closes the garage. GarageChoice decides what is best; this presses the buttons. One press
// a look, so every step shows on screen; a list item out of view is scrolled to first.
class AutoplayGarage {
public:
    // The bot's hands: a tap through the driver ("" when it went through, else why not), and
    // the mouse wheel over a widget.
    struct Hands {
        std::function<std::string(const std::string& path)> tap;
        std::function<void(const std::string& path, int steps)> scroll;
    };

    static constexpr int MaxPressesPerVisit = 80;   // a visit that does not settle gives up
    static constexpr int MaxTriesPerTarget = 12;    // presses and scrolls for one item before skipping it
    static constexpr double CloseWait = 1.0;        // seconds a closing garage gets before its button is pressed again
    static constexpr int MaxClosePresses = 5;

    AutoplayGarage(rt::App& app, Hands hands, AutoplayVideoTries& videos) : app(app), hands(std::move(hands)), videos(videos) {}

    // A new stay at home (after a fight): the garage may be visited once more.
    void NewVisit();
    // One look at home; true while the garage visit goes on (the start button must wait).
    bool Act(double now);

    // What the bot would fit now to the selected car, and the car it would drive.
    std::array<int, GarageChoice::kSlots> WantedFit() const;
    int WantedCar() const;

private:
    bool GarageOpen() const;
    bool NeedsGarage(double now) const;
    bool InGarage(double now);
    bool SelectCar(int carId);
    // Presses BUTTON of the list item under PAGE whose component names `id`; scrolls VIEW when
    // the item is out of sight. False when the item is not there or was given up.
    bool PressItem(const std::string& page, const std::string& view, int id, bool strengthen, const std::string& button);
    bool Reach(const std::string& path, const rt::Node& item, const std::string& view, bool vertical);
    bool Press(const std::string& path);
    bool EnsureTab(int slot);
    bool EnsureMode(bool strengthen);
    bool Close(double now);

    std::vector<GarageChoice::Weapon> Held(int carId) const;
    std::vector<GarageChoice::Car> Cars() const;
    GarageChoice::Fight FightFor(int carId) const;
    std::array<int, GarageChoice::kSlots> Fitted() const;
    std::vector<GarageChoice::Step> Steps(std::vector<int>& slots) const;
    float EnemyDefense() const;
    bool UnlockWaiting() const;

    rt::App& app;
    Hands hands;
    AutoplayVideoTries& videos;
    bool visitDone = false;
    bool opened = false;        // the bot opened the garage in this visit
    int presses = 0;
    bool pressed = false;       // the last press went through
    double closedAt = 0.0;
    int closePresses = 0;
    int videoWeapon = 0;        // a weapon whose free level's video was pressed and has not paid
    std::string target;         // the item being reached
    int targetTries = 0;
    std::set<std::string> givenUp;   // items out of reach this visit
};
