#include "platform/prefs/PrefsStore.h"

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/prefs/PrefsCheckpointer.h"
#include "platform/prefs/PrefsJournal.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserStore.h"
#endif

#include <sqlite3.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "prefs.db";
constexpr const char* kLockName = "prefs.lock";
// SQLite's special name for a database that lives in RAM and is gone on close. A second connection
// to it would see a separate, empty database, so such a store gets no checkpointer.
constexpr const char* kMemory = ":memory:";
// Another process (a second game window) may hold the write lock briefly.
constexpr int kBusyTimeoutMs = 2000;

// Resets a statement when a call leaves, so bound pointers never outlive the call.
struct Reset {
    sqlite3_stmt* stmt;
    ~Reset() {
        // The getters build this guard before they test select_, which is null when setup failed.
        if (stmt == nullptr) return;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// Keys and values are bound by length; an empty view may carry a null pointer, which SQLite
// would bind as NULL.
int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // SQLITE_STATIC means SQLite keeps the pointer and copies nothing, so text must stay alive
    // until the statement is stepped and reset.
    return sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

std::string describe(sqlite3* db, int rc) {
    return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Runs one statement to the end; the first column of the first row goes to `first`.
int run(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    bool seenRow = false;
    // SQLITE_OK doubles as the sign to go on: each row sets rc back to it, while SQLITE_DONE or an
    // error ends the loop. A failed prepare skips the loop and leaves stmt null, which
    // sqlite3_finalize accepts.
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first != nullptr && !seenRow) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            *first = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        seenRow = true;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

enum class Schema { Empty, Ours, Foreign };

// Tells an unused database from our table and from anything else. Foreign has two meanings that rc
// separates: with an error in rc the schema could not be read, with SQLITE_OK it was read and does
// not match.
Schema inspectSchema(sqlite3* db, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr);
    std::vector<std::pair<std::string, int>> columns; // name, primary-key position
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(stmt, 1);
        columns.emplace_back(name != nullptr ? reinterpret_cast<const char*>(name) : "",
                             sqlite3_column_int(stmt, 5));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Schema::Foreign;
    rc = SQLITE_OK;
    // table_info yields no rows for a missing table, not an error. The file counts as unused only
    // if it holds no schema objects at all; another program's database would have some.
    if (columns.empty()) {
        std::string objects;
        rc = run(db, "SELECT count(*) FROM sqlite_master", &objects);
        return rc == SQLITE_OK && objects == "0" ? Schema::Empty : Schema::Foreign;
    }
    // Names, column order and key positions must all match; table_info gives 1 for the first
    // primary-key column and 0 for a column outside the key. Declared types are not compared.
    const std::vector<std::pair<std::string, int>> expected{{"key", 1}, {"type", 0}, {"value", 0}};
    return columns == expected ? Schema::Ours : Schema::Foreign;
}

// Only what says the file itself is broken. A full disk, a file that cannot be read or written
// (permissions, I/O errors) or a lock say nothing about its contents: moving such a file aside
// would hide a healthy save.
bool isDamage(int rc) {
    // The connection reports extended codes, which keep the primary code in the low byte.
    // SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff is 11, SQLITE_CORRUPT.
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return true;
    default:
        return false;
    }
}

// An exclusive lock on `<directory>/prefs.lock`: two processes writing one store would each
// keep their own cached values and the last writer would win. -1 (with the reason) when
// another process holds it or the lock file cannot be made.
int lockDirectory(const std::string& directory, std::string& reason) {
    const std::string file = (fs::path(directory) / kLockName).string();
    // The flock lasts as long as some descriptor for this open file does, so O_CLOEXEC keeps a
    // program started by the game from holding it on.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = "cannot create " + file + ": " + std::strerror(errno);
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // The reason is built before the descriptor is closed, since close may change errno.
        // LOCK_NB makes a held lock show up here as EWOULDBLOCK instead of blocking the start.
        reason = errno == EWOULDBLOCK ? "another copy of the game is using " + directory
                                      : "cannot lock " + file + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    // The caller owns the descriptor, and closing it gives up the lock.
    return fd;
}

// UTC, always 15 characters in this format, so it fits the buffer.
std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Renames the file and its journals to `<file>.corrupt-<time>[-n]`; "" on failure.
std::string moveAside(const std::string& file, std::string& reason) {
    const std::string base = file + ".corrupt-" + timestamp();
    std::string target = base;
    std::error_code ec;
    // Two files moved within one second would share a name, so the later ones get -2, -3 and so
    // on.
    for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    // A leftover journal would be replayed into the fresh file, so it travels with it.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string from = file + suffix;
        // Journals exist only in some states of the database, so a missing one is no failure.
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            reason = from + ": " + ec.message();
            return {};
        }
    }
    return target;
}

// Created on first use and destroyed at normal process exit, which closes the database and gives
// up the lock.
std::unique_ptr<PrefsStore>& processStore() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}

} // namespace

PrefsStore::~PrefsStore() {
    // The connection goes before the lock: closing the last connection may still write the WAL
    // back, and no other process should open the store until that is done.
    close();
    if (lockFd_ >= 0) ::close(lockFd_);
}

void PrefsStore::close() {
    // The checkpointer goes first because its stop() removes a hook from db_, which must still be
    // open. Everything is nulled, so a repeated call does nothing. The directory lock is kept, as
    // open() may call setUp() again under it.
    checkpointer_.reset();
    for (sqlite3_stmt** stmt : {&select_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

PrefsStore::Opened PrefsStore::setUp(const std::string& file, std::string& reason) {
    close();
    const bool memory = file == kMemory;
    auto fail = [&](int rc) {
        reason = describe(db_, rc);
        close();
        return isDamage(rc) ? Opened::Damaged : Opened::Failed;
    };

    int rc =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    std::string check;
    if ((rc = run(db_, "PRAGMA quick_check", &check)) != SQLITE_OK) return fail(rc);
    if (check != "ok") {
        close();
        reason = "quick_check: " + check;
        return Opened::Damaged;
    }

    const Schema schema = inspectSchema(db_, rc);
    if (schema == Schema::Foreign) {
        if (rc != SQLITE_OK) return fail(rc);
        close();
        reason = "it holds no prefs table of ours";
        return Opened::Damaged;
    }

    // Only now is the file known to be ours, so only now may it change.
    std::string mode;
    if ((rc = run(db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc);
    if (!memory && mode != "wal")
        Log::warn("prefs: {} runs in journal mode '{}' instead of WAL", file, mode);
    // NORMAL: a commit reaches the WAL file before it returns, so a killed process loses
    // nothing, but it does not wait for the disk. FULL waited for an fdatasync per write, and
    // a busy disk stretched that to a few hundred milliseconds inside a frame (a coin picked
    // up is a write). A power cut can still roll back the last commits, never corrupt the file.
    if ((rc = run(db_, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc);

    if (schema == Schema::Empty) {
        rc = run(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type "
                      "INTEGER NOT NULL, "
                      "value) WITHOUT ROWID");
        if (rc != SQLITE_OK) return fail(rc);
    }
    if (!memory) {
        // SQLite opens a file it cannot write (an immutable file, a WAL index that cannot be
        // made) for reading only, and then fails every write: one committed write that changes
        // nothing tells such a store from a writable one.
        std::string version;
        if ((rc = run(db_, "PRAGMA user_version", &version)) != SQLITE_OK) return fail(rc);
        const std::string rewrite =
            "PRAGMA user_version=" + std::to_string(std::atoi(version.c_str()));
        if ((rc = run(db_, rewrite.c_str())) != SQLITE_OK) return fail(rc);
    }

    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&select_, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&upsert_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?1, ?2, ?3)"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const auto& [stmt, sql] : statements) {
        rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    path_ = memory ? std::string() : file;
    if (!memory) {
        checkpointer_ = std::make_unique<PrefsCheckpointer>();
        if (!checkpointer_->start(db_, file)) checkpointer_.reset();
    }
    return Opened::Ok;
}

// Never returns null. If even this setup fails, the store has no statements: writes do nothing and
// reads give zero or empty values.
std::unique_ptr<PrefsStore> PrefsStore::openInMemory() {
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    std::string reason;
    if (store->setUp(kMemory, reason) != Opened::Ok)
        Log::error("prefs: cannot start an in-memory store ({}); values are dropped", reason);
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::openJournaled(const nlohmann::json& values,
                                                      std::unique_ptr<PrefsJournal> journal,
                                                      std::string where,
                                                      std::string fallbackReason) {
    std::unique_ptr<PrefsStore> store = openInMemory();
    if (values.is_object())
        for (const auto& [key, value] : values.items()) {
            if (value.is_number_integer())
                store->setInt(key, value.get<int>());
            else if (value.is_number())
                store->setFloat(key, value.get<float>());
            else if (value.is_string())
                store->setString(key, value.get<std::string>());
            else
                Log::error("prefs: {}: key '{}' holds no int, float or string; left out", where,
                           key);
        }
    store->journal_ = std::move(journal);
    if (store->journal_) store->path_ = std::move(where);
    store->fallbackReason_ = std::move(fallbackReason);
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::open(const std::string& directory) {
#ifdef __EMSCRIPTEN__
    // The browser's saved game lives in the origin's storage, whatever the directory says.
    (void)directory;
    return web::BrowserStore::open();
#endif
    if (directory.empty()) {
        Log::warn("prefs: no data directory; values stay in memory for this run");
        return openInMemory();
    }
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) {
        Log::error("prefs: cannot create {} ({}); values stay in memory for this run", directory,
                   ec.message());
        auto memory = openInMemory();
        memory->fallbackReason_ = "cannot create " + directory + " (" + ec.message() + ")";
        return memory;
    }

    const std::string file = (fs::path(directory) / kFileName).string();
    std::string reason;
    const int lock = lockDirectory(directory, reason);
    if (lock < 0) {
        Log::error("prefs: {}; values stay in memory for this run", reason);
        auto memory = openInMemory();
        memory->fallbackReason_ = reason;
        return memory;
    }
    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->lockFd_ = lock;
    Opened result = store->setUp(file, reason);
    if (result == Opened::Damaged && fs::exists(file, ec)) {
        std::string why;
        const std::string aside = moveAside(file, why);
        if (aside.empty()) {
            Log::error("prefs: {} is unusable ({}) and cannot be moved aside ({})", file, reason,
                       why);
        } else {
            Log::error("prefs: {} is unusable ({}); moved it to {} and started a fresh store", file,
                       reason, aside);
            result = store->setUp(file, reason);
        }
    }
    if (result == Opened::Ok) return store;
    Log::error("prefs: cannot open {} ({}); it is left as it is and values stay in memory for "
               "this run",
               file, reason);
    auto memory = openInMemory();
    memory->fallbackReason_ = "cannot open " + file + " (" + reason + ")";
    // A file that can still be read keeps the player's progress on screen for this run.
    if (fs::exists(file, ec) && memory->copyFrom(file))
        Log::info("prefs: the values of {} were read into memory; changes are not saved", file);
    return memory;
}

bool PrefsStore::copyFrom(const std::string& file) {
    sqlite3* source = nullptr;
    bool copied = false;
    if (db_ != nullptr &&
        sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        int rc = SQLITE_OK;
        // The backup replaces the whole content of db_ instead of merging into it, so the source
        // must have our schema before it starts.
        if (inspectSchema(source, rc) == Schema::Ours && rc == SQLITE_OK) {
            if (sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source, "main")) {
                // -1 copies all pages in a single step, and only SQLITE_DONE means that the copy
                // is complete.
                copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
                sqlite3_backup_finish(backup);
            }
        }
    }
    sqlite3_close_v2(source);
    return copied;
}

// With XDG_DATA_HOME=/data and the game name Tanks this gives /data/Tanks/; with only HOME=/home/p
// it gives /home/p/.local/share/Tanks/. An empty result means no home was found, and open()
// answers that with an in-memory store.
std::string PrefsStore::defaultDirectory(const std::string& gameName) {
    fs::path base;
    // Relative XDG paths are invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        std::string home;
        if (const char* env = std::getenv("HOME"); env != nullptr && env[0] != '\0') {
            home = env;
        } else {
            passwd entry{};
            passwd* found = nullptr;
            std::vector<char> buffer(16384);
            // A user without an entry gives 0 with found still null, so both are tested. pw_dir
            // points into buffer and is copied to home before buffer goes away.
            if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
                found != nullptr && found->pw_dir != nullptr)
                home = found->pw_dir;
        }
        if (home.empty()) return {};
        base = fs::path(home) / ".local" / "share";
    }
    return (base / gameName).string() + "/";
}

// useDirectory() and setInstance() destroy the store they replace, so do not keep this reference
// across a call to either.
PrefsStore& PrefsStore::instance() {
    std::unique_ptr<PrefsStore>& store = processStore();
    if (!store) {
        Log::warn("prefs: no store configured; values stay in memory for this run");
        store = openInMemory();
    }
    return *store;
}

void PrefsStore::useDirectory(const std::string& directory) {
    processStore() = open(directory);
    if (processStore()->persistent()) Log::info("prefs: using {}", processStore()->path());
}

void PrefsStore::setInstance(std::unique_ptr<PrefsStore> store) {
    // A null store is allowed: the next instance() call then creates an in-memory one.
    processStore() = std::move(store);
}

bool PrefsStore::write(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
    Reset reset{stmt};
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) return true;
    Log::error("prefs: {} '{}' failed: {}", what, key, describe(db_, rc));
    return false;
}

bool PrefsStore::putInt(std::string_view key, int value) {
    if (upsert_ == nullptr) return false;
    bindText(upsert_, 1, key);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(Type::Int));
    sqlite3_bind_int(upsert_, 3, value);
    return write(upsert_, "setInt", key);
}

bool PrefsStore::setInt(std::string_view key, int value) {
    if (!putInt(key, value)) return false;
    if (journal_) journal_->written(key, PrefsJournal::Type::Int, std::to_string(value));
    return true;
}

bool PrefsStore::setInts(std::initializer_list<std::pair<std::string_view, int>> values) {
    if (upsert_ == nullptr) return false;
    int rc = run(db_, "BEGIN IMMEDIATE");
    bool stored = rc == SQLITE_OK;
    if (!stored) Log::error("prefs: setInts cannot begin: {}", describe(db_, rc));
    for (auto it = values.begin(); stored && it != values.end(); ++it)
        stored = putInt(it->first, it->second);
    if (stored && (rc = run(db_, "COMMIT")) != SQLITE_OK) {
        Log::error("prefs: setInts cannot commit: {}", describe(db_, rc));
        stored = false;
    }
    // A failed commit may have rolled back already.
    if (!stored && sqlite3_get_autocommit(db_) == 0) run(db_, "ROLLBACK");
    // The journal hears the batch only once it is committed, so a copy never holds half of it.
    if (stored && journal_)
        for (const auto& [key, value] : values)
            journal_->written(key, PrefsJournal::Type::Int, std::to_string(value));
    return stored;
}

bool PrefsStore::setFloat(std::string_view key, float value) {
    if (upsert_ == nullptr) return false;
    bindText(upsert_, 1, key);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(Type::Float));
    sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
    if (!write(upsert_, "setFloat", key)) return false;
    if (journal_)
        journal_->written(key, PrefsJournal::Type::Float, fmt::format("{}", getFloat(key)));
    return true;
}

bool PrefsStore::setString(std::string_view key, std::string_view value) {
    if (upsert_ == nullptr) return false;
    bindText(upsert_, 1, key);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(Type::String));
    bindText(upsert_, 3, value);
    if (!write(upsert_, "setString", key)) return false;
    if (journal_) journal_->written(key, PrefsJournal::Type::String, std::string(value));
    return true;
}

void PrefsStore::deleteKey(std::string_view key) {
    if (delete_ == nullptr) return;
    bindText(delete_, 1, key);
    if (write(delete_, "deleteKey", key) && journal_) journal_->deleted(key);
}

void PrefsStore::deleteAll() {
    if (deleteAll_ != nullptr && write(deleteAll_, "deleteAll", "*") && journal_)
        journal_->cleared();
}

// On true, select_ stands on the row, with the type in column 0 and the value in column 1. The
// caller must hold a Reset, or the statement stays open and keeps its pointer to key. A read error
// is logged and then counts as a missing key.
bool PrefsStore::lookup(std::string_view key) const {
    if (select_ == nullptr) return false;
    bindText(select_, 1, key);
    const int rc = sqlite3_step(select_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::error("prefs: read '{}' failed: {}", key, describe(db_, rc));
    return rc == SQLITE_ROW;
}

bool PrefsStore::find(std::string_view key, Type type) const {
    // A value of another type counts as missing: getInt on a key written by setString gives 0. The
    // type is read only when there is a row.
    return lookup(key) && sqlite3_column_int(select_, 0) == static_cast<int>(type);
}

nlohmann::json PrefsStore::dump() const {
    nlohmann::json out = nlohmann::json::object();
    if (db_ == nullptr) return out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs ORDER BY key", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        Log::error("prefs: cannot list the keys: {}", sqlite3_errmsg(db_));
        return out;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // The byte count keeps zero bytes inside a key, which a plain C string would cut off. It
        // is asked for after the text, as the text call may convert the value.
        const std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        switch (static_cast<Type>(sqlite3_column_int(stmt, 1))) {
        case Type::Int:
            out[key] = sqlite3_column_int(stmt, 2);
            break;
        case Type::Float:
            // Floats appear as the stored double, so 0.1f is listed as 0.10000000149011612.
            out[key] = sqlite3_column_double(stmt, 2);
            break;
        case Type::String: {
            const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            out[key] =
                std::string(v ? v : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
            break;
        }
        }
    }
    sqlite3_finalize(stmt);
    return out;
}

int PrefsStore::getInt(std::string_view key) const {
    // The guard must outlive the column read; the result is computed before its destructor resets
    // the statement.
    Reset reset{select_};
    return find(key, Type::Int) ? sqlite3_column_int(select_, 1) : 0;
}

float PrefsStore::getFloat(std::string_view key) const {
    Reset reset{select_};
    return find(key, Type::Float) ? static_cast<float>(sqlite3_column_double(select_, 1)) : 0.0f;
}

std::string PrefsStore::getString(std::string_view key) const {
    Reset reset{select_};
    if (!find(key, Type::String)) return {};
    // This pointer dies with the reset, so the text is copied into the returned string first.
    const unsigned char* text = sqlite3_column_text(select_, 1);
    const int size = sqlite3_column_bytes(select_, 1);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
}

int PrefsStore::getInt(std::string_view key, int min, int max) const {
    const int value = getInt(key);
    // The stored value stays as it is; only the result is limited, so 12 in 0..10 gives 10. A
    // missing key reads as 0 and is clamped too: with 1..5 it gives 1. min must not exceed max.
    const int held = std::clamp(value, min, max);
    // emplace reports true only for a new key, so each key warns once per store, whichever ranged
    // getter meets it first.
    if (held != value && clampedKeys_.emplace(key).second)
        Log::warn("prefs: stored '{}' is {}, outside {}..{}; {} is used", key, value, min, max,
                  held);
    return held;
}

float PrefsStore::getFloat(std::string_view key, float min, float max) const {
    const float value = getFloat(key);
    // std::clamp would return NaN unchanged, as every comparison with it is false. For the same
    // reason held != value holds below, so NaN is also reported.
    const float held = std::isnan(value) ? min : std::clamp(value, min, max);
    if (held != value && clampedKeys_.emplace(key).second)
        Log::warn("prefs: stored '{}' is {}, outside {}..{}; {} is used", key, value, min, max,
                  held);
    return held;
}

// True for a key of any type, so a typed getter may still return its zero value for it.
bool PrefsStore::hasKey(std::string_view key) const {
    Reset reset{select_};
    return lookup(key);
}

} // namespace platform
