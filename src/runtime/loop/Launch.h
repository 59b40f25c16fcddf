#pragma once

#include <functional>
#include <ostream>

namespace rt {

class App;
class Scene;

// What the game gives the runtime's command line.
struct LaunchDef {
    // Puts the start component into a fresh scene.
    std::function<void(Scene&)> buildStartScene;
    // The built-in bot for --autoplay GATES; returns the exit status.
    std::function<int(App& app, int gates, std::ostream& out)> autoplay;
    // Gates played by the no-display demo.
    int demoGates = 10;
};

// Parses the command line, sets up clock, seed, settings, folders and the window, and runs the
// script, the bot or the window loop. Returns the process exit status.
int Launch(int argc, char** argv, const LaunchDef& def);

} // namespace rt
