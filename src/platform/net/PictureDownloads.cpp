#include "platform/net/PictureDownloads.h"

#include "platform/core/World.h"
#include "platform/host/ImageCodec.h"
#include "platform/log/Log.h"

#include <curl/curl.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform {
namespace {

// Pictures from outside are drawn with their lower left corner at the element's origin.
constexpr glm::vec2 kPivot(0.0f, 0.0f);
void initCurlOnce() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!done) Log::error("picture downloads: libcurl failed to initialise");
}

// The bytes of a local picture, read here rather than by curl, whose file reads block: a
// pipe, a device or a kernel file (which claims to be empty) could hold the worker past any
// time limit. Only a non-empty regular file within the size and time limits is read, and
// without blocking. Empty `failure` on success.
std::vector<std::uint8_t> readLocalFile(const std::string& url,
                                        const PictureDownloads::Limits& limits,
                                        std::string& failure) {
    std::vector<std::uint8_t> bytes;
    CURLU* parsed = curl_url();
    if (!parsed) {
        failure = "out of memory";
        return bytes;
    }
    char* path = nullptr;
    // curl refuses a file address that names another machine.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(parsed, CURLUPART_PATH, &path, CURLU_URLDECODE) != CURLUE_OK || !path)
        failure = "the file address does not parse";
    const std::string file = path ? path : "";
    curl_free(path);
    curl_url_cleanup(parsed);
    if (!failure.empty()) return bytes;

    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0) {
        failure = errno == ENOENT
                      ? "the file address names no regular file"
                      : fmt::format("the file cannot be opened ({})", std::strerror(errno));
    } else if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        failure = "the file address names no regular file";
    } else if (st.st_size <= 0) {
        failure = "the file is empty";
    } else if (static_cast<std::uint64_t>(st.st_size) > limits.maxBytes) {
        failure = fmt::format("the file is larger than {} bytes", limits.maxBytes);
    } else {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.timeoutMs);
        // One byte past the limit tells a file that grew while it was read.
        bytes.resize(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), limits.maxBytes) +
                     1);
        std::size_t got = 0;
        while (failure.empty()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n > 0) {
                got += static_cast<std::size_t>(n);
                if (got > limits.maxBytes)
                    failure = fmt::format("the file is larger than {} bytes", limits.maxBytes);
                else if (got == bytes.size())
                    bytes.resize(std::min(bytes.size() * 2, limits.maxBytes + 1));
            } else if (n == 0) {
                break;
            } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
                failure = "the file would block its reader";
            } else if (errno != EINTR) {
                failure = fmt::format("the file cannot be read ({})", std::strerror(errno));
            }
            if (failure.empty() && std::chrono::steady_clock::now() > deadline)
                failure = "the file took too long to read (timeout)";
        }
        bytes.resize(got);
    }
    if (fd >= 0) ::close(fd);
    if (!failure.empty()) bytes.clear();
    return bytes;
}

// One download in progress. curl keeps raw pointers to this object and to its error buffer, so it
// must stay at one address and outlive its easy handle.
struct Transfer {
    std::string url;
    PictureDownloads::Limits limits;
    CURL* easy = nullptr;
    std::vector<std::uint8_t> body;
    bool tooBig = false;
    char error[CURL_ERROR_SIZE] = {};
};

// curl calls this for each piece of the body. The total is tested before the piece is stored, so
// body stays within maxBytes even when the server announced no length: with a limit of 100, 90
// bytes held and 20 arriving, 110 is over and nothing is added.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto& t = *static_cast<Transfer*>(context);
    const std::size_t n = size * count;
    if (t.body.size() + n > t.limits.maxBytes) {
        t.tooBig = true;
        return 0; // ends the transfer with a write error
    }
    t.body.insert(t.body.end(), data, data + n);
    return n;
}

CURL* makeEasy(Transfer& t) {
    CURL* easy = curl_easy_init();
    if (!easy) return nullptr;
    curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"); // files are read above
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, t.limits.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, t.limits.timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, t.limits.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.limits.maxBytes));
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "tankgame");
    return easy;
}

// Why a finished transfer gave no picture, or empty.
std::string transferFailure(const Transfer& t, CURLcode code) {
    // Tested before the code, because stopping in onBody() shows up as a plain write error that
    // would hide the real reason.
    if (t.tooBig || code == CURLE_FILESIZE_EXCEEDED)
        return fmt::format("the picture is larger than {} bytes", t.limits.maxBytes);
    if (code == CURLE_OK) return {};
    const std::string detail = t.error[0] ? std::string(t.error) : curl_easy_strerror(code);
    return fmt::format("{} ({})", detail, curl_easy_strerror(code));
}

} // namespace

PictureDownloads::PictureDownloads(World&) {}

PictureDownloads::~PictureDownloads() {
    Shared& shared = *shared_;
    shared.stop = true;
    std::unique_lock lock(shared.mutex);
    if (shared.multi) curl_multi_wakeup(static_cast<CURLM*>(shared.multi));
    if (!worker_.joinable()) {
        if (shared.multi) curl_multi_cleanup(static_cast<CURLM*>(shared.multi));
        shared.multi = nullptr;
        return;
    }
    // A worker stuck in the system must not hold the game's exit: it is left to end on its
    // own, with the shared state it holds.
    const bool ended = shared.idle.wait_for(lock, std::chrono::milliseconds(kQuitWaitMs),
                                            [&] { return shared.ended; });
    lock.unlock();
    if (ended) {
        worker_.join();
    } else {
        Log::warn("picture downloads: a transfer does not end; the worker is left behind");
        worker_.detach();
    }
}

void PictureDownloads::start(const std::string& key) {
    startWorker();
    {
        std::lock_guard lock(shared_->mutex);
        shared_->jobs.push_back(Job{key, limits_});
        ++shared_->inFlight;
        if (shared_->multi) curl_multi_wakeup(static_cast<CURLM*>(shared_->multi));
    }
}

void PictureDownloads::startWorker() {
    if (worker_.joinable()) return;
    initCurlOnce();
    CURLM* multi = curl_multi_init();
    {
        std::lock_guard lock(shared_->mutex);
        shared_->multi = multi;
    }
    if (!multi) return; // every job then fails in deliver()
    worker_ = std::thread([shared = shared_] { workerLoop(shared); });
}

void PictureDownloads::workerLoop(const std::shared_ptr<Shared>& sharedRef) {
    Shared& shared = *sharedRef;
    CURLM* multi = nullptr;
    {
        std::lock_guard lock(shared.mutex);
        multi = static_cast<CURLM*>(shared.multi);
    }
    std::vector<std::unique_ptr<Transfer>> running;
    while (!shared.stop) {
        std::deque<Job> jobs;
        {
            std::lock_guard lock(shared.mutex);
            jobs.swap(shared.jobs);
        }
        for (Job& job : jobs) {
            if (shared.stop) break;
            if (startsWithNoCase(job.url, "file://")) {
                std::string failure;
                const auto bytes = readLocalFile(job.url, job.limits, failure);
                SpritePtr picture;
                if (failure.empty()) {
                    std::string why;
                    picture = ImageCodec::decodeQuiet(bytes, kPivot, job.limits.maxSide, why);
                    if (!picture) failure = "the picture does not decode: " + why;
                }
                finish(shared, std::move(job.url), std::move(picture), std::move(failure));
                continue;
            }
            auto t = std::make_unique<Transfer>();
            t->url = std::move(job.url);
            t->limits = job.limits;
            t->easy = makeEasy(*t);
            if (!t->easy || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                if (t->easy) curl_easy_cleanup(t->easy);
                finish(shared, std::move(t->url), nullptr, "the transfer could not be set up");
                continue;
            }
            running.push_back(std::move(t));
        }
        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            const CURLcode code = msg->data.result;
            curl_multi_remove_handle(multi, msg->easy_handle);
            curl_easy_cleanup(msg->easy_handle);
            std::string failure = transferFailure(*t, code);
            SpritePtr picture;
            if (failure.empty()) {
                std::string why;
                picture = ImageCodec::decodeQuiet(t->body, kPivot, t->limits.maxSide, why);
                if (!picture) failure = "the picture does not decode: " + why;
            }
            std::string url = std::move(t->url);
            std::erase_if(running, [t](const auto& r) { return r.get() == t; });
            finish(shared, std::move(url), std::move(picture), std::move(failure));
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& t : running) {
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
    }
    {
        // No wake-up may reach the handle once it is gone.
        std::lock_guard lock(shared.mutex);
        shared.multi = nullptr;
    }
    curl_multi_cleanup(multi);
    std::lock_guard lock(shared.mutex);
    shared.ended = true;
    shared.idle.notify_all();
}

void PictureDownloads::finish(Shared& shared, std::string url, SpritePtr picture,
                              std::string failure) {
    std::lock_guard lock(shared.mutex);
    shared.finished.push_back(Finished{std::move(url), std::move(picture), std::move(failure)});
    if (shared.inFlight > 0) --shared.inFlight;
    shared.idle.notify_all();
}

void PictureDownloads::deliver() {
    std::vector<Finished> done;
    done.swap(refused_);
    {
        Shared& shared = *shared_;
        std::unique_lock lock(shared.mutex);
        if (waitEachFrame_ && shared.inFlight > 0 && shared.multi) {
            // The transfers' own time limit bounds the wait.
            const auto bound = std::chrono::milliseconds(limits_.timeoutMs + 1000);
            shared.idle.wait_for(lock, bound, [&] { return shared.inFlight == 0; });
        }
        if (!shared.multi && !shared.jobs.empty()) {
            // No worker could start: every job fails.
            for (Job& job : shared.jobs)
                shared.finished.push_back(
                    Finished{std::move(job.url), nullptr, "libcurl is unavailable"});
            shared.jobs.clear();
            shared.inFlight = 0;
        }
        for (Finished& f : shared.finished) done.push_back(std::move(f));
        shared.finished.clear();
    }
    handOut(done);
}

bool PictureDownloads::waitIdle(double seconds) {
    {
        Shared& shared = *shared_;
        std::unique_lock lock(shared.mutex);
        shared.idle.wait_for(lock, std::chrono::duration<double>(seconds),
                             [&] { return shared.inFlight == 0 || !shared.multi; });
    }
    deliver();
    return pendingCount() == 0;
}

} // namespace platform
