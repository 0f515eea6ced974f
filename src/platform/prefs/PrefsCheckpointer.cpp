/*
 * Runs SQLite WAL checkpoints on a worker thread with its own connection. The hook installed on
 * the writer runs in the committing thread, sets due_ once the WAL is long enough and wakes run(),
 * which checkpoints and then clears the flag. mutex_ guards the flags and the counter between the
 * two threads. stop() joins the worker before it closes the connection the worker uses.
 */
#include "platform/prefs/PrefsCheckpointer.h"

#include "platform/log/Log.h"

#include <sqlite3.h>

namespace platform {

bool PrefsCheckpointer::start(sqlite3* writer, const std::string& file) {
    stop();
    const int rc = sqlite3_open_v2(file.c_str(), &reader_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        Log::warn("prefs: no checkpoint worker for {} ({}); checkpoints run on the writer", file,
                  reader_ ? sqlite3_errmsg(reader_) : sqlite3_errstr(rc));
        sqlite3_close_v2(reader_);
        reader_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(reader_, 1000);
    writer_ = writer;
    stopping_ = false;
    due_ = false;
    // Replaces the automatic checkpoint, which is itself a commit hook.
    sqlite3_wal_hook(writer_, &PrefsCheckpointer::onCommit, this);
    worker_ = std::thread([this] { run(); });
    return true;
}

void PrefsCheckpointer::stop() {
    if (worker_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        worker_.join();
    }
    // The hook holds a raw pointer to this object, so the writer must still be open here.
    if (writer_) {
        sqlite3_wal_hook(writer_, nullptr, nullptr);
        writer_ = nullptr;
    }
    sqlite3_close_v2(reader_);
    reader_ = nullptr;
}

int PrefsCheckpointer::checkpointsRun() const {
    std::lock_guard lock(mutex_);
    return runs_;
}

int PrefsCheckpointer::onCommit(void* self, sqlite3*, const char*, int pages) {
    auto& me = *static_cast<PrefsCheckpointer*>(self);
    if (pages < kPagesPerCheckpoint) return SQLITE_OK;
    {
        std::lock_guard lock(me.mutex_);
        // A request stays due while its checkpoint runs, so commits in that time do not queue a
        // second one.
        if (me.due_) return SQLITE_OK;
        me.due_ = true;
    }
    me.wake_.notify_one();
    return SQLITE_OK;
}

void PrefsCheckpointer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return due_ || stopping_; });
        if (stopping_) return;
        // Unlocked during the disk work, or onCommit would hold up the writer's commit on mutex_.
        lock.unlock();
        int walPages = 0, copied = 0;
        const int rc = sqlite3_wal_checkpoint_v2(reader_, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                                 &walPages, &copied);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            Log::warn("prefs: checkpoint failed ({})", sqlite3_errmsg(reader_));
        lock.lock();
        due_ = false;
        ++runs_;
    }
}

} // namespace platform
