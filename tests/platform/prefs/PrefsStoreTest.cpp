#include "platform/prefs/PrefsStore.h"

#include "platform/log/Log.h"
#include "platform/prefs/PrefsJournal.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Gives an empty string when the file cannot be opened, the same as for an empty file. Binary mode
// keeps the bytes unchanged, so two results can be compared exactly.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed by the end of this statement and the
    // file can be read or opened right after.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a database file directly, to build files the store did not write.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // Opening creates the file when there is none. A failed ASSERT leaves only this helper, and
    // the calling test goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Asks SQLite itself, over a read-only connection that cannot change the mode. The result is empty
// when the file does not open.
std::string journalMode(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string mode;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "PRAGMA journal_mode",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0];
                // Zero tells sqlite3_exec to carry on; any other value would abort the query.
                return 0;
            },
            &mode, nullptr);
    }
    // Also needed after a failed open, which can still leave a handle to release. Closing a null
    // handle does nothing.
    sqlite3_close(db);
    return mode;
}

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the string has to be writable and
        // holds the real directory name afterwards.
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        PrefsStore::setInstance(nullptr);
        // Throws away lines left by earlier work, since many tests require the log to be empty or
        // count its lines.
        Log::drain();
    }
    void TearDown() override {
        // Lets go of a global store that may still have its file open in the directory about to be
        // removed.
        PrefsStore::setInstance(nullptr);
        std::error_code ec;
        // The overload with an error code does not throw, so a failed removal does not fail the
        // test.
        fs::remove_all(dir_, ec);
    }

    std::string subdir(const std::string& name) const { return (dir_ / name).string(); }

    // Lists the databases that were moved aside, leaving out their -wal and -shm companions, so
    // that one moved database counts as one. The directory must exist, or the iterator throws.
    static std::vector<fs::path> asideFiles(const fs::path& dir) {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().starts_with("prefs.db.corrupt-") &&
                !entry.path().string().ends_with("-wal") &&
                !entry.path().string().ends_with("-shm"))
                found.push_back(entry.path());
        return found;
    }

    fs::path dir_;
};

TEST_F(PrefsStoreTest, ValuesReadOnlyAsTheirOwnType) {
    auto store = PrefsStore::open(dir_);
    ASSERT_TRUE(store->persistent());
    store->setInt("i", 42);
    store->setFloat("f", 2.5f);
    store->setString("s", "text");

    struct Case {
        const char* key;
        bool present;
        int i;
        float f;
        std::string s;
    };
    // Each row reads one key as all three types. Only the type it was stored with gives the value;
    // the others give 0 or an empty text, while hasKey is true whatever the type.
    const Case cases[] = {
        {"missing", false, 0, 0.0f, ""},
        {"i", true, 42, 0.0f, ""},
        {"f", true, 0, 2.5f, ""},
        {"s", true, 0, 0.0f, "text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->hasKey(c.key), c.present);
        EXPECT_EQ(store->getInt(c.key), c.i);
        EXPECT_EQ(store->getFloat(c.key), c.f);
        EXPECT_EQ(store->getString(c.key), c.s);
    }
    // Reading a missing key or the wrong type is an ordinary answer and leaves nothing in the log.
    EXPECT_TRUE(Log::drain().empty());
}

TEST_F(PrefsStoreTest, OverwriteAndDeleteChangeOnlyTheirKey) {
    auto store = PrefsStore::open(dir_);
    store->setInt("k", 1);
    store->setInt("k", 2);
    EXPECT_EQ(store->getInt("k"), 2);
    // A key holds a single value of a single type: storing text removes the number, and the
    // integer read falls back to 0.
    store->setString("k", "now text");
    EXPECT_EQ(store->getInt("k"), 0);
    EXPECT_EQ(store->getString("k"), "now text");

    store->setFloat("other", 1.5f);
    store->deleteKey("k");
    // Deleting a key that was not set is allowed and, as the check at the end shows, not logged.
    store->deleteKey("never-set");
    EXPECT_FALSE(store->hasKey("k"));
    EXPECT_EQ(store->getString("k"), "");
    EXPECT_EQ(store->getFloat("other"), 1.5f);

    store->setInt("third", 3);
    // 1.5 has an exact binary form, so the float passes through JSON without rounding and can be
    // compared for equality.
    EXPECT_EQ(store->dump(), (nlohmann::json{{"other", 1.5}, {"third", 3}}))
        << "the dump lists every key with its own type";
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("other"));
    EXPECT_FALSE(store->hasKey("third"));
    store->setInt("k", 9);
    EXPECT_EQ(store->getInt("k"), 9);
    EXPECT_TRUE(Log::drain().empty());
}

TEST_F(PrefsStoreTest, ValuesPersistAcrossReopen) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"", 7}, {"min", INT_MIN}, {"max", INT_MAX}, {"it's; DROP TABLE prefs; --", -1}};
    const std::vector<std::pair<std::string, float>> floats = {
        {"inf", std::numeric_limits<float>::infinity()},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"negative", -1234.5f}};
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"unicode 坦克", "中文 ✓"},
        {"nul", std::string("a\0b", 3)},
        {"quotes", "'\"); --"},
        {"long", std::string(100000, 'x')},
        {"empty", ""}};
    {
        auto store = PrefsStore::open(dir_);
        for (const auto& [key, value] : ints) store->setInt(key, value);
        for (const auto& [key, value] : floats) store->setFloat(key, value);
        for (const auto& [key, value] : strings) store->setString(key, value);
        store->setInt("gone", 1);
        store->deleteKey("gone");
    }
    EXPECT_EQ(journalMode(dir_ / "prefs.db"), "wal");

    auto store = PrefsStore::open(dir_);
    ASSERT_EQ(store->path(), (dir_ / "prefs.db").string());
    for (const auto& [key, value] : ints) EXPECT_EQ(store->getInt(key), value) << key;
    for (const auto& [key, value] : floats) EXPECT_EQ(store->getFloat(key), value) << key;
    for (const auto& [key, value] : strings) EXPECT_EQ(store->getString(key), value) << key;
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_FALSE(store->hasKey("gone"));
    EXPECT_TRUE(Log::drain().empty());
}

// Each case leaves a prefs.db that is not a usable store, from plain garbage to a valid database
// with other tables. Opening must move it aside, start an empty store in its place and report this
// once; the next open then finds a good file and stays silent.
TEST_F(PrefsStoreTest, UnusableFileIsMovedAsideAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"garbage", [](const fs::path& f) { writeBytes(f, std::string(8192, '\x5a')); }},
        {"short garbage", [](const fs::path& f) { writeBytes(f, "not a database"); }},
        {"foreign schema", [](const fs::path& f) { runSql(f, "CREATE TABLE scores(x);"); }},
        {"wrong columns",
         [](const fs::path& f) { runSql(f, "CREATE TABLE prefs(name TEXT, score INTEGER);"); }},
        {"damaged pages",
         [](const fs::path& f) {
             {
                 // The inner block closes this store before its file is read and overwritten.
                 auto store = PrefsStore::open(f.parent_path().string());
                 for (int i = 0; i < 200; ++i)
                     store->setString("key" + std::to_string(i), std::string(300, 'v'));
             }
             std::string bytes = readBytes(f);
             // 200 values of 300 bytes come to 60000 bytes, well over the 12288 asked for here.
             // Without that much, the range filled below could be empty or turned round.
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Leaves the first and last 4096 bytes alone, so the file still begins like a proper
             // database and the damage lies further in.
             std::fill(bytes.begin() + 4096, bytes.end() - 4096, '\xff');
             writeBytes(f, bytes);
         }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A directory for each case, since the check below expects exactly one file moved aside.
        const fs::path dir = subdir("case" + std::to_string(index++));
        const fs::path file = dir / "prefs.db";
        fs::create_directories(dir);
        c.make(file);
        const std::string original = readBytes(file);
        // Building the damaged file opens a store in one of the cases, and its lines must not
        // count towards the checks that follow.
        Log::drain();

        {
            auto store = PrefsStore::open(dir.string());
            ASSERT_TRUE(store->persistent());
            EXPECT_TRUE(Log::contains(file.string() + " is unusable"))
                << testing::PrintToString(Log::peek());
            EXPECT_TRUE(Log::contains("moved it to"));
            // The damaged file had held key0, so this shows that the new store starts empty and
            // does not carry over part of the old one.
            EXPECT_FALSE(store->hasKey("key0"));
            store->setInt("after", 5);
        }
        const auto aside = asideFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        // Comparing inside EXPECT_TRUE keeps thousands of raw bytes out of the output when the
        // check fails.
        EXPECT_TRUE(readBytes(aside[0]) == original) << "the old file is kept as it was";

        Log::drain();
        auto reopened = PrefsStore::open(dir.string());
        EXPECT_EQ(reopened->getInt("after"), 5);
        EXPECT_TRUE(Log::drain().empty());
    }
}

TEST_F(PrefsStoreTest, AFileThatCannotBeOpenedIsLeftWhereItIsAndTheStoreRunsInMemory) {
    // Neither case says anything about the file's contents: moving it aside would hide a
    // healthy save until the player finds it by hand.
    const std::pair<const char*, const char*> cases[] = {
        {"the store file is a directory", "prefs.db"},
        {"its journal cannot be opened", "prefs.db-wal"},
    };
    int index = 0;
    for (const auto& [what, blocked] : cases) {
        SCOPED_TRACE(what);
        const fs::path dir = subdir("case" + std::to_string(index++));
        fs::create_directories(dir);
        if (std::string_view(blocked) != "prefs.db") {
            // The store is a temporary and closes at the end of the statement, which leaves a
            // healthy file with 400 coins for the second case.
            PrefsStore::open(dir.string())->setInt("TestCoins", 400);
            std::error_code ec;
            // The journal may be gone already after a normal close, so a failure here is ignored.
            fs::remove(dir / blocked, ec);
        }
        // A directory under the name of a file makes opening that file fail, without touching what
        // is stored.
        fs::create_directories(dir / blocked);
        // Stays empty in the first case, where prefs.db is itself a directory and there are no
        // bytes to compare.
        const std::string original =
            fs::is_regular_file(dir / "prefs.db") ? readBytes(dir / "prefs.db") : "";
        Log::drain();
        {
            auto store = PrefsStore::open(dir.string());
            EXPECT_FALSE(store->persistent());
            EXPECT_FALSE(store->fallbackReason().empty());
            EXPECT_TRUE(Log::contains("it is left as it is"))
                << testing::PrintToString(Log::peek());
            // Goes to memory only. The 400 read back at the end would be 1 if this had reached the
            // file.
            store->setInt("TestCoins", 1);
        }
        EXPECT_TRUE(asideFiles(dir).empty());
        EXPECT_TRUE(fs::exists(dir / "prefs.db"));
        if (!original.empty()) {
            EXPECT_TRUE(readBytes(dir / "prefs.db") == original);
        }
        fs::remove_all(dir / blocked);
        if (std::string_view(blocked) != "prefs.db") {
            EXPECT_EQ(PrefsStore::open(dir.string())->getInt("TestCoins"), 400)
                << "the save is back once the fault is gone";
        }
    }
}

// SQLite opens such a file for reading only and then fails every write: the store would
// take writes that never land. It counts as unwritable instead, and plays on a copy.
TEST_F(PrefsStoreTest, AFileThatOpensOnlyForReadingIsPlayedOnACopyInMemory) {
    struct Case {
        const char* what;
        std::function<bool(const fs::path&)> block; // false: not possible on this machine
        std::function<void(const fs::path&)> unblock;
    };
    const Case cases[] = {
        {"its WAL index is a directory",
         [](const fs::path& dir) {
             fs::remove(dir / "prefs.db-shm");
             return fs::create_directory(dir / "prefs.db-shm");
         },
         [](const fs::path& dir) { fs::remove_all(dir / "prefs.db-shm"); }},
        {"the file is immutable",
         [](const fs::path& dir) {
             const std::string cmd = "chattr +i '" + (dir / "prefs.db").string() + "' 2>/dev/null";
             return std::system(cmd.c_str()) == 0;
         },
         [](const fs::path& dir) {
             const std::string cmd = "chattr -i '" + (dir / "prefs.db").string() + "'";
             EXPECT_EQ(std::system(cmd.c_str()), 0);
         }},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = subdir("readonly" + std::to_string(index++));
        PrefsStore::open(dir.string())->setInt("TestCoins", 400);
        if (!c.block(dir)) {
            std::cout << "skipped here: " << c.what << "\n";
            continue;
        }
        const std::string original = readBytes(dir / "prefs.db");
        Log::drain();
        {
            auto store = PrefsStore::open(dir.string());
            EXPECT_FALSE(store->persistent());
            EXPECT_NE(store->fallbackReason().find("readonly"), std::string::npos)
                << store->fallbackReason();
            EXPECT_TRUE(Log::contains("were read into memory"))
                << testing::PrintToString(Log::peek());
            EXPECT_EQ(store->getInt("TestCoins"), 400) << "the player's progress is on screen";
            EXPECT_TRUE(store->setInt("TestCoins", 100));
            EXPECT_EQ(store->getInt("TestCoins"), 100) << "and play goes on in memory";
        }
        EXPECT_TRUE(readBytes(dir / "prefs.db") == original);
        EXPECT_TRUE(asideFiles(dir).empty());
        c.unblock(dir);
        auto again = PrefsStore::open(dir.string());
        EXPECT_TRUE(again->persistent());
        EXPECT_EQ(again->getInt("TestCoins"), 400) << "the save is back once the fault is gone";
    }
}

// A write that fails inside the batch leaves every value of the batch as it was.
TEST_F(PrefsStoreTest, ABatchOfIntsIsStoredWholeOrNotAtAll) {
    PrefsStore::open(dir_)->setInt("a", 1);
    runSql(dir_ / "prefs.db", "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'c' "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto store = PrefsStore::open(dir_);
    ASSERT_TRUE(store->persistent());
    EXPECT_TRUE(store->setInts({{"a", 2}, {"b", 3}}));
    EXPECT_EQ(store->getInt("a"), 2);
    EXPECT_EQ(store->getInt("b"), 3);
    EXPECT_FALSE(store->setInts({{"a", 5}, {"c", 6}}));
    EXPECT_FALSE(store->setInts({{"c", 6}, {"b", 5}}));
    EXPECT_EQ(store->getInt("a"), 2);
    EXPECT_EQ(store->getInt("b"), 3);
    EXPECT_FALSE(store->hasKey("c"));
    EXPECT_TRUE(store->setInt("d", 1)) << "the store goes on after a failed batch";
    store.reset();
    EXPECT_EQ(PrefsStore::open(dir_)->getInt("a"), 2);
}

// Both stores live in one process, so the lock has to keep out a second open there too, and not
// only one from another process.
TEST_F(PrefsStoreTest, ASecondStoreOnTheSameDirectoryRunsInMemory) {
    auto first = PrefsStore::open(dir_);
    ASSERT_TRUE(first->persistent());
    first->setInt("TestCoins", 400);
    Log::drain();
    {
        auto second = PrefsStore::open(dir_);
        EXPECT_FALSE(second->persistent());
        EXPECT_TRUE(Log::contains("another copy of the game is using"));
        EXPECT_NE(second->fallbackReason().find("another copy"), std::string::npos);
        second->setInt("TestCoins", 110); // would have overwritten the first one's coins
    }
    EXPECT_EQ(first->getInt("TestCoins"), 400);
    // Destroying the store is what releases the directory; the third open would otherwise fall
    // back to memory like the second.
    first.reset();
    auto third = PrefsStore::open(dir_);
    EXPECT_TRUE(third->persistent()) << "the lock goes with the store that held it";
    EXPECT_EQ(third->getInt("TestCoins"), 400);
}

TEST_F(PrefsStoreTest, RangedReadsClampAndLogOncePerKey) {
    auto store = PrefsStore::open(dir_);
    store->setInt("TankUpgradeNum5", 1000);
    store->setInt("ItemNum0", -3);
    store->setFloat("GameSoundValue", 7.5f);
    Log::drain();
    EXPECT_EQ(store->getInt("TankUpgradeNum5", 0, 15), 15);
    // Read twice on purpose: the clamped result is the same, but the log may hold only one line
    // for this key.
    EXPECT_EQ(store->getInt("TankUpgradeNum5", 0, 15), 15);
    EXPECT_EQ(store->getInt("ItemNum0", 0, INT_MAX), 0);
    EXPECT_EQ(store->getFloat("GameSoundValue", 0.0f, 1.0f), 1.0f);
    // Nothing is stored here, so the value starts as 0 and is raised to the lower bound of 1.
    EXPECT_EQ(store->getInt("Missing", 1, 15), 1) << "a missing key reads 0, then clamped";
    const auto lines = Log::drain();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("'TankUpgradeNum5' is 1000, outside 0..15") !=
                                       std::string::npos;
                            }),
              1);
    EXPECT_EQ(store->getInt("TankUpgradeNum5"), 1000) << "the file is not rewritten by a read";
}

TEST_F(PrefsStoreTest, UnreachableDirectoryFallsBackToMemory) {
    // A regular file cannot have entries below it, so the path plain/sub can neither be found nor
    // created.
    writeBytes(dir_ / "plain", "a file, not a directory");
    for (const std::string& directory : {subdir("plain/sub"), std::string()}) {
        SCOPED_TRACE(directory);
        Log::drain();
        auto store = PrefsStore::open(directory);
        EXPECT_FALSE(store->persistent());
        EXPECT_TRUE(Log::contains("in memory"));
        store->setString("k", "kept for the run");
        EXPECT_EQ(store->getString("k"), "kept for the run");
    }
}

TEST_F(PrefsStoreTest, DefaultDirectoryFollowsXdg) {
    struct Env {
        const char* name;
        // Holds a copy, because the pointer from getenv may not outlive a later setenv. An
        // optional tells a variable that was unset from one that was set to nothing, so each can
        // be put back as it was.
        std::optional<std::string> saved;
    };
    Env env[] = {{"XDG_DATA_HOME", {}}, {"HOME", {}}};
    for (Env& e : env)
        if (const char* v = std::getenv(e.name)) e.saved = v;

    struct Case {
        const char* xdg;
        const char* expected;
    };
    // An absolute XDG_DATA_HOME is used, with or without a slash at its end, and a relative one is
    // passed over in favour of HOME.
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/tank/"},
        {"/data/xdg/", "/data/xdg/tank/"},
        {nullptr, "/home/player/.local/share/tank/"},
        {"", "/home/player/.local/share/tank/"},
        {"relative/path", "/home/player/.local/share/tank/"},
    };
    setenv("HOME", "/home/player", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(PrefsStore::defaultDirectory("tank"), c.expected);
    }
    // The environment belongs to the whole process, so it is restored for the tests that follow.
    // The checks above do not stop the test when they fail, so this part is still reached.
    for (Env& e : env) {
        if (e.saved)
            setenv(e.name, e.saved->c_str(), 1);
        else
            unsetenv(e.name);
    }
}

TEST_F(PrefsStoreTest, InstanceIsInMemoryUntilPointedAtADirectory) {
    PrefsStore::instance().setInt("a", 1);
    EXPECT_EQ(PrefsStore::instance().getInt("a"), 1);
    EXPECT_FALSE(PrefsStore::instance().persistent());
    // Four calls to instance() came before this, but the notice about the missing setup may appear
    // only once.
    const auto lines = Log::drain();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("no store configured") != std::string::npos;
                            }),
              1);

    PrefsStore::useDirectory(dir_.string());
    EXPECT_EQ(PrefsStore::instance().path(), (dir_ / "prefs.db").string());
    PrefsStore::instance().setInt("b", 2);
    // Drops the store and with it the lock, so that the same directory can be opened again and the
    // value must come from the file.
    PrefsStore::setInstance(nullptr);
    PrefsStore::useDirectory(dir_.string());
    EXPECT_EQ(PrefsStore::instance().getInt("b"), 2);
    // This key was set before a directory was chosen, and what was held in memory is not carried
    // over.
    EXPECT_FALSE(PrefsStore::instance().hasKey("a"));
}

// Write n of the killed child; each touches one key, so the state after n writes is known.
void childWrite(PrefsStore& store, int n) {
    // Four kinds of write take turns. The flag is set by writes 3, 11 and 19 and deleted by writes
    // 7, 15 and 23, so deletions are covered as well.
    switch (n % 4) {
    case 0:
        store.setInt("count", n);
        break;
    case 1:
        store.setFloat("ratio", static_cast<float>(n) + 0.5f);
        break;
    case 2:
        store.setString("name", "value " + std::to_string(n));
        break;
    default:
        if ((n / 4) % 2 == 0)
            store.setInt("flag", n);
        else
            store.deleteKey("flag");
    }
}

// The flag is taken with hasKey too, because a deleted flag and a stored 0 would both read as 0.
auto snapshot(const PrefsStore& store) {
    return std::make_tuple(store.getInt("count"), store.getFloat("ratio"), store.getString("name"),
                           store.hasKey("flag"), store.getInt("flag"));
}

// Replays the first writes in memory, numbered from 0. After 6 of them count is 4, ratio is 5.5,
// name is "value 2" and flag is 3.
auto stateAfter(int writes) {
    auto store = PrefsStore::openInMemory();
    for (int n = 0; n < writes; ++n) childWrite(*store, n);
    return snapshot(*store);
}

// The child sends one byte for each write that has returned. The parent waits for killAfter bytes,
// kills the child with no chance to close its store, and then expects each acknowledged write on
// disk.
TEST_F(PrefsStoreTest, AcknowledgedWritesSurviveSigkill) {
    for (int killAfter : {1, 6, 33, 120}) {
        SCOPED_TRACE(killAfter);
        const std::string dir = subdir("kill" + std::to_string(killAfter));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            auto store = PrefsStore::open(dir);
            // The child leaves through _exit, which skips the destructors and exit handlers it
            // inherited from the test process. The differing codes tell where it stopped.
            if (!store->persistent()) _exit(2);
            for (int n = 0; n < 1000000; ++n) {
                childWrite(*store, n);
                const char ack = 1;
                // Sent only after the write has returned; a byte sent earlier would promise data
                // that may not be stored yet.
                if (write(fds[1], &ack, 1) != 1) _exit(3);
            }
            _exit(0);
        }
        // The parent's copy of the writing end must be closed, or the reads below would wait for
        // more bytes after the child's death and not see the end of the pipe.
        close(fds[1]);
        // Every byte in the pipe is a write that returned, including those read after the kill.
        int acknowledged = 0;
        char buffer[256];
        while (acknowledged < killAfter && read(fds[0], buffer, 1) == 1) ++acknowledged;
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // The child may have run ahead of the parent, so the bytes still in the pipe are counted
        // too. This comes after waitpid, when no more can be added.
        for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) acknowledged += got;
        close(fds[0]);
        // A child that left by itself, for instance with code 2 for a store in memory, would prove
        // nothing about a kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        ASSERT_GE(acknowledged, killAfter);

        Log::drain();
        auto store = PrefsStore::open(dir);
        ASSERT_TRUE(store->persistent());
        EXPECT_TRUE(Log::drain().empty());
        // The write in flight at the kill may or may not have landed.
        const auto found = snapshot(*store);
        // The kill can fall between a finished write and its byte, so the disk may be one write
        // ahead of the count, but not behind it.
        EXPECT_TRUE(found == stateAfter(acknowledged) || found == stateAfter(acknowledged + 1))
            << "acknowledged " << acknowledged << ", found count " << std::get<0>(found);
    }
}

} // namespace
} // namespace platform

namespace platform {
namespace {

// Every call a journal hears, as one line.
class RecordingJournal : public PrefsJournal {
public:
    explicit RecordingJournal(std::vector<std::string>& heard) : heard_(heard) {}
    void written(std::string_view key, Type type, const std::string& value) override {
        heard_.push_back(fmt::format("put {} {} {}", key, static_cast<int>(type), value));
    }
    void deleted(std::string_view key) override { heard_.push_back(fmt::format("delete {}", key)); }
    void cleared() override { heard_.push_back("clear"); }

private:
    std::vector<std::string>& heard_;
};

TEST(PrefsJournalTest, HearsEachCommittedWriteInOrderWithTheValueTheStoreHolds) {
    std::vector<std::string> heard;
    auto store = PrefsStore::openJournaled(nlohmann::json::object(),
                                           std::make_unique<RecordingJournal>(heard), "copy", {});
    EXPECT_TRUE(store->persistent());
    store->setInt("TestCoins", 120);
    store->setFloat("GameSoundValue", 0.1f);
    store->setFloat("Nan", std::numeric_limits<float>::quiet_NaN());
    store->setString("CheckInRecord0", "领取 ok");
    store->setInt("TestCoins", -5);
    store->deleteKey("CheckInRecord0");
    store->deleteAll();
    const std::vector<std::string> expected = {
        "put TestCoins 0 120",
        "put GameSoundValue 1 0.1",
        "put Nan 1 0", // what the store keeps for NaN, so the copy reads back the same
        "put CheckInRecord0 2 领取 ok",
        "put TestCoins 0 -5",
        "delete CheckInRecord0",
        "clear",
    };
    EXPECT_EQ(heard, expected);
}

TEST(PrefsJournalTest, LoadedValuesKeepTheirTypesAndClampsAndAreNotWrittenBack) {
    std::vector<std::string> heard;
    const nlohmann::json values = {{"TestCoins", 75},
                                   {"GameMusicValue", 0.5},
                                   {"TankUpgradeNum2", 99},
                                   {"Name", "坦克"},
                                   {"Bad", nlohmann::json::array()}};
    Log::drain();
    auto store =
        PrefsStore::openJournaled(values, std::make_unique<RecordingJournal>(heard), "copy", {});
    EXPECT_TRUE(heard.empty()) << "loading is no write";
    EXPECT_EQ(store->getInt("TestCoins"), 75);
    EXPECT_FLOAT_EQ(store->getFloat("GameMusicValue"), 0.5f);
    EXPECT_EQ(store->getInt("GameMusicValue"), 0) << "a float key reads no int";
    EXPECT_EQ(store->getInt("TankUpgradeNum2", 0, 15), 15);
    EXPECT_EQ(store->getString("Name"), "坦克");
    EXPECT_FALSE(store->hasKey("Bad"));
    const auto lines = Log::drain();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("key 'Bad' holds no int, float or string") != std::string::npos;
    }));
}

TEST(PrefsJournalTest, WithoutAJournalTheStoreSaysWhyItKeepsNothing) {
    auto store = PrefsStore::openJournaled({{"TestCoins", 30}}, nullptr, "copy",
                                           "the game is open in another tab");
    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->fallbackReason(), "the game is open in another tab");
    EXPECT_EQ(store->getInt("TestCoins"), 30) << "what was read still shows";
}

} // namespace
} // namespace platform
