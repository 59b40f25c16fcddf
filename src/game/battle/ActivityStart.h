#pragma once

#include <string>

// Starting a bonus round, shared by the hub's bonus-round button and the driver's "activity"
// command, so both start it the same way and keep the same cool-down rule.
class ActivityStart {
public:
    // Checks the cool-down; when it is over sends the round's design event and the start
    // messages in their order (the buttons lock, the menus slide away, the bonus-round target
    // and the player's car are built). Returns why the round cannot start, "" when it started.
    static std::string Start();
    // The fight's arrival behind a transition (bonus round or world boss): the music
    // cross-fades, the combat screen opens and the camera's approach begins.
    static void EnterFight();
};
