#pragma once

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/ui/Sprite.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

class World;

// Pictures by address (http, https, file) for elements that show pictures from outside (the
// host's native advertisements). Transfers run on one worker thread and never block a frame;
// their results are handed to the requesters at the start of a frame, like host answers. Each
// address is fetched once while it is wanted and its picture kept for later requests; a
// failed address may be tried again by a later request. Outside input is bounded: other
// schemes are refused, bodies are capped, transfers time out, redirects are few and go to
// http or https only, and the picture is decoded and its size checked on the worker before
// a texture exists. Local files are read by the worker itself, never blocking: only a
// non-empty regular file within the size limit, read within the time limit (the kernel's own
// files claim to be empty and may block a reader for good). A failure is logged (the error
// text followed by "-----------------") and the requester gets a null picture. The worker
// ends, cancelling what runs, when the service (its world) goes away; should it be stuck in
// the system all the same, the service waits for it no longer than kQuitWaitMs.
class PictureDownloads : public System {
public:
    struct Limits {
        std::size_t maxBytes = 8u << 20;
        int maxSide = 2048;     // pixels, either side of the decoded picture
        long timeoutMs = 20000; // the whole transfer
        long connectTimeoutMs = 10000;
        long maxRedirects = 3;
        bool offline = false; // every address fails without a transfer (fuzzing, tools)
    };
    // Kept pictures: the oldest go first past this many bytes of pixels.
    static constexpr std::size_t kCacheBytes = 64u << 20;
    // How long the end of the service waits for its worker.
    static constexpr long kQuitWaitMs = 2000;

    using Done = std::function<void(SpritePtr)>;

    explicit PictureDownloads(World& world);
    ~PictureDownloads() override;
    PictureDownloads(const PictureDownloads&) = delete;
    PictureDownloads& operator=(const PictureDownloads&) = delete;

    // Runs on simulated time (headless sessions): each frame start first waits for the
    // transfers in flight, so a picture is there the frame after its request, whatever the
    // machine's speed. Off by default: a frame never waits in play.
    void setWaitEachFrame(bool on) { waitEachFrame_ = on; }

    // Limits for transfers started from now on (tests shorten them).
    void setLimits(const Limits& limits);
    const Limits& limits() const { return limits_; }

    // The picture at `url` (pivot at its lower left corner) reaches `done` at the start of a
    // later frame, or null on failure; never inside this call. With an owner, `done` is
    // dropped once the owner is destroyed. An empty or refused address fails at once (logged)
    // and reaches `done` next frame like any answer.
    void request(std::string_view url, Done done, const Object* owner = nullptr);
    // The kept picture of an address, or null.
    SpritePtr cached(std::string_view url) const;
    // Addresses being fetched.
    std::size_t pendingCount() const;
    // Transfers started since the service began (one per fetched address).
    std::size_t transferCount() const { return transfers_; }

    // "http", "https" or "file" in any case followed by "://"; false for anything else.
    static bool allowedScheme(std::string_view url);
    // Whether `text` starts with `prefix`, in any ASCII case (schemes, host names).
    static bool startsWithNoCase(std::string_view text, std::string_view prefix);

    // Hands finished transfers to their requesters; run at the start of each frame.
    void deliver();
    void onFrameStart(World& world) override;
    int order() const override { return -900; } // right after the host's answers

    // Blocks until nothing is fetching or `seconds` of wall time have passed, then delivers;
    // true when nothing is left. For tests and tools that have no frame loop running.
    [[nodiscard]] bool waitIdle(double seconds);

private:
    friend struct WebPictureTransfer; // the browser build's fetch hands its results over
    struct Waiter {
        Done done;
        RefBase owner;
        bool bound = false;
    };
    struct Entry {
        bool pending = false;
        SpritePtr picture;
        std::vector<Waiter> waiters;
        std::uint64_t keptAt = 0; // order of keeping, for eviction
    };
    struct Job {
        std::string url;
        Limits limits;
    };
    struct Finished {
        std::string url;
        SpritePtr picture;   // null on failure
        std::string failure; // why, when null
    };
    // What the worker and the service share. The worker holds it too, so a worker that is
    // left behind at quit never reaches into a service that is gone.
    struct Shared {
        std::mutex mutex;
        std::condition_variable idle;   // a job finished, or the worker ended
        std::deque<Job> jobs;           // for the worker
        std::vector<Finished> finished; // from the worker
        std::size_t inFlight = 0;       // jobs queued or running
        std::atomic<bool> stop{false};
        void* multi = nullptr; // the worker's curl multi handle, for wake-ups; null once it ends
        bool ended = false;    // the worker has left its loop
    };

    // The backend's transfer of an address that passed the checks; its result comes back
    // through finish().
    void start(const std::string& url);
    // Answers the waiters of what finished and keeps the pictures.
    void handOut(std::vector<Finished>& done);

    void startWorker();
    static void workerLoop(const std::shared_ptr<Shared>& shared);
    static void finish(Shared& shared, std::string url, SpritePtr picture, std::string failure);
    void evict();

    Limits limits_;
    std::map<std::string, Entry, std::less<>> entries_; // main thread only
    std::uint64_t keepCounter_ = 0;
    std::size_t transfers_ = 0;
    bool waitEachFrame_ = false;
    std::vector<Finished> refused_; // failed before reaching the worker

    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::thread worker_;
};

} // namespace platform
