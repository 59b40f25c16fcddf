#include "loop/Launch.h"

#include "core/Clock.h"
#include "host/Vibration.h"
#include "io/Resources.h"
#include "io/Settings.h"
#include "loop/App.h"
#include "loop/Driver.h"

#include <CLI/CLI.hpp>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

namespace rt {

namespace {

std::string DefaultAssetDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path beside = exe.parent_path() / "assets";
        if (std::filesystem::is_directory(beside, ec)) {
            return beside.string();
        }
    }
    return "assets";
}

bool ParseSize(const std::string& text, int& w, int& h) {
    return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}

} // namespace

int Launch(int argc, char** argv, const LaunchDef& launch) {
    CLI::App cli{launch.description, launch.name};
    const char* me = launch.name.c_str();
    bool headless = false;
    std::string script;
    std::string dataDir;
    std::string assetDir;
    uint64_t seed = 1;
    std::optional<double> clockStart;
    std::optional<int> utcOffset;
    std::vector<std::string> settings;
    std::optional<int> autoplay;
    std::string size = "540x960";

    cli.add_flag("--headless", headless, "Run without a window, as fast as the CPU allows");
    cli.add_option("--script", script, "Run a driver script (FILE, or - for standard input)");
    cli.add_option("--data-dir", dataDir, "Folder for saves and logs");
    cli.add_option("--assets", assetDir, "Finished asset folder (default: next to the binary)");
    cli.add_option("--seed", seed, "Seed of the random source");
    cli.add_option("--clock", clockStart, "Device clock at start, Unix seconds");
    cli.add_option("--utc-offset", utcOffset, "Device time zone, seconds east of UTC");
    cli.add_option("--setting", settings, "Override a setting, KEY=VALUE (repeatable)");
    cli.add_option("--autoplay", autoplay, launch.autoplayHelp)->check(CLI::PositiveNumber);
    cli.add_option("--size", size, "Window or headless frame size, WIDTHxHEIGHT (default 540x960)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : Driver::kExitSyntax;
    }

    AppDef def;
    if (!ParseSize(size, def.width, def.height)) {
        std::fprintf(stderr, "%s: --size expects WIDTHxHEIGHT, e.g. 540x960\n", me);
        return Driver::kExitSyntax;
    }
    def.assetDir = assetDir.empty() ? DefaultAssetDir() : assetDir;
    def.seed = seed;
    def.title = launch.title;
    def.buildStartScene = launch.buildStartScene;
    if (!std::filesystem::is_directory(def.assetDir)) {
        std::fprintf(stderr, "%s: no asset folder at %s (build the game first, or pass --assets)\n", me,
                     def.assetDir.c_str());
        return Driver::kExitSyntax;
    }
    Resources::SetRoot(def.assetDir);
    Paths::SetAppFolder(launch.name);
    Vibration::SetDesktopClass(launch.vibratorClass);
    if (!dataDir.empty()) {
        Paths::SetDataDir(dataDir);
    }
    Settings::Load(def.assetDir);
    for (const std::string& kv : settings) {
        const size_t eq = kv.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::fprintf(stderr, "%s: --setting expects KEY=VALUE\n", me);
            return Driver::kExitSyntax;
        }
        Settings::Set(kv.substr(0, eq), kv.substr(eq + 1));
    }

    const bool scripted = !script.empty() || autoplay.has_value();
    def.headless = headless;
    // Headless runs are repeatable: the device clock moves with simulated time.
    if (headless) {
        Clock::UseSimulated(clockStart.value_or(static_cast<double>(Clock::UtcNowUnix())));
    } else if (clockStart) {
        Clock::Set(*clockStart);
    }
    if (utcOffset) {
        Clock::SetUtcOffset(*utcOffset);
    }

    if (!headless && !scripted) {
        // Probe for a display before anything starts, so the fallback is clean.
        // SDL falls back to drivers that draw nowhere when there is no display server.
        const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        const std::string driver = videoUp && SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (!videoUp || SDL_GetNumVideoDisplays() < 1 || driver == "dummy" || driver == "offscreen") {
            std::printf("%s: no display found; running the headless autoplay demo instead\n", me);
            std::fflush(stdout);
            def.headless = true;
            Clock::UseSimulated(clockStart.value_or(static_cast<double>(Clock::UtcNowUnix())));
            autoplay = launch.demoRounds;
        }
    }

    App app(def);
    if (!app.Open()) {
        return Driver::kExitFailed;
    }
    app.Start();
    if (app.AbortStatus() != 0) {
        app.Leave();
        return app.AbortStatus();
    }

    if (!script.empty()) {
        const int status =
            script == "-" ? Driver::RunStream(app, std::cin, std::cout) : Driver::RunFile(app, script, std::cout);
        return app.AbortStatus() != 0 ? app.AbortStatus() : status;
    }
    if (autoplay) {
        if (!launch.autoplay) {
            std::fprintf(stderr, "%s: this build has no autoplay bot\n", me);
            return Driver::kExitFailed;
        }
        const int status = launch.autoplay(app, *autoplay, std::cout);
        app.Leave();
        return status;
    }
    if (headless) {
        std::fprintf(stderr, "%s: --headless needs --script or --autoplay\n", me);
        return Driver::kExitSyntax;
    }
    return app.RunWindow();
}

} // namespace rt
