#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The built-in bot from a first run: the real binary, headless, on a fresh data folder.
struct AutoplayRun {
    int status = -1;
    std::vector<std::string> lines;
    std::string err;
};

AutoplayRun RunAutoplay(int gates) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zorvik-e2e-autoplay-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string out = (dir / "out.txt").string();
    const std::string err = (dir / "err.txt").string();
    const std::string command = std::string("'") + ZORVIK_BINARY + "' --headless --assets '" + ZORVIK_ASSETS_DIR +
                                "' --data-dir '" + (dir / "data").string() +
                                "' --clock 1767225600 --utc-offset 0 --setting time_server= --autoplay " +
                                std::to_string(gates) + " > '" + out + "' 2> '" + err + "' < /dev/null";
    AutoplayRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);) {
        run.lines.push_back(line);
    }
    std::stringstream errText;
    errText << std::ifstream(err).rdbuf();
    run.err = errText.str();
    std::filesystem::remove_all(dir);
    return run;
}

TEST(Autoplay, ThreeGatesFromAFirstRunPrintOneLineEachAndASummary) {
    const AutoplayRun run = RunAutoplay(3);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.lines.size(), 4u) << run.err;

    // gate N: stage S gate G RESULT[ (note)], fight SECONDS s, money M, material F
    const std::regex gateLine(
        R"(gate (\d+): stage \d+ gate (\d+) (won|lost|won on time|lost on time|ended|timeout)( \(.*\))?, fight (\d+\.\d) s, money (\d+), material (\d+))");
    for (int i = 0; i < 3; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(run.lines[i], m, gateLine)) << run.lines[i];
        EXPECT_EQ(std::stoi(m[1]), i + 1);
        EXPECT_NE(m[3], "timeout") << run.lines[i];
        const double fight = std::stod(m[5]);
        EXPECT_GT(fight, 0.0) << run.lines[i];
        EXPECT_LE(fight, 300.0) << run.lines[i];
    }
    // The first gate is won by driving at the enemy and pays its 86 coins; the bot spends
    // between fights, so later lines may show less.
    EXPECT_NE(run.lines[0].find(" won,"), std::string::npos) << run.lines[0];
    EXPECT_NE(run.lines[0].find("money 86,"), std::string::npos) << run.lines[0];

    const std::regex summary(R"(autoplay: 3 gates, (\d+\.\d) s simulated, (\d+\.\d\d) s wall \((\d+\.\d)x\))");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(run.lines[3], m, summary)) << run.lines[3];
    EXPECT_GT(std::stod(m[1]), 0.0);
}

} // namespace
