/*
 * Breaks a preferences store on disk in many ways and checks that opening it again still gives a
 * working store with the last completed save. The fixture makes a folder with a store and its
 * backup. A test then closes the store, changes the files directly or through SQLite, reopens it
 * and looks at the values, the messages on stderr and the files left behind. The store under test
 * is reached through static calls and shared by the whole process, so it has to be closed before
 * its files are swapped. The last test needs no files and checks the log checker on short buffers.
 */
#include "runtime/io/Prefs.h"
#include "runtime/io/WalCheck.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Reads in binary so that every byte counts in comparisons. A file that does not exist reads as an
// empty string.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the function returns.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Flips every byte in [from, from + count) of a file.
void Damage(const fs::path& file, size_t from, size_t count) {
    std::string bytes = ReadAll(file);
    ASSERT_LE(from + count, bytes.size()) << file;
    for (size_t i = from; i < from + count; ++i) {
        // XOR with a nonzero constant changes every byte it touches, whatever was there, so the
        // damage can't leave the file as it was.
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    }
    WriteAll(file, bytes);
}

// Runs one or more statements on a connection of its own. Opening creates the file when there is
// none, which Foreign relies on.
void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The mark a program puts on its stores ("TEST").
constexpr int32_t kMark = 0x54455354;

// Everything is public because the damage steps reach it through a plain PrefsDamageTest
// reference, which protected access from a derived test class would not allow.
class PrefsDamageTest : public ::testing::Test {
public:
    void SetUp() override {
        rt::Prefs::SetMark(kMark);
        dir = fs::temp_directory_path() / ("zorvik-prefs-damage-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left, so that no old backup or
        // log can take part in a test.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "prefs.db";
    }
    void TearDown() override {
        // Some tests have closed the store already, so this may be a second Close in a row.
        rt::Prefs::Close();
        rt::Prefs::SetMark(0);
        fs::remove_all(dir);
    }

    // A completed save of 410 coins (so the backup holds it), then a save of 999 that only reached
    // the log before the process was killed.
    void SaveThenKill() {
        ASSERT_TRUE(rt::Prefs::Open(file.string()));
        ASSERT_TRUE(rt::Prefs::SetMany({{"coins", "410"}, {"name", "pilot"}}));
        rt::Prefs::Close();
        ASSERT_TRUE(fs::exists(dir / "prefs.db.bak"));

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // With automatic checkpoints off, the update stays in the log and the main file keeps 410.
        // That difference lets the cases tell which file a value came from.
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; UPDATE prefs SET value='999' WHERE key='coins'",
                               nullptr, nullptr, nullptr), SQLITE_OK);
        // What a kill leaves: the files as they are while the connection is still open.
        const std::string main = ReadAll(file);
        // Has to be read before the close below: when the last connection closes, SQLite folds the
        // log into the main file and deletes it.
        const std::string wal = ReadAll(dir / "prefs.db-wal");
        sqlite3_close(db);
        // The shared-memory index belongs to the closed connection. SQLite builds a new one from
        // the log that is put back here.
        fs::remove(dir / "prefs.db-shm");
        WriteAll(file, main);
        WriteAll(dir / "prefs.db-wal", wal);
        // A log starts with a 32-byte header, and each frame has a 24-byte header before its page.
        // Anything longer holds page data, so the update really is in the log.
        ASSERT_GT(wal.size(), 32u + 24u);
    }

    // Replaces the store with a database someone else made.
    void Foreign(const char* sql) {
        fs::remove(file);
        // The old log goes too, so it cannot be taken for the new database's. The backup stays, as
        // the source to recover from.
        fs::remove(dir / "prefs.db-wal");
        Sql(file, sql);
    }

    fs::path dir;
    fs::path file;
};

TEST_F(PrefsDamageTest, DamagedStoreGoesOnFromTheLastSaveAndSavesAgain) {
    const fs::path elsewhere = fs::temp_directory_path() / ("zorvik-prefs-target-" + std::to_string(::getpid()));
    struct Case {
        const char* name;
        std::function<void(PrefsDamageTest&)> damage;
        const char* coins;    // what the store holds afterwards
        bool said;            // one line on stderr about it
    };
    // 999 means the log was used, 410 that the store went back to the completed save. In the log
    // cases the main file also holds 410, so the stderr line and the file kept aside are what show
    // that the damage was noticed. Offsets follow the log's layout: the first frame starts at 32,
    // its salt at 32 + 8 = 40, and its page at 32 + 24 = 56, so the page case hits page bytes 100
    // to 107.
    const std::vector<Case> cases{
        {"intact log", [](auto&) {}, "999", false},
        {"log magic", [](auto& t) { Damage(t.dir / "prefs.db-wal", 0, 8); }, "410", true},
        {"log header checksum", [](auto& t) { Damage(t.dir / "prefs.db-wal", 24, 8); }, "410", true},
        {"first frame header", [](auto& t) { Damage(t.dir / "prefs.db-wal", 32, 8); }, "410", true},
        {"first frame salt", [](auto& t) { Damage(t.dir / "prefs.db-wal", 40, 8); }, "410", true},
        {"first frame page", [](auto& t) { Damage(t.dir / "prefs.db-wal", 32 + 24 + 100, 8); }, "410", true},
        {"file magic", [](auto& t) { Damage(t.file, 0, 16); }, "410", true},
        {"schema format bytes 44-47", [](auto& t) { Damage(t.file, 44, 4); }, "410", true},
        {"cut short", [](auto& t) { fs::resize_file(t.file, 100); fs::remove(t.dir / "prefs.db-wal"); }, "410", true},
        {"foreign prefs table",
         [](auto& t) { t.Foreign("CREATE TABLE prefs (a, b, c); INSERT INTO prefs VALUES (1, 2, 3)"); }, "410", true},
        {"a view named prefs",
         [](auto& t) { t.Foreign("CREATE TABLE t (key, value); CREATE VIEW prefs AS SELECT * FROM t"); }, "410", true},
        {"foreign database", [](auto& t) { t.Foreign("CREATE TABLE notes (text); INSERT INTO notes VALUES ('x')"); },
         "410", true},
        {"foreign mark on the same table",
         [](auto& t) {
             // The table could be read as it is, but the mark 1 is not kMark, so its 7 coins must
             // not be taken over.
             t.Foreign("PRAGMA application_id=1; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
                       "WITHOUT ROWID; INSERT INTO prefs VALUES ('coins', '7')");
         },
         "410", true},
        {"a folder in its place",
         [](auto& t) {
             fs::remove(t.file);
             fs::remove(t.dir / "prefs.db-wal");
             fs::create_directory(t.file);
         },
         "410", true},
        {"a symbolic link in its place",
         [&elsewhere](auto& t) {
             fs::remove(t.dir / "prefs.db-wal");
             // The link leads to a whole store that also holds 410, so the value alone would not
             // show that the link was followed. The stderr line and the unchanged target do.
             fs::rename(t.file, elsewhere);
             fs::create_symlink(elsewhere, t.file);
         },
         "410", true},
        {"damaged with no backup",
         [](auto& t) {
             // With nothing to go back to, the store must still open, only empty, and must still
             // save.
             fs::remove(t.dir / "prefs.db.bak");
             Damage(t.file, 0, 16);
         },
         "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once and will run TearDown after the last case, so
        // this order keeps the calls paired and gives each case an empty folder.
        TearDown();
        SetUp();
        // The link's target lies outside the fixture's folder, so TearDown does not remove it.
        fs::remove(elsewhere);
        SaveThenKill();
        c.damage(*this);
        // symlink_status does not follow links, so a link or a folder is not read here. Damaged
        // stores of the game's own pass as well; the comparison further down picks its cases by
        // names starting with "foreign", so renaming a case can switch that check off.
        const bool foreignFile = fs::is_regular_file(fs::symlink_status(file)) && !std::string(c.name).starts_with("intact");
        const std::string before = foreignFile ? ReadAll(file) : "";
        const std::string target = fs::exists(elsewhere) ? ReadAll(elsewhere) : "";

        testing::internal::CaptureStderr();
        EXPECT_TRUE(rt::Prefs::Open(file.string()));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rt::Prefs::GetString("coins"), c.coins);
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), c.said ? 1 : 0) << log;

        // What was there is kept aside as it was: a foreign file is never written into.
        if (c.said) {
            int aside = 0;
            for (const auto& entry : fs::directory_iterator(dir)) {
                const std::string name = entry.path().filename().string();
                // A log or index kept beside the main file carries the same prefix and must not
                // count as a second store.
                if (name.starts_with("prefs.db.damaged-") && name.find("-wal") == std::string::npos &&
                    name.find("-shm") == std::string::npos) {
                    ++aside;
                    if (!before.empty() && std::string(c.name).starts_with("foreign")) {
                        EXPECT_TRUE(ReadAll(entry.path()) == before) << "the foreign file changed";
                    }
                }
            }
            EXPECT_EQ(aside, 1) << log;
        }
        // Filled only in the symbolic link case, the one that puts a file there.
        if (!target.empty()) {
            EXPECT_TRUE(ReadAll(elsewhere) == target) << "the link's target changed";
        }

        // The store that goes on saves.
        EXPECT_TRUE(rt::Prefs::SetMany({{"after", "1"}}));
        rt::Prefs::Close();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(rt::Prefs::Open(file.string()));
        // The damage is dealt with once: the second opening finds an ordinary store and says
        // nothing.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(rt::Prefs::GetString("after"), "1");
        EXPECT_EQ(rt::Prefs::GetString("coins"), c.coins);
        rt::Prefs::Close();
    }
    fs::remove(elsewhere);
}

// A store older than its backup (its newest saves lost, the file itself whole) goes on from the
// backup, in one line.
TEST_F(PrefsDamageTest, StoreBehindItsBackupGoesOnFromTheBackup) {
    ASSERT_TRUE(rt::Prefs::Open(file.string()));
    ASSERT_TRUE(rt::Prefs::SetMany({{"coins", "1"}}));
    rt::Prefs::Close();
    // Taken after Close, when the log has been folded in, so this one file is a complete store
    // with coins at 1.
    const std::string older = ReadAll(file);
    ASSERT_TRUE(rt::Prefs::Open(file.string()));
    ASSERT_TRUE(rt::Prefs::SetMany({{"coins", "2"}}));
    ASSERT_TRUE(rt::Prefs::SetMany({{"coins", "3"}}));
    rt::Prefs::Close();
    // No byte of this file is broken; only the backup, which already holds 3, shows that saves
    // were lost.
    WriteAll(file, older);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(rt::Prefs::Open(file.string()));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("it lost saves its backup holds"), std::string::npos) << log;
    EXPECT_EQ(rt::Prefs::GetString("coins"), "3");
}

TEST_F(PrefsDamageTest, ClosingFoldsTheLogIntoTheMainFile) {
    ASSERT_TRUE(rt::Prefs::Open(file.string()));
    ASSERT_TRUE(rt::Prefs::SetMany({{"coins", "410"}}));
    // A completed save is in the main file already, not only in the log.
    EXPECT_EQ(fs::file_size(dir / "prefs.db-wal"), 0u);
    // Set outside SetMany and followed only by Close, yet it must reach both the main file and the
    // backup, which is read at the end.
    rt::Prefs::SetString("loose", "1");
    rt::Prefs::Close();
    EXPECT_FALSE(fs::exists(dir / "prefs.db-wal"));
    // Marked as the program's.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* mark = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &mark, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(mark), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(mark, 0), kMark);
    sqlite3_finalize(mark);
    sqlite3_close(db);
    // The backup is a whole store of its own.
    fs::remove(file);
    // The main file is gone and the backup takes its name, so both values below can only come from
    // the backup.
    fs::rename(dir / "prefs.db.bak", file);
    ASSERT_TRUE(rt::Prefs::Open(file.string()));
    EXPECT_EQ(rt::Prefs::GetString("coins"), "410");
    EXPECT_EQ(rt::Prefs::GetString("loose"), "1");
}

// The backup is replaced whole: a symbolic link in its place is replaced, not followed, and a
// log left beside the old backup (a copy killed midway) is not read into the new one.
TEST_F(PrefsDamageTest, BackupIsReplacedNeverThroughALinkOrAnOldLog) {
    ASSERT_TRUE(rt::Prefs::Open(file.string()));
    ASSERT_TRUE(rt::Prefs::SetMany({{"coins", "410"}}));
    rt::Prefs::Close();
    // A log of the same database, holding a change that never became a save of the game's.
    const fs::path other = dir / "other.db";
    // The change is made on a copy, so its log ends up beside other.db and the real store is
    // untouched.
    fs::copy_file(file, other);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; UPDATE prefs SET value='old log' WHERE key='coins'",
                           nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string oldLog = ReadAll(dir / "other.db-wal");
    sqlite3_close(db);
    ASSERT_GT(oldLog.size(), 32u + 24u);
    const fs::path elsewhere = dir / "elsewhere";
    WriteAll(elsewhere, "not the game's");
    fs::remove(dir / "prefs.db.bak");
    fs::create_symlink(elsewhere, dir / "prefs.db.bak");

    ASSERT_TRUE(rt::Prefs::Open(file.string()));
    // This log comes from a copy of the same database, so reading it into the backup would turn
    // coins into "old log" instead of 7.
    WriteAll(dir / "prefs.db.bak-wal", oldLog);
    ASSERT_TRUE(rt::Prefs::SetMany({{"coins", "7"}}));
    EXPECT_EQ(ReadAll(elsewhere), "not the game's");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "prefs.db.bak")));
    rt::Prefs::Close();
    ASSERT_EQ(sqlite3_open_v2((dir / "prefs.db.bak").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* coins = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key='coins'", -1, &coins, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(coins), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(coins, 0)), "7");
    sqlite3_finalize(coins);
    sqlite3_close(db);
}

TEST_F(PrefsDamageTest, ReadOnlyStoreIsLoadedAndLeftAlone) {
    ASSERT_TRUE(rt::Prefs::Open(file.string()));
    ASSERT_TRUE(rt::Prefs::SetMany({{"coins", "410"}}));
    rt::Prefs::Close();
    ::chmod(file.c_str(), 0400);
    const std::string before = ReadAll(file);

    testing::internal::CaptureStderr();
    // Opening still succeeds and the values can be read; only saving is refused.
    EXPECT_TRUE(rt::Prefs::Open(file.string()));
    EXPECT_EQ(rt::Prefs::GetString("coins"), "410");
    EXPECT_FALSE(rt::Prefs::SetMany({{"coins", "0"}}));
    rt::Prefs::Close();
    const std::string log = testing::internal::GetCapturedStderr();
    // The capture covers the opening, the refused save and the close, so all three together may
    // print just one line.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("read-only"), std::string::npos) << log;
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // st_mode also holds the file type; the mask leaves the permission bits, which must still be
    // those set above.
    EXPECT_EQ(info.st_mode & 0777, 0400u);
    EXPECT_TRUE(ReadAll(file) == before) << "the read-only store changed";
    ::chmod(file.c_str(), 0600);
}

TEST(WalDamageTest, ShortOrEmptyLogsLoseNothing) {
    const uint8_t bytes[40] = {0x37, 0x7f, 0x06, 0x82};
    // Lengths 0 and 31 fall short of the 32-byte log header. The full 40 bytes leave 8 after it,
    // less than a 24-byte frame header, so there is no frame to lose.
    EXPECT_EQ(rt::WalDamage(bytes, 0, 4096), "");
    EXPECT_EQ(rt::WalDamage(bytes, 31, 4096), "");
    // A header and no whole frame: nothing was committed through it.
    EXPECT_EQ(rt::WalDamage(bytes, sizeof bytes, 4096), "");
}

} // namespace
