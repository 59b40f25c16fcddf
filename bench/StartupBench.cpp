// Start-up as a player waits for it, a whole process each iteration, timed from the spawn to the
// first line it writes:
//   Startup/zorvik: `zorvik --headless --script -` on a data folder kept across iterations (so
//   every run after the first opens an existing save), told `frames 1` then `dump fight`: the
//   line comes at the end of the first frame. The game then leaves and saves, untimed.
//   Startup/bare:   zorvik_bare_start, a bare SDL2 + SDL2_ttf program that draws one line of
//   text into a software frame and says so.
// The report at the end prints their ratio. ZORVIK_BENCH_GAME=BINARY:ASSETS times another build
// of the game (an older one, side by side).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Spawns argv with `input` on its standard input and returns the seconds until its first line
// of output (a negative number when it wrote none); waits for it to end, untimed.
double SecondsToFirstLine(const std::vector<std::string>& argv, const std::string& input) {
    int in[2];
    int out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) {
        return -1.0;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    for (const int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    double seconds = -1.0;
    if (spawned == 0) {
        // A reader that went early shows as a missing line.
        [[maybe_unused]] const ssize_t written = ::write(in[1], input.data(), input.size());
        char c = 0;
        while (::read(out[0], &c, 1) == 1) {
            if (c == '\n') {
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
                break;
            }
        }
    }
    ::close(in[1]);   // the end of the script: the game leaves
    char sink[256];
    while (::read(out[0], sink, sizeof sink) > 0) {
    }
    ::close(out[0]);
    if (spawned == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    return seconds;
}

void Time(benchmark::State& state, const std::vector<std::string>& argv, const std::string& input) {
    for (auto _ : state) {
        const double seconds = SecondsToFirstLine(argv, input);
        if (seconds < 0.0) {
            state.SkipWithError(("no output from " + argv[0]).c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void StartupZorvik(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("zorvik-startup-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    std::filesystem::permissions(data, std::filesystem::perms::owner_all);
    std::string game = ZORVIK_BINARY;
    std::string assets = ZORVIK_ASSETS_DIR;
    if (const char* other = std::getenv("ZORVIK_BENCH_GAME"); other != nullptr && std::strchr(other, ':') != nullptr) {
        game.assign(other, std::strchr(other, ':'));
        assets = std::strchr(other, ':') + 1;
    }
    Time(state,
         {game, "--headless", "--data-dir", data.string(), "--assets", assets, "--setting", "time_server=", "--script",
          "-"},
         "frames 1\ndump fight\n");
    std::filesystem::remove_all(data);
}

void StartupBare(benchmark::State& state) {
    Time(state, {ZORVIK_BARE_START, std::string(ZORVIK_ASSETS_DIR) + "/Fonts/DejaVuSans.ttf"}, "");
}

} // namespace

const bool registered = [] {
    benchmark::RegisterBenchmark("Startup/zorvik", StartupZorvik)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::RegisterBenchmark("Startup/bare", StartupBare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
    return true;
}();
