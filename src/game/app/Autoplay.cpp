#include "app/Autoplay.h"

#include "core/Time.h"
#include "loop/App.h"
#include "loop/Driver.h"

#include <chrono>
#include <cstdio>

int RunAutoplay(rt::App& app, int gates, std::ostream& out) {
    const auto wallStart = std::chrono::steady_clock::now();
    const double simStart = rt::Time::unscaledTime;
    // Until the battle exists the bot only lets the home screen run for a while per gate.
    for (int gate = 1; gate <= gates && !app.QuitRequested(); ++gate) {
        rt::Driver::Frames(app, 60 * 5);
        out << "gate " << gate << " skipped: no fight in this build yet\n";
        out.flush();
    }
    const double sim = rt::Time::unscaledTime - simStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    char line[160];
    std::snprintf(line, sizeof line, "autoplay: %d gates, %.1f s simulated, %.2f s wall (%.1fx)\n", gates, sim, wall,
                  wall > 0 ? sim / wall : 0.0);
    out << line;
    out.flush();
    return 0;
}
