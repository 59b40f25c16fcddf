#include "io/Prefs.h"

#include "core/ProcessReset.h"
#include "io/Settings.h"

#include <sqlite3.h>

#include <cstdio>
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
};

Store& S() {
    static Store store;
    return store;
}

// Prefs survive an in-process restart only on disk: the next use reopens the file.
const StaticReset resetPrefs{[] { Prefs::Close(); }};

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

// Creates the file user-only before SQLite sees it; SQLite gives its -wal and -shm files the
// database file's mode.
void MakePrivateFile(const std::string& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    }
    ::chmod(file.c_str(), 0600);
}

// Opens, configures and checks one database; null on any failure (the reason left in `error`).
sqlite3* OpenDatabase(const std::string& file, Statements& st, int& error) {
    sqlite3* db = nullptr;
    error = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr);
    if (error != SQLITE_OK) {
        Report(("cannot open " + file).c_str(), db);
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, 2000);
    // FULL, not NORMAL: under NORMAL the log is synced only at checkpoints, so a power loss could
    // take back every save since the last one, not just the newest. FULL syncs once a save.
    // The journal mode cannot change inside a transaction; the rest of the set-up is one.
    const bool configured = Exec(db, "PRAGMA journal_mode=WAL") && Exec(db, "PRAGMA synchronous=FULL") &&
                            Exec(db, "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY "
                                     "NOT NULL, value TEXT NOT NULL) WITHOUT ROWID; COMMIT");
    const int setupError = sqlite3_errcode(db);
    if (!configured && sqlite3_get_autocommit(db) == 0) {
        Exec(db, "ROLLBACK");
    }
    bool healthy = configured;
    if (healthy) {
        sqlite3_stmt* check = nullptr;
        healthy = Prepare(db, "PRAGMA quick_check", &check) && sqlite3_step(check) == SQLITE_ROW &&
                  std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
        sqlite3_finalize(check);
    }
    healthy = healthy && Prepare(db, "SELECT value FROM prefs WHERE key = ?1", &st.get) &&
              Prepare(db, "SELECT 1 FROM prefs WHERE key = ?1", &st.has) &&
              Prepare(db, "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value", &st.set) &&
              Prepare(db, "DELETE FROM prefs WHERE key = ?1", &st.remove) &&
              Prepare(db, "SELECT key FROM prefs ORDER BY key", &st.keys) &&
              Prepare(db, "BEGIN IMMEDIATE", &st.begin) && Prepare(db, "COMMIT", &st.commit) &&
              Prepare(db, "ROLLBACK", &st.rollback);
    if (!healthy) {
        error = configured ? sqlite3_errcode(db) : setupError;
        if (error == SQLITE_OK) {
            error = SQLITE_CORRUPT;
        }
        Report(("cannot use " + file).c_str(), db);
        Finalize(st);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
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

} // namespace

std::string Prefs::DefaultFile() {
    return Paths::DataDir() + "/prefs.db";
}

bool Prefs::Open(const std::string& file) {
    Close();
    Store& s = S();
    MakePrivateFile(file);
    int error = SQLITE_OK;
    s.db = OpenDatabase(file, s.st, error);
    if (s.db == nullptr && (error == SQLITE_NOTADB || error == SQLITE_CORRUPT)) {
        // Keep the damaged file for inspection and start a new store beside it.
        const std::string aside = file + ".damaged-" + std::to_string(std::time(nullptr));
        std::rename(file.c_str(), aside.c_str());
        std::rename((file + "-wal").c_str(), (aside + "-wal").c_str());
        std::remove((file + "-shm").c_str());
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "prefs: %s was damaged; kept as %s and started a new store", file.c_str(),
                     aside.c_str());
        MakePrivateFile(file);
        s.db = OpenDatabase(file, s.st, error);
    }
    if (s.db == nullptr) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "prefs: keeping preferences in memory; nothing will be saved this run");
        s.db = OpenDatabase(":memory:", s.st, error);
        s.file = ":memory:";
        return false;
    }
    s.file = file;
    return true;
}

void Prefs::Close() {
    Store& s = S();
    if (s.db == nullptr) {
        return;
    }
    if (s.depth > 0) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "prefs: closing inside a transaction; its changes are dropped");
        StepDone(s.st.rollback);
    }
    Finalize(s.st);
    sqlite3_close(s.db);
    s = Store{};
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
    sqlite3_stmt* st = S().st.set;
    BindText(st, 1, key);
    BindText(st, 2, value);
    if (!StepDone(st)) {
        Report(("cannot write " + key).c_str(), S().db);
        S().failed = S().depth > 0;
        return false;
    }
    return true;
}

bool Prefs::DeleteKey(const std::string& key) {
    if (!EnsureOpen()) {
        return false;
    }
    sqlite3_stmt* st = S().st.remove;
    BindText(st, 1, key);
    if (!StepDone(st)) {
        Report(("cannot delete " + key).c_str(), S().db);
        S().failed = S().depth > 0;
        return false;
    }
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
    if (s.depth == 0) {
        if (!StepDone(s.st.begin)) {
            Report("cannot begin a transaction", s.db);
            return false;
        }
        s.failed = false;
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
    if (s.failed) {
        // Half a set of values must never reach the file.
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "prefs: a write failed; the whole transaction is dropped");
        StepDone(s.st.rollback);
        s.failed = false;
        return false;
    }
    if (!StepDone(s.st.commit)) {
        Report("cannot commit", s.db);
        StepDone(s.st.rollback);
        return false;
    }
    return true;
}

void Prefs::Rollback() {
    Store& s = S();
    if (s.db == nullptr || s.depth == 0) {
        return;
    }
    StepDone(s.st.rollback);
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
