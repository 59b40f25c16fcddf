#include "runtime/io/Prefs.h"

#include "runtime/core/ProcessReset.h"
#include "runtime/io/DataFolder.h"
#include "runtime/io/Settings.h"
#include "runtime/io/WalCheck.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <SDL_log.h>

namespace rt {

namespace {

struct Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* keys = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
};

struct Store {
    sqlite3* db = nullptr;
    Statements st;
    std::string file;
    int depth = 0;          // nesting of Begin()
    bool failed = false;    // a write inside the open transaction failed
    bool readOnly = false;  // the player's file is read-only: loaded, never written
    bool unsaved = false;   // written since the last backup
    bool changed = false;   // the open transaction changed a value
    long long saves = 0;    // completed saves, kept in the file's user_version (the backup has its own)
    // The store closes at exit too, so the log is folded into the main file.
    ~Store();
};

Store& S() {
    static Store store;
    return store;
}

// Prefs survive an in-process restart only on disk: the next use reopens the file.
const StaticReset resetPrefs{[] { Prefs::Close(); }};

// The program's mark on its stores (SQLite's application id): a database with another one is never
// written into. Set once at launch; 0 leaves stores unmarked.
int32_t& Mark() {
    static int32_t mark = 0;
    return mark;
}

bool throwaway = false;   // kept across restarts: the folder stays the same

constexpr const char* kSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";

void Finalize(Statements& st) {
    for (sqlite3_stmt* s : {st.get, st.has, st.set, st.remove, st.keys, st.begin, st.commit, st.rollback}) {
        sqlite3_finalize(s);
    }
    st = Statements{};
}

void Report(const char* what, sqlite3* db) {
    SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "prefs: %s: %s", what, db != nullptr ? sqlite3_errmsg(db) : "out of memory");
}

bool Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
}

// The one text a one-row query gives ("" on any failure or no row).
std::string QueryText(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        text = p != nullptr ? p : "";
    }
    sqlite3_finalize(st);
    return text;
}

std::string SqliteWhy(sqlite3* db) {
    return db != nullptr ? sqlite3_errmsg(db) : "out of memory";
}

// The page size a database file's header gives (0 when it has none).
uint32_t HeaderPageSize(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    uint8_t header[18] = {};
    const bool whole = ::read(fd, header, sizeof header) == static_cast<ssize_t>(sizeof header);
    ::close(fd);
    if (!whole) {
        return 0;
    }
    const uint32_t size = (uint32_t{header[16]} << 8) | header[17];
    return size == 1 ? 65536 : size;
}

// Why the file, its log or its shared-memory file cannot be this game's store before SQLite sees
// it ("" when they can); creates the file user-only when it is missing.
std::string CheckFiles(const std::string& file, bool& readOnly) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        const int fd = DataFolder::OpenOwned(file, O_RDWR | O_CREAT | O_EXCL);
        if (fd < 0) {
            return std::strerror(errno);
        }
        ::close(fd);
    } else if (S_ISLNK(info.st_mode)) {
        return "it is a symbolic link";
    } else if (!S_ISREG(info.st_mode)) {
        return "it is not a file";
    } else if ((info.st_mode & S_IWUSR) == 0 || ::access(file.c_str(), W_OK) != 0) {
        readOnly = true;   // the player's choice (or the system's): loaded, left as it is
    } else {
        const int fd = DataFolder::OpenOwned(file, O_RDONLY);   // narrows a file open to others
        if (fd < 0) {
            return std::strerror(errno);
        }
        ::close(fd);
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (::lstat((file + suffix).c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            return std::string("its ") + suffix + " file is not a plain file";
        }
    }
    return WalFileDamage(file + "-wal", HeaderPageSize(file));
}

// Whether an open database is this game's store, and whether it is still empty; "" or why not.
// Reads only: a foreign database must come out of this untouched.
std::string CheckOwner(sqlite3* db, bool& empty) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_schema", -1, &st, nullptr) != SQLITE_OK) {
        return SqliteWhy(db);
    }
    int rows = 0;
    bool ours = true;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++rows;
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        ours = ours && type != nullptr && name != nullptr && sql != nullptr && std::strcmp(type, "table") == 0 &&
               std::strcmp(name, "prefs") == 0 && std::strcmp(sql, kSchema) == 0;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        return SqliteWhy(db);
    }
    const std::string id = QueryText(db, "PRAGMA application_id");
    if (id.empty()) {
        return SqliteWhy(db);
    }
    const long long appId = std::atoll(id.c_str());
    empty = rows == 0 && appId == 0;
    if (empty) {
        return {};
    }
    // Stores made before the mark have the table and no mark.
    if ((appId != 0 && appId != Mark()) || (appId == 0 && (rows != 1 || !ours))) {
        return "it is another program's database";
    }
    if (rows != 1 || !ours) {
        return "its table is not the game's";
    }
    return {};
}

// Opens, configures and checks one database; null on any failure, with the reason in `why`.
sqlite3* OpenDatabase(const std::string& file, Statements& st, bool& readOnly, std::string& why) {
    readOnly = false;
    if (file != ":memory:") {
        why = CheckFiles(file, readOnly);
        if (!why.empty()) {
            return nullptr;
        }
    }
    sqlite3* db = nullptr;
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        why = SqliteWhy(db);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, 2000);
    bool empty = false;
    why = CheckOwner(db, empty);
    if (why.empty() && readOnly && empty) {
        why = "it is read-only and empty";
    }
    if (why.empty() && !readOnly) {
        // FULL, not NORMAL: under NORMAL the log is synced only at checkpoints, so a power loss could
        // take back every save since the last one, not just the newest. FULL syncs once a save.
        // A throwaway store is not synced at all. The journal mode cannot change inside a
        // transaction; the rest of the set-up is one, written only to a new or unmarked store, so
        // opening a store that has it writes nothing (and waits for no disk).
        const std::string setup = "BEGIN IMMEDIATE; " + std::string(empty ? kSchema : "SELECT 1") +
                                  "; PRAGMA application_id=" + std::to_string(Mark()) + "; COMMIT";
        // A new store has nothing to lose, so it is set up without waiting for the disk: a kill
        // midway leaves a damaged empty store that the next start sets aside, and the log is
        // written in order, so the first save's sync makes the set-up lasting too.
        const bool setUp = !empty && QueryText(db, "PRAGMA application_id") == std::to_string(Mark());
        const bool configured =
            Exec(db, throwaway || empty ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=FULL") &&
            (QueryText(db, "PRAGMA journal_mode=WAL") == "wal" || file == ":memory:") &&
            (setUp || Exec(db, setup.c_str())) && (throwaway || !empty || Exec(db, "PRAGMA synchronous=FULL"));
        if (!configured) {
            why = SqliteWhy(db);
            if (sqlite3_get_autocommit(db) == 0) {
                Exec(db, "ROLLBACK");
            }
        }
    }
    if (why.empty() && QueryText(db, "PRAGMA quick_check") != "ok") {
        why = "its pages are damaged";
    }
    const bool prepared =
        why.empty() && Prepare(db, "SELECT value FROM prefs WHERE key = ?1", &st.get) &&
        Prepare(db, "SELECT 1 FROM prefs WHERE key = ?1", &st.has) &&
        Prepare(db, "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value", &st.set) &&
        Prepare(db, "DELETE FROM prefs WHERE key = ?1", &st.remove) &&
        Prepare(db, "SELECT key FROM prefs ORDER BY key", &st.keys) &&
        Prepare(db, "BEGIN IMMEDIATE", &st.begin) && Prepare(db, "COMMIT", &st.commit) &&
        Prepare(db, "ROLLBACK", &st.rollback);
    if (!prepared) {
        if (why.empty()) {
            why = SqliteWhy(db);
        }
        Finalize(st);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

std::string BackupFile(const std::string& file) {
    return file + ".bak";
}

// Copies the whole of `from` into the database file `to` (made user-only), in one transaction of
// the destination: a kill midway leaves `to` as it was.
bool CopyDatabase(sqlite3* from, const std::string& to) {
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (!S_ISLNK(info.st_mode) || ::unlink(to.c_str()) != 0) {
            return false;   // a symbolic link is removed (never followed); anything else is left
        }
    }
    const int fd = DataFolder::OpenOwned(to, O_RDWR | O_CREAT);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(to.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                              nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(db, 2000);
        if (throwaway) {
            Exec(db, "PRAGMA synchronous=OFF");
        }
        sqlite3_backup* copy = sqlite3_backup_init(db, "main", from, "main");
        ok = copy != nullptr && sqlite3_backup_step(copy, -1) == SQLITE_DONE;
        ok = sqlite3_backup_finish(copy) == SQLITE_OK && ok;
    }
    sqlite3_close(db);
    return ok;
}

// The last good save beside the store, restored into a fresh `file`; false when there is none
// that is whole and this game's.
bool RestoreBackup(const std::string& file) {
    const std::string backup = BackupFile(file);
    struct stat info {};
    if (::lstat(backup.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        !WalFileDamage(backup + "-wal", HeaderPageSize(backup)).empty()) {
        return false;
    }
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(backup.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                              nullptr) == SQLITE_OK;
    bool empty = true;
    ok = ok && CheckOwner(db, empty).empty() && !empty && QueryText(db, "PRAGMA quick_check") == "ok" &&
         CopyDatabase(db, file);
    sqlite3_close(db);
    return ok;
}

long long SaveCount(sqlite3* db) {
    return std::atoll(QueryText(db, "PRAGMA user_version").c_str());
}

// The save count of the backup beside `file` (-1 when there is none to read).
long long BackupSaveCount(const std::string& file) {
    const std::string backup = BackupFile(file);
    struct stat info {};
    if (::lstat(backup.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    if (::lstat((backup + "-wal").c_str(), &info) != 0) {
        // No log beside it: the count is the header's user_version (big-endian at byte 60), read
        // without SQLite making and removing a log and an index for the look.
        unsigned char header[64];
        const int in = ::open(backup.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        const ssize_t got = in >= 0 ? ::pread(in, header, sizeof header, 0) : -1;
        if (in >= 0) ::close(in);
        if (got != static_cast<ssize_t>(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0) {
            return -1;
        }
        const uint32_t bits = uint32_t{header[60]} << 24 | uint32_t{header[61]} << 16 | uint32_t{header[62]} << 8 | header[63];
        return static_cast<int32_t>(bits);
    }
    sqlite3* db = nullptr;
    long long count = -1;
    if (sqlite3_open_v2(backup.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                        nullptr) == SQLITE_OK) {
        const std::string text = QueryText(db, "PRAGMA user_version");
        count = text.empty() ? -1 : std::atoll(text.c_str());
    }
    sqlite3_close(db);
    return count;
}

// Moves the store's files aside as "<file>.damaged-<unix seconds>[-n]"; returns the new name.
std::string MoveAside(const std::string& file) {
    std::string aside = file + ".damaged-" + std::to_string(std::time(nullptr));
    struct stat info {};
    for (int n = 2; ::lstat(aside.c_str(), &info) == 0; ++n) {
        aside = file + ".damaged-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(n);
    }
    std::rename(file.c_str(), aside.c_str());
    std::rename((file + "-wal").c_str(), (aside + "-wal").c_str());
    std::rename((file + "-shm").c_str(), (aside + "-shm").c_str());
    return aside;
}

// Writes the bytes of `from` to `to` as a whole: into "<to>.tmp" (user-only, synced), then
// renamed over `to`, so a kill midway leaves `to` as it was. Two syncs, where a copy through
// SQLite syncs the copy's own log, its main file and their folder. A symbolic link or file in the
// way is replaced, never followed; anything else (a folder) is left and false returned.
bool CopyFileWhole(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) {
        return false;
    }
    std::string bytes;
    char buffer[16384];
    ssize_t got = 0;
    while ((got = ::read(in, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(in);
    const std::string temporary = to + ".tmp";
    ::unlink(temporary.c_str());
    const int out = got == 0 ? DataFolder::OpenOwned(temporary, O_WRONLY | O_CREAT | O_TRUNC) : -1;
    if (out < 0) {
        return false;
    }
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(out, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<size_t>(n);
    }
    const bool whole = written == bytes.size() && (throwaway || ::fdatasync(out) == 0);
    ::close(out);
    // A log left beside the old copy would be read into the new one.
    ::unlink((to + "-wal").c_str());
    ::unlink((to + "-shm").c_str());
    if (whole && throwaway) {
        // Renaming over a file makes ext4 write the new one out before returning (~4 ms a save);
        // a throwaway backup is never read again, so it goes first and the rename only names.
        ::unlink(to.c_str());
    }
    if (!whole || ::rename(temporary.c_str(), to.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    if (!throwaway) {
        const size_t slash = to.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : to.substr(0, slash);
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);   // the rename itself
            ::close(dir);
        }
    }
    return true;
}

// After a save: the log folded into the main file, then the backup brought up to date: a copy of
// the main file once the whole log is in it, else SQLite's copy of the database.
void AfterSave(Store& s) {
    if (s.readOnly || s.file == ":memory:" || !s.unsaved) {
        return;
    }
    int logFrames = -1;
    int foldedFrames = -1;
    const bool folded = sqlite3_wal_checkpoint_v2(s.db, "main", SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &foldedFrames) ==
                            SQLITE_OK &&
                        logFrames == foldedFrames;
    if ((folded && CopyFileWhole(s.file, BackupFile(s.file))) || CopyDatabase(s.db, BackupFile(s.file))) {
        s.unsaved = false;
    } else {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "prefs: cannot write the backup %s", BackupFile(s.file).c_str());
    }
}

bool EnsureOpen() {
    if (S().db == nullptr) {
        Prefs::Open(Prefs::DefaultFile());
    }
    return S().db != nullptr;
}

// Runs a statement that returns no rows, then resets it for its next use.
bool StepDone(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
}

void BindText(sqlite3_stmt* st, int index, const std::string& text) {
    sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Whether the open store has `key` (holding exactly `value`, when given).
bool Holds(const std::string& key, const std::string* value) {
    sqlite3_stmt* st = S().st.get;
    BindText(st, 1, key);
    bool holds = sqlite3_step(st) == SQLITE_ROW;
    if (holds && value != nullptr) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(st, 0));
        const auto bytes = static_cast<size_t>(sqlite3_column_bytes(st, 0));
        holds = bytes == value->size() && (bytes == 0 || std::memcmp(text, value->data(), bytes) == 0);
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return holds;
}

} // namespace

std::string Prefs::DefaultFile() {
    return Paths::DataDir() + "/prefs.db";
}

void Prefs::SetMark(int32_t applicationId) {
    Mark() = applicationId;
}

bool Prefs::Open(const std::string& file) {
    Close();
    Store& s = S();
    std::string why;
    s.db = OpenDatabase(file, s.st, s.readOnly, why);
    if (s.db != nullptr && !s.readOnly && SaveCount(s.db) < BackupSaveCount(file)) {
        // Saves the backup holds never reached the store: its log lost them.
        why = "it lost saves its backup holds";
        Finalize(s.st);
        sqlite3_close(s.db);
        s.db = nullptr;
    }
    if (s.db == nullptr && !s.readOnly) {
        // Keep what was there for inspection and go on from the last good save, or from nothing.
        const std::string aside = MoveAside(file);
        const bool restored = RestoreBackup(file);
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "prefs: %s cannot be used (%s); kept as %s and %s", file.c_str(), why.c_str(),
                     aside.c_str(),
                     restored ? ("restored the last save from " + BackupFile(file)).c_str() : "started a new store");
        s.db = OpenDatabase(file, s.st, s.readOnly, why);
    }
    if (s.db == nullptr) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "prefs: cannot use %s (%s); keeping preferences in memory, nothing will be saved "
                             "this run", file.c_str(), why.c_str());
        bool memoryReadOnly = false;
        s.db = OpenDatabase(":memory:", s.st, memoryReadOnly, why);
        s.file = ":memory:";
        s.readOnly = false;
        return false;
    }
    s.saves = SaveCount(s.db);
    if (s.readOnly) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "prefs: %s is read-only; progress is loaded but not saved this run", file.c_str());
    }
    s.file = file;
    return true;
}

namespace {

void CloseStore(Store& s) {
    if (s.db == nullptr) {
        return;
    }
    if (s.depth > 0) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "prefs: closing inside a transaction; its changes are dropped");
        StepDone(s.st.rollback);
        s.depth = 0;
    }
    AfterSave(s);
    Finalize(s.st);
    sqlite3_close(s.db);
    s.db = nullptr;
    s.file.clear();
    s.failed = false;
    s.readOnly = false;
    s.unsaved = false;
    s.saves = 0;
}

Store::~Store() {
    CloseStore(*this);
}

} // namespace

void Prefs::SetThrowaway(bool value) {
    throwaway = value;
}

void Prefs::Close() {
    CloseStore(S());
}

bool Prefs::IsOpen() {
    return S().db != nullptr;
}

const std::string& Prefs::File() {
    return S().file;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    if (!EnsureOpen()) {
        return fallback;
    }
    sqlite3_stmt* st = S().st.get;
    BindText(st, 1, key);
    std::string value = fallback;
    if (sqlite3_step(st) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        value.assign(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return value;
}

bool Prefs::HasKey(const std::string& key) {
    if (!EnsureOpen()) {
        return false;
    }
    sqlite3_stmt* st = S().st.has;
    BindText(st, 1, key);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return found;
}

bool Prefs::SetString(const std::string& key, const std::string& value) {
    if (!EnsureOpen()) {
        return false;
    }
    if (S().readOnly) {
        return false;   // said once at open
    }
    if (Holds(key, &value)) {
        return true;   // nothing to write: a save of what is stored is no save
    }
    sqlite3_stmt* st = S().st.set;
    BindText(st, 1, key);
    BindText(st, 2, value);
    if (!StepDone(st)) {
        Report(("cannot write " + key).c_str(), S().db);
        S().failed = S().depth > 0;
        return false;
    }
    S().unsaved = true;
    S().changed = true;
    return true;
}

bool Prefs::DeleteKey(const std::string& key) {
    if (!EnsureOpen()) {
        return false;
    }
    if (S().readOnly) {
        return false;
    }
    if (!Holds(key, nullptr)) {
        return true;
    }
    sqlite3_stmt* st = S().st.remove;
    BindText(st, 1, key);
    if (!StepDone(st)) {
        Report(("cannot delete " + key).c_str(), S().db);
        S().failed = S().depth > 0;
        return false;
    }
    S().unsaved = true;
    S().changed = true;
    return true;
}

std::vector<std::string> Prefs::Keys() {
    std::vector<std::string> keys;
    if (!EnsureOpen()) {
        return keys;
    }
    sqlite3_stmt* st = S().st.keys;
    while (sqlite3_step(st) == SQLITE_ROW) {
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                          static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    }
    sqlite3_reset(st);
    return keys;
}

bool Prefs::Begin() {
    if (!EnsureOpen()) {
        return false;
    }
    Store& s = S();
    if (s.depth == 0 && !s.readOnly) {
        if (!StepDone(s.st.begin)) {
            Report("cannot begin a transaction", s.db);
            return false;
        }
        s.failed = false;
        s.changed = false;
    }
    ++s.depth;
    return true;
}

bool Prefs::Commit() {
    Store& s = S();
    if (s.db == nullptr || s.depth == 0) {
        return false;
    }
    if (--s.depth > 0) {
        return true;
    }
    if (s.readOnly) {
        return false;
    }
    if (s.failed) {
        // Half a set of values must never reach the file.
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "prefs: a write failed; the whole transaction is dropped");
        StepDone(s.st.rollback);
        s.failed = false;
        return false;
    }
    if (!s.changed) {
        // Nothing changed: the store and its backup already hold this save, and ending the empty
        // transaction writes nothing.
        StepDone(s.st.commit);
        return true;
    }
    // The count of saves goes into the same transaction: a store behind its backup lost some.
    if (!Exec(s.db, ("PRAGMA user_version=" + std::to_string(s.saves + 1)).c_str()) || !StepDone(s.st.commit)) {
        Report("cannot commit", s.db);
        StepDone(s.st.rollback);
        return false;
    }
    ++s.saves;
    // A throwaway store's backup is never read while the run lasts: it is written once, when the
    // store closes (a restart too), not after every save.
    if (!throwaway) {
        AfterSave(s);
    }
    return true;
}

void Prefs::Rollback() {
    Store& s = S();
    if (s.db == nullptr || s.depth == 0) {
        return;
    }
    if (!s.readOnly) {
        StepDone(s.st.rollback);
    }
    s.depth = 0;
    s.failed = false;
}

bool Prefs::InTransaction() {
    return S().depth > 0;
}

bool Prefs::SetMany(const std::vector<std::pair<std::string, std::string>>& values) {
    if (!Begin()) {
        return false;
    }
    for (const auto& [key, value] : values) {
        SetString(key, value);
    }
    return Commit();
}

} // namespace rt
