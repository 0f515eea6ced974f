#include "platform/prefs/PrefsCheckpointer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace platform {
namespace {

namespace fs = std::filesystem;

int countRows(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int rows = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*), sum(v) FROM t", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        rows = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return rows;
}

// The worker copies the WAL back on its own connection while the writer goes on committing;
// the writer's commits keep counting pages and waking it.
TEST(PrefsCheckpointerTest, CheckpointsRunAsideWhileTheWriterCommits) {
    std::string pattern = (fs::temp_directory_path() / "checkpointer-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const std::string file = (dir / "c.db").string();
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer,
                           "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                           "CREATE TABLE t(k INTEGER PRIMARY KEY, v INTEGER)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        PrefsCheckpointer checkpointer;
        ASSERT_TRUE(checkpointer.start(writer, file));
        sqlite3_stmt* upsert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(writer, "INSERT OR REPLACE INTO t VALUES (?1, ?2)", -1,
                                     &upsert, nullptr),
                  SQLITE_OK);
        // Each commit adds at least a page to the WAL: three thresholds' worth.
        for (int i = 0; i < 3 * PrefsCheckpointer::kPagesPerCheckpoint; ++i) {
            sqlite3_bind_int(upsert, 1, i % 50);
            sqlite3_bind_int(upsert, 2, i);
            ASSERT_EQ(sqlite3_step(upsert), SQLITE_DONE) << sqlite3_errmsg(writer);
            sqlite3_reset(upsert);
        }
        sqlite3_finalize(upsert);
        // A bound on the wait, not a measure: the worker runs when the scheduler lets it.
        for (int i = 0; i < 2000 && checkpointer.checkpointsRun() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_GE(checkpointer.checkpointsRun(), 1);
    } // stopped with the writer still open
    EXPECT_EQ(countRows(writer), 50);
    sqlite3_close(writer);

    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &reader), SQLITE_OK);
    EXPECT_EQ(countRows(reader), 50) << "every commit is in the file";
    sqlite3_close(reader);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
} // namespace platform
