/*
 * Turns a command line into one finished run and its exit status. Options are parsed and
 * cross-checked first; then the asset root, settings, clock and data folder are set up, since the
 * App opened after them runs on that shared state. A replay file replaces the seed, clock, zone
 * and size before they are used, so a replayed run takes the same path as a typed one. The opened
 * App is then driven by a replay, a script, the bot or the window loop, with an optional recorder
 * attached, and a broken shipped document overrides the status these give.
 */
#include "runtime/loop/Launch.h"

#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"
#include "runtime/host/Vibration.h"
#include "runtime/io/DataFolder.h"
#include "runtime/io/Prefs.h"
#include "runtime/io/Prefs.h"
#include "runtime/io/Resources.h"
#include "runtime/io/Settings.h"
#include "runtime/loop/App.h"
#include "runtime/loop/Driver.h"
#include "runtime/loop/Replay.h"

#include <CLI/CLI.hpp>
#include <SDL.h>

#include <charconv>
#include <malloc.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

namespace rt {

namespace {

constexpr int kOwnMappingBytes = 128 * 1024;   // glibc's starting threshold, kept

// Reading the link gives the real binary even when it was started through a symlink or from
// another folder. For /usr/games/app the candidates are /usr/games/assets and then a folder in
// /usr/share.
std::string DefaultAssetDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Beside the binary (the build tree), then the install prefix (bin/ or games/ beside share/).
        for (const std::filesystem::path& candidate :
             {exe.parent_path() / "assets", exe.parent_path().parent_path() / "share" / "zorvik"}) {
            // The error-code form makes a candidate that cannot be examined count as absent
            // instead of throwing.
            if (std::filesystem::is_directory(candidate, ec)) {
                return candidate.string();
            }
        }
    }
    // Relative to the working directory; Launch checks that it exists before it is used.
    return "assets";
}

// A whole decimal integer in [low, high]; nothing before or after it.
template <class Int>
bool ParseWhole(const std::string& text, Int low, Int high, Int& out) {
    // from_chars takes no leading space or plus sign, no minus for an unsigned Int, and reports
    // overflow instead of wrapping. Comparing ptr with last refuses a tail such as the "px" of
    // "540px". A number outside the range is still written to out, so use it only when the result
    // is true.
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, out);
    return !text.empty() && ec == std::errc() && ptr == last && out >= low && out <= high;
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for the
// height, which ParseWhole refuses. The width may already be set when the height fails.
bool ParseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    return x != std::string::npos && ParseWhole(text.substr(0, x), 64, 8192, w) &&
           ParseWhole(text.substr(x + 1), 64, 8192, h);
}

// Unix seconds (fractions allowed) within the clock's years 1970-9999; nan and inf are not.
bool ParseClock(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && Clock::InRange(out);
}

// A whole number from `low` to `high`, said in words when it is not one.
CLI::Validator WholeNumber(long long low, long long high, const std::string& what) {
    // CLI11 takes an empty result as valid and anything else as the message to show. The lambda
    // copies its captures because the validator is called after this function has returned.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            char* end = nullptr;
            // strtoll sets errno on overflow but does not clear it on success, so a stale value
            // would refuse a good number.
            errno = 0;
            const long long value = std::strtoll(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || errno != 0 || value < low || value > high) {
                return "expects " + what + " from " + std::to_string(low) + " to " + std::to_string(high) + ", not '" +
                       text + "'";
            }
            return "";
        },
        "");
}

// The data folder of a run without a window: made fresh, removed at the end.
class ThrowawayDir {
public:
    // mkdtemp replaces the six Xs in the string itself, so pattern holds the real folder name
    // afterwards. On failure path stays empty, which Launch tests instead of catching an
    // exception.
    explicit ThrowawayDir(const std::string& name) {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / (name + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~ThrowawayDir() {
        if (!path.empty()) {
            Prefs::Close();   // the store finishes its files while their folder is still there
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    }
    // Two copies would own one folder, and the first to go would delete it under the other.
    ThrowawayDir(const ThrowawayDir&) = delete;
    ThrowawayDir& operator=(const ThrowawayDir&) = delete;

    // Empty when no folder was made; the destructor then closes and removes nothing.
    std::string path;
};

} // namespace

int Launch(int argc, char** argv, const LaunchDef& launch) {
    // Decoded pictures come and go with the screens. glibc raises its mapping threshold after the
    // first large free and then keeps such blocks in the heap, so a picture let go would stay
    // counted against the process; a fixed threshold gives each its own mapping, returned at once.
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
    CLI::App cli{launch.description, launch.name};
    const char* me = launch.name.c_str();
    bool headless = false;
    bool verbose = false;
    std::string script;
    std::string dataDir;
    std::string assetDir;
    // A fixed default, so runs without --seed start from the same seed as one another.
    uint64_t seed = 1;
    // Optional, because 0 is a valid clock and a valid offset: an absent value has to be told
    // apart from a given zero.
    std::optional<double> clockStart;
    std::optional<int> utcOffset;
    std::vector<std::string> settings;
    std::optional<int> autoplay;
    std::string size = "540x960";
    std::string recordFile;
    std::string replayFile;

    cli.add_flag("--headless", headless, "Run without a window, as fast as the CPU allows");
    cli.add_option("--script", script, "Run a driver script (FILE, or - for standard input)");
    cli.add_option("--data-dir", dataDir, "Folder for saves and logs");
    cli.add_option("--assets", assetDir, "Finished asset folder (default: next to the binary, or the install's)");
    // The text is checked before CLI11 converts it, so "-1" or a number above 64 bits gets this
    // message. ParseWhole refuses both, since from_chars takes no minus for an unsigned type.
    cli.add_option("--seed", seed, "Seed of the random source (0 to 18446744073709551615)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                uint64_t value = 0;
                return ParseWhole<uint64_t>(text, 0, UINT64_MAX, value)
                           ? ""
                           : "expects a whole number from 0 to 18446744073709551615, not '" + text + "'";
            },
            ""));
    cli.add_option("--clock", clockStart, "Device clock at start, Unix seconds (years 1970 to 9999)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                double value = 0;
                return ParseClock(text, value) ? "" : "expects Unix seconds from 0 to 253402300799, not '" + text + "'";
            },
            ""));
    cli.add_option("--utc-offset", utcOffset, "Device time zone, seconds east of UTC")
        ->check(WholeNumber(-Clock::kMaxUtcOffset, Clock::kMaxUtcOffset, "seconds east of UTC"));
    cli.add_option("--setting", settings, "Override a setting, KEY=VALUE (repeatable)");
    cli.add_option("--autoplay", autoplay, launch.autoplayHelp)->check(WholeNumber(1, 100000, "a number of rounds"));
    // Kept to tell a typed --size from the default further down, as the string alone reads the
    // same in both cases.
    const CLI::Option* sizeOption = cli.add_option("--size", size, "Window or headless frame size, WIDTHxHEIGHT (default 540x960)");
    cli.add_option("--record", recordFile, "Write a replay of this run to FILE: the seed, clock, settings, size and every input");
    cli.add_option("--replay", replayFile, "Play the replay FILE back (the --script, if any, goes on from where it ends)");
    cli.add_flag("--verbose", verbose, "Also log vibration, ads, the store and the time server (or ZORVIK_LOG=debug)");
    // One line for a bad option, as for every other bad input.
    cli.failure_message([](const CLI::App*, const CLI::Error& e) { return std::string(e.what()) + " (see --help)\n"; });
    if (!launch.version.empty()) {
        cli.set_version_flag("--version", launch.name + " " + launch.version);
    }
    // CLI11 throws for --help and --version as well. Its exit prints the text and gives 0 for
    // those, which is passed on; its other codes are folded into kExitSyntax.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : Driver::kExitSyntax;
    }
    Log::Setup(verbose);

    // Everything is checked before anything is made.
    AppDef def;
    if (!ParseSize(size, def.width, def.height)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: --size expects WIDTHxHEIGHT from 64x64 to 8192x8192, e.g. 540x960", me);
        return Driver::kExitSyntax;
    }
    // A replay brings its own start: seed, clock, zone and size.
    Replay replay;
    if (!replayFile.empty()) {
        // count looks at what was typed, so the defaults of these options do not trip the check.
        for (const char* given : {"--seed", "--clock", "--utc-offset", "--size"}) {
            if (cli.count(given) > 0) {
                SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: %s cannot be used with --replay (the replay brings its own)",
                             me, given);
                return Driver::kExitSyntax;
            }
        }
        if (autoplay || !recordFile.empty()) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: --replay cannot be used with %s", me,
                         autoplay ? "--autoplay" : "--record");
            return Driver::kExitSyntax;
        }
        if (const std::string why = Replay::Read(replayFile, replay); !why.empty()) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: %s", me, why.c_str());
            return Driver::kExitSyntax;
        }
        // From here on the replayed values stand in the same variables as typed options, and the
        // code below needs no case of its own for them.
        seed = replay.start.seed;
        clockStart = replay.start.clock;
        utcOffset = replay.start.utcOffset;
        def.width = replay.start.width;
        def.height = replay.start.height;
    }
    // True when something other than the window loop drives the run. A headless run without it
    // would have nothing to drive it.
    const bool scripted = !script.empty() || autoplay.has_value() || !replayFile.empty();
    if (headless && !scripted) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: --headless needs --script or --autoplay", me);
        return Driver::kExitSyntax;
    }
    if (!script.empty() && autoplay) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: --script and --autoplay cannot be used together", me);
        return Driver::kExitSyntax;
    }
    Driver::Script lines;
    // A script file is read now, so an unreadable one is refused before the App exists. For "-"
    // lines stays empty, and standard input is read while the script runs.
    if (!script.empty() && script != "-" && Driver::ReadFile(script, lines) != Driver::kExitOk) {
        return Driver::kExitSyntax;
    }
    def.assetDir = assetDir.empty() ? DefaultAssetDir() : assetDir;
    def.seed = seed;
    def.title = launch.title;
    def.buildStartScene = launch.buildStartScene;
    if (!std::filesystem::is_directory(def.assetDir)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: no asset folder at %s (build the game first, or pass --assets)", me,
                     def.assetDir.c_str());
        return Driver::kExitSyntax;
    }
    Resources::SetRoot(def.assetDir);
    Paths::SetAppFolder(launch.name);
    Prefs::SetMark(launch.storeMark);
    Vibration::SetDesktopClass(launch.vibratorClass);
    // The asset folder's settings are the base, --setting goes over them, and a replay's recorded
    // settings go over both. Changing this order changes which value wins.
    Settings::Load(def.assetDir);
    for (const std::string& kv : settings) {
        // Split at the first equals sign: "a=b=c" sets a to "b=c", "a=" sets a to empty text, and
        // "=b" is refused for its empty key.
        const size_t eq = kv.find('=');
        if (eq == std::string::npos || eq == 0) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: --setting expects KEY=VALUE, not '%s'", me, kv.c_str());
            return Driver::kExitSyntax;
        }
        const std::string key = kv.substr(0, eq);
        // An unknown key is only warned about and the run goes on, unlike a malformed pair, which
        // ends it.
        if (!Settings::Known(key)) {
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s: unknown setting '%s' ignored", me, key.c_str());
            continue;
        }
        Settings::Set(key, kv.substr(eq + 1));
    }
    for (const auto& [key, value] : replay.start.settings) {
        // Recorded is asked again on the way in, so a key that the recorder leaves out has no
        // effect even when a replay file lists it.
        if (Settings::Known(key) && Replay::Recorded(key)) {
            Settings::Set(key, value);
        }
    }
    ReplayStart recordStart;
    // The hash reads the whole asset folder, so it is worked out only for runs that record or
    // replay.
    if (!replayFile.empty() || !recordFile.empty()) {
        recordStart.assets = Replay::AssetsHash(def.assetDir);
    }
    // Recorded inputs fit the screens they were made on; with other assets the same presses could
    // land on something else.
    if (!replayFile.empty() && recordStart.assets != replay.start.assets) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION,
                     "%s: %s was recorded with other assets (%s, these are %s): play it with the build that made it", me,
                     replayFile.c_str(), replay.start.assets.c_str(), recordStart.assets.c_str());
        return Driver::kExitOtherAssets;
    }

    def.headless = headless;
    // A typed size stands as given, and a replay keeps the recorded one because its pointer
    // positions are pixels of that frame.
    def.fitDisplay = sizeOption->count() == 0 && replayFile.empty();
    if (!headless && !scripted) {
        // Probe for a display before anything starts, so the fallback is clean.
        // SDL falls back to drivers that draw nowhere when there is no display server.
        const bool videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        // SDL returns null when no driver is running, and a std::string must not be built from
        // null.
        const std::string driver = videoUp && SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (!videoUp || SDL_GetNumVideoDisplays() < 1 || driver == "dummy" || driver == "offscreen") {
            SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s: no display found; running the headless autoplay demo instead", me);
            // The demo changes def.headless and autoplay but not headless or scripted, so the code
            // below must ask the first two.
            def.headless = true;
            autoplay = launch.demoRounds;
        }
    }
    // Headless runs are repeatable: the device clock moves with simulated time. So does a recorded
    // run's, in a window too, so that its replay sees the same times.
    if (def.headless || !recordFile.empty() || !replayFile.empty()) {
        // The start is the given clock, or else the present time; two runs therefore share their
        // times only when given the same --clock.
        Clock::UseSimulated(clockStart.value_or(static_cast<double>(Clock::UtcNowUnix())));
    } else if (clockStart) {
        Clock::Set(*clockStart);
    }
    if (utcOffset) {
        Clock::SetUtcOffset(*utcOffset);
    }

    // Declared ahead of the recorder and the App, so it is destroyed after them and the folder
    // stays in place for as long as the App lives.
    std::optional<ThrowawayDir> throwaway;
    // --data-dir wins even for a headless run, which then keeps its save. Without it, a headless
    // run that cannot make a temporary folder stops instead of falling back to the player's own.
    if (!dataDir.empty()) {
        Paths::SetDataDir(dataDir);
    } else if (def.headless) {
        throwaway.emplace(launch.name);
        if (throwaway->path.empty()) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: cannot make a throwaway data folder; pass --data-dir", me);
            return Driver::kExitFailed;
        }
        Paths::SetDataDir(throwaway->path);
        Prefs::SetThrowaway(true);
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION,
                    "%s: playing on a throwaway save in %s (removed at the end; --data-dir keeps one)", me,
                    throwaway->path.c_str());
    } else if (!std::filesystem::exists(Paths::DefaultDataDir())) {
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s: first run; the save is kept in %s", me,
                    Paths::DefaultDataDir().c_str());
    }

    // One game per data folder: a second one says so and leaves everything as it was.
    std::string why;
    if (DataFolder::Prepare(Paths::DataDir(), why) && !DataFolder::Lock(Paths::DataDir(), why)) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: %s", me, why.c_str());
        return Driver::kExitBusy;
    }

    // Tested this late because the missing-display fallback above may have switched autoplay on.
    if (!launch.autoplay && autoplay) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: this build has no autoplay bot", me);
        return Driver::kExitFailed;
    }
    ReplayRecorder recorder;
    if (!recordFile.empty()) {
        // Taken after the clock, zone and settings have been put in place, so the file holds the
        // values the run really starts with, whether typed or default.
        recordStart.seed = def.seed;
        recordStart.clock = Clock::UtcNowSeconds();
        recordStart.utcOffset = Clock::UtcOffsetSeconds();
        recordStart.width = def.width;
        recordStart.height = def.height;
        for (const std::string& key : Settings::Keys()) {
            if (Replay::Recorded(key)) recordStart.settings.emplace_back(key, Settings::Get(key));
        }
        // Opened before the App, so a file that cannot be written ends the run before a window
        // appears.
        if (const std::string why = recorder.Open(recordFile, recordStart); !why.empty()) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s: --record: %s", me, why.c_str());
            return Driver::kExitFailed;
        }
    }

    App app(def);
    // A shipped document that turns out broken when first loaded ends the run (its line is out).
    Resources::SetBrokenHandler([&app](const std::string&) { app.Abort(Driver::kExitBrokenData); });
    // The handler holds a reference to app. Being declared after it, this guard is destroyed first
    // on each way out, so the handler is gone before the App is.
    const struct DropHandler {
        ~DropHandler() { Resources::SetBrokenHandler(nullptr); }
    } dropHandler;
    if (!app.Open()) {
        return Driver::kExitFailed;
    }
    // The recorder is attached after Start, and playback begins after Start too, so both sides
    // count their inputs from the same point.
    app.Start();
    if (!recordFile.empty()) {
        recorder.Attach(app);
    }
    // The lambda lets each way of running return its own status while the recording is still
    // finished afterwards.
    const int status = [&] {
        // A document found broken while opening or starting has already set the status, so nothing
        // is played.
        if (app.AbortStatus() != 0) {
            app.Leave();
            return app.AbortStatus();
        }
        if (!replayFile.empty()) {
            app.SetLiveInput(false);
            // With a window the replay is paced at 60 frames a second to be watched; without one
            // it runs as fast as it can.
            Replay::Play(app, replay, std::cout, app.HasWindow());
        }
        // Comes after playback and on the same App, so a script given with --replay continues from
        // the state the replay left.
        if (!script.empty()) {
            const int scriptStatus = script == "-" ? Driver::RunStream(app, std::cin, std::cout)
                                                   : Driver::RunLines(app, script, lines, std::cout);
            // The abort status wins, since a script's own result means little once the data has
            // proved broken.
            return app.AbortStatus() != 0 ? app.AbortStatus() : scriptStatus;
        }
        if (!replayFile.empty()) {
            app.Leave();
            return app.AbortStatus();
        }
        if (autoplay) {
            const int autoplayStatus = launch.autoplay(app, *autoplay, std::cout);
            app.Leave();
            return app.AbortStatus() != 0 ? app.AbortStatus() : autoplayStatus;
        }
        const int windowStatus = app.RunWindow();
        return app.AbortStatus() != 0 ? app.AbortStatus() : windowStatus;
    }();
    // Must come while app is alive: finishing reads its frame number for the closing line and
    // takes the observers off it.
    recorder.Finish();
    return status;
}

} // namespace rt
