#pragma once

#include <nlohmann/json_fwd.hpp>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

// Opaque SQLite handles, so callers never see SQLite headers.
struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class PrefsCheckpointer;
class PrefsJournal;

// Persistent int/float/string values by key, kept in `prefs.db` (SQLite, WAL journal,
// synchronous=NORMAL). Every set and delete is its own committed transaction, so a write that
// returned survives the process being killed (a power cut may roll back the last few), and there is
// no separate save to call. Missing keys read 0, 0.0f or ""; a key holding another type reads the
// default of the type asked for. Failures are logged, never thrown: a damaged file (not a database,
// reported corrupt, failing its integrity check) is moved aside and replaced; on any other failure
// (permissions, a full disk, a file that opens for reading only, another process holding the data
// directory's lock) the file stays where it is and the store runs in memory, on a copy of the
// file's values when it can be read (not while another process holds it). Use it from the main
// thread only (statements are shared, not locked); a file store's WAL checkpoints run on a worker
// thread of their own.
//
// Process-wide access: the app calls `useDirectory(dataDir)` once at startup (or `setInstance`);
// the game reads and writes through `instance()`. Until configured, `instance()` is an in-memory
// store (logged once). Tests point it at a temporary directory and reset it with
// `setInstance(nullptr)`.
class PrefsStore {
public:
    // Opens `<directory>/prefs.db`, creating the directory. Never null: falls back to a fresh
    // file when the old one is unusable, then to memory.
    static std::unique_ptr<PrefsStore> open(const std::string& directory);
    static std::unique_ptr<PrefsStore> openInMemory();
    // A store in memory holding `values` (a JSON object of whole numbers, numbers and
    // strings), whose later writes go to `journal` (none: memory only). `where` names the
    // copy the journal keeps (persistent() is true with one); `fallbackReason` says why there
    // is none. For backends that keep the saved game outside a file.
    static std::unique_ptr<PrefsStore> openJournaled(const nlohmann::json& values,
                                                     std::unique_ptr<PrefsJournal> journal,
                                                     std::string where, std::string fallbackReason);

    // `$XDG_DATA_HOME/<game>/`, else `~/.local/share/<game>/`; "" when no home is known
    // (open("") then runs in memory).
    static std::string defaultDirectory(const std::string& gameName);

    static PrefsStore& instance();
    static void useDirectory(const std::string& directory);
    // Replaces the process-wide store; nullptr returns it to the unconfigured state.
    static void setInstance(std::unique_ptr<PrefsStore> store);

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // False (logged) when the value could not be stored.
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value); // NaN is stored as 0.0f
    bool setString(std::string_view key, std::string_view value);
    // Every value in one transaction: all of them are stored, or none (false, logged).
    bool setInts(std::initializer_list<std::pair<std::string_view, int>> values);

    int getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    // The value held to [min, max]: a stored value outside the range (an edited or damaged
    // file) is clamped, logged once per key, and left as it is in the file.
    int getInt(std::string_view key, int min, int max) const;
    float getFloat(std::string_view key, float min, float max) const;
    std::string getString(std::string_view key) const;

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Every key with its value (int, float or string), in key order; for snapshots and tools.
    nlohmann::json dump() const;

    // False when the values live in memory only.
    bool persistent() const { return !path_.empty(); }
    // Why a store meant for a directory runs in memory ("" when it does not); the window shows
    // it to the player once.
    const std::string& fallbackReason() const { return fallbackReason_; }
    // The database file, or "" in memory.
    const std::string& path() const { return path_; }

private:
    enum class Type : int { Int = 0, Float = 1, String = 2 };
    // Damaged files are moved aside; other failures (locked, out of memory) leave them alone.
    enum class Opened { Ok, Damaged, Failed };

    PrefsStore() = default;
    Opened setUp(const std::string& file, std::string& reason);
    void close();
    // Replaces this (in-memory) store's values with those of a readable file of ours.
    [[nodiscard]] bool copyFrom(const std::string& file);
    [[nodiscard]] bool write(sqlite3_stmt* stmt, std::string_view what, std::string_view key);
    [[nodiscard]] bool putInt(std::string_view key,
                              int value); // setInt without telling the journal
    // Steps the lookup for `key`; true with its row pending (the caller resets).
    bool lookup(std::string_view key) const;
    bool find(std::string_view key, Type type) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::string path_;
    std::string fallbackReason_;
    int lockFd_ = -1; // the data directory's lock, held while the store is open
    mutable std::set<std::string, std::less<>> clampedKeys_; // logged once each
    std::unique_ptr<PrefsCheckpointer> checkpointer_;        // WAL checkpoints off this thread
    std::unique_ptr<PrefsJournal> journal_;                  // hears each committed write
};

} // namespace platform
