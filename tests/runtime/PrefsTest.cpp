/*
 * Exercises the key-value store behind rt::Prefs against real files in a temporary folder. The
 * store is reached through static calls, so the tests share one process-wide instance, and the
 * fixture gives each test an empty folder and closes the store afterwards. Tests mostly open,
 * write, close and open again, because a read after reopening shows what reached the disk rather
 * than what was still in memory. Some also look directly at the store file, its ".bak" copy and
 * its "-wal" log.
 */
#include "runtime/io/Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() / ("zorvik-prefs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = (dir / "prefs.db").string();
    }
    void TearDown() override {
        // Close comes before the folder is deleted, so the store isn't left open on removed files
        // or carried into the next test.
        rt::Prefs::Close();
        std::filesystem::remove_all(dir);
    }

    // Shares its name with a test below. TEST_F puts the test body in a class derived from this
    // one, so the call there reaches this method. A failed ASSERT inside it returns from the
    // helper only.
    void KeepsStringsAcrossReopen();

    std::filesystem::path dir;
    std::string file;
};

// A throwaway store (never synced) keeps its saves and its backup all the same.
TEST_F(PrefsTest, KeepsStringsAcrossReopen) {
    for (const bool throwaway : {false, true}) {
        SCOPED_TRACE(throwaway ? "throwaway" : "kept");
        // The framework has already run SetUp once; repeating the pair gives each pass an empty
        // folder. Otherwise the second pass would start with the first one's keys.
        TearDown();
        SetUp();
        rt::Prefs::SetThrowaway(throwaway);
        KeepsStringsAcrossReopen();
        EXPECT_TRUE(std::filesystem::exists(file + ".bak"));
        // Once closed, the backup holds the last of several saves (a throwaway store writes it
        // only then).
        for (const char* value : {"1", "2", "3"}) {
            EXPECT_TRUE(rt::Prefs::SetMany({{"last", value}}));   // one save each
        }
        rt::Prefs::Close();
        std::filesystem::copy_file(file + ".bak", file, std::filesystem::copy_options::overwrite_existing);
        // With the log gone as well, "3" has to come from the restored backup and not from newer
        // writes kept beside the store.
        std::filesystem::remove(file + "-wal");
        ASSERT_TRUE(rt::Prefs::Open(file));
        EXPECT_EQ(rt::Prefs::GetString("last"), "3");
        // Neither SetUp nor TearDown sets this flag, so it is put back for the tests that follow.
        rt::Prefs::SetThrowaway(false);
    }
}

void PrefsTest::KeepsStringsAcrossReopen() {
    ASSERT_TRUE(rt::Prefs::Open(file));
    EXPECT_EQ(rt::Prefs::GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(rt::Prefs::HasKey("missing"));

    // Quotes and SQL in keys and values are data, nothing else.
    const std::string awkwardKey = "it's'; DROP TABLE prefs; --";
    // The zero byte is appended separately because a plain literal would end there. The value is
    // 10 + 1 + 4 = 15 bytes, and all must survive.
    const std::string text = std::string("{\"a\":\"\xC3\xA9\"}") + std::string(1, '\0') + "tail";
    EXPECT_TRUE(rt::Prefs::SetString(awkwardKey, text));
    EXPECT_TRUE(rt::Prefs::SetString("empty", ""));
    EXPECT_TRUE(rt::Prefs::SetString("gone", "x"));
    EXPECT_TRUE(rt::Prefs::SetString("gone", "y"));
    EXPECT_TRUE(rt::Prefs::DeleteKey("gone"));
    rt::Prefs::Close();

    ASSERT_TRUE(rt::Prefs::Open(file));
    EXPECT_EQ(rt::Prefs::GetString(awkwardKey), text);
    EXPECT_TRUE(rt::Prefs::HasKey("empty"));
    // A stored empty string counts as present, so the fallback is not used.
    EXPECT_EQ(rt::Prefs::GetString("empty", "fallback"), "");
    EXPECT_FALSE(rt::Prefs::HasKey("gone"));
    // The comparison includes order: "empty" sorts before the key starting with "it's".
    EXPECT_EQ(rt::Prefs::Keys(), (std::vector<std::string>{"empty", awkwardKey}));
}

// Opening a store and saving what it already holds touches neither the store nor its backup (no
// write, so no wait for the disk); a real change still saves.
TEST_F(PrefsTest, SavingWhatIsStoredWritesNothing) {
    // A file that can't be opened reads as an empty string, hence the check below that the backup
    // isn't empty.
    auto read = [](const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_TRUE(rt::Prefs::Open(file));
    // The explicit length 3 keeps the bytes after the embedded zero.
    ASSERT_TRUE(rt::Prefs::SetMany({{"a", "1"}, {"b", std::string("x\0y", 3)}}));
    rt::Prefs::Close();
    const std::string store = read(file);
    const std::string backup = read(file + ".bak");
    ASSERT_FALSE(backup.empty());

    ASSERT_TRUE(rt::Prefs::Open(file));
    EXPECT_TRUE(rt::Prefs::SetMany({{"a", "1"}, {"b", std::string("x\0y", 3)}}));
    EXPECT_TRUE(rt::Prefs::SetString("a", "1"));
    EXPECT_TRUE(rt::Prefs::DeleteKey("never there"));
    // Checked while the store is still open, since closing may fold the log away. file_size throws
    // if the log doesn't exist.
    EXPECT_EQ(std::filesystem::file_size(file + "-wal"), 0u);
    rt::Prefs::Close();
    EXPECT_TRUE(read(file) == store);
    EXPECT_TRUE(read(file + ".bak") == backup);

    // A value that differs only past an embedded zero is a change.
    ASSERT_TRUE(rt::Prefs::Open(file));
    EXPECT_TRUE(rt::Prefs::SetMany({{"a", "1"}, {"b", std::string("x\0z", 3)}}));
    rt::Prefs::Close();
    EXPECT_FALSE(read(file + ".bak") == backup);
    ASSERT_TRUE(rt::Prefs::Open(file));
    EXPECT_EQ(rt::Prefs::GetString("b"), std::string("x\0z", 3));
}

TEST_F(PrefsTest, FilesAreReadableByTheUserOnly) {
    ASSERT_TRUE(rt::Prefs::Open(file));
    rt::Prefs::SetString("k", "v");
    for (const std::string& name : {file, file + "-wal"}) {
        // The mask drops the file type bits, leaving 0600: read and write for the owner, nothing
        // for others.
        struct stat info {};
        ASSERT_EQ(::stat(name.c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
}

TEST_F(PrefsTest, TransactionIsAllOrNothing) {
    ASSERT_TRUE(rt::Prefs::Open(file));
    rt::Prefs::SetString("a", "1");

    // Dropped: nothing of it stays, in memory or on disk.
    ASSERT_TRUE(rt::Prefs::Begin());
    rt::Prefs::SetString("a", "2");
    rt::Prefs::SetString("b", "2");
    rt::Prefs::Rollback();
    EXPECT_EQ(rt::Prefs::GetString("a"), "1");
    EXPECT_FALSE(rt::Prefs::HasKey("b"));

    // Nested: only the outermost commit writes; closing before it drops the lot.
    ASSERT_TRUE(rt::Prefs::Begin());
    ASSERT_TRUE(rt::Prefs::Begin());
    rt::Prefs::SetString("a", "3");
    // The inner commit succeeds but only steps back one level, from two to one. Close then
    // discards the outer transaction, so "a" reads "1" after reopening, not "3".
    EXPECT_TRUE(rt::Prefs::Commit());
    EXPECT_TRUE(rt::Prefs::InTransaction());
    rt::Prefs::Close();
    ASSERT_TRUE(rt::Prefs::Open(file));
    EXPECT_EQ(rt::Prefs::GetString("a"), "1");

    EXPECT_TRUE(rt::Prefs::SetMany({{"a", "4"}, {"b", "4"}}));
    rt::Prefs::Close();
    ASSERT_TRUE(rt::Prefs::Open(file));
    EXPECT_EQ(rt::Prefs::GetString("a"), "4");
    EXPECT_EQ(rt::Prefs::GetString("b"), "4");
}

TEST_F(PrefsTest, DamagedFileIsKeptAsideAndANewStoreStarts) {
    {
        std::ofstream out(file, std::ios::binary);
        // The sentence plus 4096 filler bytes makes the file longer than 4096, which the size
        // check below uses to tell that the old content was kept.
        out << "this is not a database, just some bytes that were here before. " << std::string(4096, 'x');
    }
    testing::internal::CaptureStderr();
    EXPECT_TRUE(rt::Prefs::Open(file));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("damaged"), std::string::npos) << log;

    EXPECT_TRUE(rt::Prefs::SetString("k", "v"));
    EXPECT_EQ(rt::Prefs::GetString("k"), "v");
    int keptAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().starts_with("prefs.db.damaged-")) {
            ++keptAside;
            EXPECT_GT(std::filesystem::file_size(entry.path()), 4096u);
        }
    }
    EXPECT_EQ(keptAside, 1);
}

TEST_F(PrefsTest, UnwritableFolderFallsBackToMemory) {
    testing::internal::CaptureStderr();
    // The parent folders don't exist. Open reports false, yet the store is open and usable, so
    // false means that nothing is being kept on disk.
    EXPECT_FALSE(rt::Prefs::Open((dir / "no" / "such" / "folder" / "prefs.db").string()));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(rt::Prefs::IsOpen());
    EXPECT_TRUE(rt::Prefs::SetString("k", "v"));
    EXPECT_EQ(rt::Prefs::GetString("k"), "v");
}

} // namespace
