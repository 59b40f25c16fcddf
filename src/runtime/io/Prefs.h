#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rt {

// The key-value preference store: strings under string keys, in one SQLite database in the data
// folder (prefs.db, readable by the user only). Write-ahead log with full sync, so a kill or a
// power loss at any instant leaves either the last committed set of values or the one before.
//
// Writes outside Begin()/Commit() commit one by one; inside they become visible to the file all
// at once at Commit(). The store opens itself on first use; Open() points it elsewhere (tests).
// Main thread only.
class Prefs {
public:
    // Opens (creating if needed) the database at `file`; closes the one open before. A file that
    // cannot be this game's store (not a database, damaged pages or log, another program's
    // database, a folder or a symbolic link in its place) is moved aside to
    // "<file>.damaged-<unix seconds>" untouched, and the store goes on from the backup of the last
    // save ("<file>.bak", written after every completed save) or from nothing, in one line on
    // stderr. A read-only file is loaded and never written. If nothing can be opened the store
    // runs in memory for this run and says so; false then.
    static bool Open(const std::string& file);
    // The program's mark on the stores it makes (SQLite's application id, e.g. four letters): a
    // database that carries another mark is another program's and never written into. 0 (the
    // default) leaves stores unmarked. Set before the first use; kept across restarts.
    static void SetMark(int32_t applicationId);
    // <data folder>/prefs.db.
    static std::string DefaultFile();
    // Folds the log into the main file and brings the backup up to date, then closes.
    static void Close();
    static bool IsOpen();
    // A store in a folder that is removed at the end of the run (a headless run without a data
    // folder of its own) is written without waiting for the disk: nothing of it outlives the run,
    // so the syncs would only hold the game up. Read when a store opens and at each backup.
    static void SetThrowaway(bool value);
    static const std::string& File();

    // The value under `key`, or `fallback` when the key is absent.
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static bool HasKey(const std::string& key);
    static bool SetString(const std::string& key, const std::string& value);
    static bool DeleteKey(const std::string& key);
    // Every key, in byte order.
    static std::vector<std::string> Keys();

    // Transactions nest by count; the outermost Commit() writes. Rollback() drops everything since
    // the outermost Begin().
    static bool Begin();
    static bool Commit();
    static void Rollback();
    static bool InTransaction();

    // All pairs in one transaction.
    static bool SetMany(const std::vector<std::pair<std::string, std::string>>& values);
};

} // namespace rt
