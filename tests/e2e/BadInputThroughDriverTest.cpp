/*
 * Runs the real binary through the shell on input it has to refuse or survive, and judges it by
 * exit status, standard output and standard error. The fixture gives each test its own folder;
 * RunGame starts the game on the data folder inside it and hands back a Result. Each test first
 * makes a plain run that must end with status 0, so the store already exists when the bad input
 * arrives. The tests then expect 2 for a command line or script refused up front, 3 for a script
 * command that fails while running, 4 for a broken asset, and 0 for damaged saves and settings.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// because the stream iterator is then at its end from the start.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Inside single quotes the shell treats only the quote itself as special, so each one closes the
// string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& word) {
    std::string quoted = "'";
    for (const char ch : word) {
        quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    }
    return quoted + "'";
}

struct Result {
    int status = -1;
    std::string out;
    std::string err;
    // Counts line ends, so a test that expects 1 also requires the message to finish with a
    // newline.
    int Lines() const { return static_cast<int>(std::count(err.begin(), err.end(), '\n')); }
};

// The game headless on `dir`, with `args` as given (no defaults but the data folder) and the
// script on standard input.
Result RunGame(const fs::path& dir, const std::vector<std::string>& args, const std::string& script,
               const std::string& env = "") {
    // The three files sit beside the data folder, not in it: for dir/data they are
    // dir/data.run.in, .out and .err. The game never finds them among its own files.
    const fs::path base = dir.parent_path() / (dir.filename().string() + ".run");
    // The unnamed stream closes at the end of this statement, so the whole script is on disk
    // before the shell opens it.
    std::ofstream(base.string() + ".in") << script;
    // `env` goes in front unquoted, because the shell must see it as an assignment; the caller
    // quotes the value.
    std::string command = env + " " + Quote(ZORVIK_BINARY) + " --headless --data-dir " + Quote(dir.string());
    for (const std::string& a : args) {
        command += " " + Quote(a);
    }
    command += " < " + Quote(base.string() + ".in") + " > " + Quote(base.string() + ".out") + " 2> " +
               Quote(base.string() + ".err");
    const int raw = std::system(command.c_str());
    Result r;
    // std::system returns a wait status, not an exit code. A run that did not exit normally gives
    // -1, which no test expects.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadAll(base.string() + ".out");
    r.err = ReadAll(base.string() + ".err");
    for (const char* suffix : {".in", ".out", ".err"}) {
        fs::remove(base.string() + suffix);
    }
    return r;
}

class BadInputThroughDriver : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zorvik-e2e-bad-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    // RunGame adds only --headless and the data folder, so the rest of a usual command line comes
    // from here. "--script -" makes the game read the script that RunGame feeds to standard input.
    std::vector<std::string> Standard(std::vector<std::string> more = {}) const {
        std::vector<std::string> args{"--assets", ZORVIK_ASSETS_DIR, "--setting", "time_server=", "--script", "-"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    fs::path dir;
};

TEST_F(BadInputThroughDriver, BadCommandLinesAndScriptsAreRefusedInOneLineBeforeAnythingRuns) {
    struct Case {
        std::vector<std::string> args;
        std::string script;
        int status;
        std::string said;   // part of the one line on stderr
    };
    // Status 2 cases fail on their own text; status 3 cases are well formed and fail only when
    // carried out. The last second of the year 9999 is 253402300799, so a start at 253402300000 is
    // accepted, but +1000 would reach 253402301000. The seed 18446744073709551616 is 2^64, one
    // more than an unsigned 64-bit number holds.
    const std::vector<Case> cases{
        {{"--clock", "nan"}, "", 2, "--clock: expects"},
        {{"--clock", "inf"}, "", 2, "--clock: expects"},
        {{"--clock", "1e12"}, "", 2, "--clock: expects"},
        {{"--clock", "-1e300"}, "", 2, "--clock: expects"},
        {{"--clock", "9.2e18"}, "", 2, "--clock: expects"},
        {{"--clock", "1767225600x"}, "", 2, "--clock: expects"},
        {{"--utc-offset", "99999"}, "", 2, "--utc-offset: expects"},
        {{"--size", "540x960junk"}, "", 2, "--size expects"},
        {{"--seed", "18446744073709551616"}, "", 2, "--seed: expects"},
        {{"--seed", "-1"}, "", 2, "--seed: expects"},
        {{}, "frames 100000000000\n", 2, "frames N (0 to 5184000"},
        {{}, "wait 1e9\n", 2, "wait SECONDS (0 to 86400)"},
        {{}, "wait 1e300\n", 2, "wait SECONDS"},
        {{}, "clock +1e300\n", 2, "years 1970 to 9999"},
        {{}, "clock =nan\n", 2, "years 1970 to 9999"},
        {{}, "clock =-1\n", 2, "years 1970 to 9999"},
        {{}, "dump nosuch\n", 2, "no dump of kind 'nosuch'"},
        {{"--clock", "253402300000"}, "clock +1000\n", 3, "would leave the years 1970 to 9999"},
        {{}, "screenshot /no/such/folder/x.png\n", 3, "cannot write /no/such/folder/x.png"},
    };
    // A store from an earlier run, so that a run says nothing but what is wrong.
    ASSERT_EQ(RunGame(dir / "data", Standard(), "frames 2\n").status, 0);
    // All cases share the one store, so a refused run must also leave it fit for the next case.
    for (const Case& c : cases) {
        const Result r = RunGame(dir / "data", Standard(c.args), c.script);
        std::string name;
        for (const std::string& a : c.args) name += a + " ";
        SCOPED_TRACE(name + c.script);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(r.Lines(), 1) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
    // A folder given as the script is no script.
    const Result folder = RunGame(dir / "data", {"--assets", ZORVIK_ASSETS_DIR, "--script", dir.string()}, "");
    EXPECT_EQ(folder.status, 2) << folder.err;
    EXPECT_NE(folder.err.find("cannot read"), std::string::npos) << folder.err;
}

TEST_F(BadInputThroughDriver, HostileSavesAndSettingsNeitherCrashNorOverflow) {
    // A first run makes the store; then its records are replaced by hostile ones.
    ASSERT_EQ(RunGame(dir / "data", Standard({"--clock", "1767225600"}), "frames 5\n").status, 0);
    const fs::path db = dir / "data" / "prefs.db";
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(handle, "SELECT value FROM prefs WHERE key = 'PlayerData'", -1, &read, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    // The text belongs to the statement, so it has to be parsed before sqlite3_finalize frees it.
    nlohmann::json player = nlohmann::json::parse(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)));
    sqlite3_finalize(read);
    player["money"] = -5;
    player["strongFossil"] = 2147483647;
    player["gate"]["gateNumber"] = 2147483647;
    player["firstLogon"]["firstLogonTime"] = -9200000000000000000LL;
    // 100,000 levels would exhaust the stack of a parser that recurses without a limit. The same
    // text goes into a stored record and into the settings file.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The JSON is put between single quotes as it is, so the record must contain none. In the last
    // row 66 ff 6f is "f", a byte that UTF-8 never uses, and "o"; the cast stores it as text
    // without checking it.
    const std::string sql = "UPDATE prefs SET value = " + std::string("'") + player.dump() + "' WHERE key = 'PlayerData';"
                            "UPDATE prefs SET value = '{\"data\": 9200000000000000000}' WHERE key = 'Mystery';"
                            "INSERT INTO prefs VALUES ('Deep', '" + deep + "');"
                            "INSERT INTO prefs VALUES ('Bytes', CAST(x'66ff6f' AS TEXT));";
    ASSERT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
    // Closed before the next run, so the game finds no other connection open on its store.
    sqlite3_close(handle);

    // A settings file nested past any sense.
    fs::create_directories(dir / "config" / "zorvik");
    std::ofstream(dir / "config" / "zorvik" / "settings.json") << "{\"a\":" << deep << "}";

    const Result r = RunGame(dir / "data", Standard({"--clock", "1767225600"}), "frames 5\npause\ndump save\n",
                             "XDG_CONFIG_HOME=" + Quote((dir / "config").string()));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("settings: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nesting deeper than 128 levels"), std::string::npos) << r.err;
    // The dump is one word, a space and the JSON, so the prefix is checked first and its five
    // characters are cut off. The parse does not throw: bad JSON gives a discarded value, which
    // fails the is_object check.
    ASSERT_EQ(r.out.rfind("save ", 0), 0u) << r.out;
    const nlohmann::json save = nlohmann::json::parse(r.out.substr(5), nullptr, false);
    ASSERT_TRUE(save.is_object()) << r.out.substr(0, 200);
    EXPECT_EQ(save["PlayerData"]["money"], 0);
    EXPECT_EQ(save["PlayerData"]["strongFossil"], 999999);
    // Only the range 1 to 1000 is required here, not which gate the impossible number turns into.
    EXPECT_GE(save["PlayerData"]["gate"]["gateNumber"].get<int>(), 1);
    EXPECT_LE(save["PlayerData"]["gate"]["gateNumber"].get<int>(), 1000);
    EXPECT_GT(save["PlayerData"]["firstLogon"]["firstLogonTime"].get<long long>(), 0);
    EXPECT_LE(save["Mystery"]["data"].get<long long>(), 253402300799LL);
    EXPECT_TRUE(save["Deep"].is_string());                       // kept as text, not parsed
    EXPECT_EQ(save["Bytes"], "f\xEF\xBF\xBDo");                 // the bad byte comes out as U+FFFD
}

// `real` mirrored under `out` by symbolic links, but for `rel`, a file of its own holding `text`.
void MirrorWith(const fs::path& real, const fs::path& out, const fs::path& rel, const std::string& text) {
    fs::create_directories(out);
    // For Config/CarConfig.json the top level links everything but Config, which becomes a real
    // folder; the call for Config then links everything but CarConfig.json and writes that file
    // itself.
    const fs::path first = *rel.begin();
    for (const auto& entry : fs::directory_iterator(real)) {
        // The entry on the way to `rel` must not be linked: writing through a link would change
        // the shipped asset. The links hold the path as given, so `real` has to be absolute.
        if (entry.path().filename() != first) fs::create_symlink(entry.path(), out / entry.path().filename());
    }
    if (std::next(rel.begin()) == rel.end()) {
        std::ofstream(out / rel) << text;
    } else {
        MirrorWith(real / first, out / first, rel.lexically_relative(first), text);
    }
}

TEST_F(BadInputThroughDriver, ABrokenShippedDocumentEndsTheRunWithStatusFourInOneLine) {
    struct Case {
        std::string file;     // under the asset folder
        std::string text;     // what it holds instead
        std::string script;   // what makes the game read it
        std::string said;     // the file and the position
    };
    const std::string buy = "frames 10\nopen UIShopping\nwait 1\nstore next ok\n"
                            "tap UIShopping/Dynamic/Scroll View/Viewport/Content/Ads Remove/Ads_Remove_Btn\nwait 2\n";
    const std::vector<Case> cases{
        {"UI/Prefabs/UISetting.prefab.json", "{\"name\": \"UISetting\",\n \"x\": 1e400}",
         "frames 5\nopen UISetting\nframes 5\n", "UISetting.prefab.json: line 2, column 7"},
        {"Config/CarConfig.json", "{\"buyCar\": " + std::string(200, '[') + std::string(200, ']') + "}", "frames 5\n",
         "CarConfig.json: line 1, column 139: nesting deeper than 128 levels"},
        {"Store/Listings.json", "{\"products\": [", buy, "Listings.json: line 1, column 15"},
    };
    ASSERT_EQ(RunGame(dir / "data", Standard(), "frames 2\n").status, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path assets = dir / "assets";
        // Removes the links of the case before, not the files they point to.
        fs::remove_all(assets);
        MirrorWith(ZORVIK_ASSETS_DIR, assets, c.file, c.text);
        // Standard() names the shipped asset folder, so the arguments are written out here with
        // the mirrored one.
        const Result r = RunGame(dir / "data", {"--assets", assets.string(), "--setting", "time_server=", "--script", "-"},
                                 c.script);
        EXPECT_EQ(r.status, 4) << r.err;
        // One line about the broken file, and no second one (a "missing", "no product" or
        // "failed" line) after it.
        EXPECT_EQ(r.Lines(), 1) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
}

} // namespace
