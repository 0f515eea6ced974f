#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace platform {

// Moves WAL checkpoints of a store's file off the writing thread. SQLite's automatic
// checkpoint runs its disk syncs inside the commit that crosses the threshold, which stalls a
// frame for tens of milliseconds; here the writer's connection only counts WAL pages and wakes
// a worker, whose own connection copies the WAL back into the database (a passive checkpoint,
// which never blocks the writer). Commits still reach the WAL before they return, so a write
// that returned survives a kill.
class PrefsCheckpointer {
public:
    static constexpr int kPagesPerCheckpoint = 1000; // SQLite's own default threshold

    // Takes over checkpoints of `writer`, whose file is `file`. Returns false (and leaves the
    // writer's automatic checkpoints in place) when the worker's connection cannot open.
    [[nodiscard]] bool start(sqlite3* writer, const std::string& file);
    // Wakes and joins the worker; pending pages are left for the writer's close.
    void stop();
    ~PrefsCheckpointer() { stop(); }

    int checkpointsRun() const;

private:
    static int onCommit(void* self, sqlite3* db, const char* name, int pages);
    void run();

    sqlite3* writer_ = nullptr;
    sqlite3* reader_ = nullptr; // the worker's connection
    std::thread worker_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stopping_ = false;
    int runs_ = 0;
};

} // namespace platform
