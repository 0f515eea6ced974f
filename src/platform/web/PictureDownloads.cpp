#include "platform/net/PictureDownloads.h"

#include "platform/core/World.h"
#include "platform/host/ImageCodec.h"
#include "platform/log/Log.h"
#include "platform/log/LogText.h"
#include "platform/render/Texture.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

// The browser's side of a transfer (library_tankgame.js): fetch with a time limit and a body
// cap; the body (or why it failed) comes back through tankgame_picture_fetched.
extern "C" void tankgame_fetch_picture(int id, const char* url, int maxBytes, int timeoutMs);

namespace platform {
namespace {

// Pictures from outside are drawn with their lower left corner at the element's origin.
constexpr glm::vec2 kPivot(0.0f, 0.0f);
constexpr std::string_view kFailureEnd = "-----------------";

std::string shorten(std::string_view text) { return LogText::shorten(text); }

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of a file:// address (host part empty or "localhost"), percent-decoded; "" when
// it does not parse. Files are those of the module's own file system (packed resources).
std::string filePath(std::string_view url) {
    std::string_view rest = url.substr(7);
    if (startsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') return {};
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '?' || rest[i] == '#') break;
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        const int hi = i + 2 < rest.size() ? hexValue(rest[i + 1]) : -1;
        const int lo = hi >= 0 ? hexValue(rest[i + 2]) : -1;
        if (lo < 0 || (hi == 0 && lo == 0)) return {};
        path += char(hi * 16 + lo);
        i += 2;
    }
    return path;
}

// The body of a file address within the cap, or why not.
std::string readFile(std::string_view url, std::size_t maxBytes, std::vector<std::uint8_t>& body) {
    const std::string path = filePath(url);
    if (path.empty()) return "the file address does not parse";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return "the file address names no regular file";
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > maxBytes) return fmt::format("the file is larger than {} bytes", maxBytes);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "the file cannot be read";
    body.resize(size);
    const bool ok = std::fread(body.data(), 1, body.size(), f) == body.size();
    std::fclose(f);
    return ok ? std::string() : "the file cannot be read";
}

// Transfers in flight, by id: a transfer outlives nothing but the service that asked for it.
struct Pending {
    PictureDownloads* owner;
    std::string url;
    int maxSide;
};
std::map<int, Pending>& pendingTransfers() {
    static std::map<int, Pending> pending;
    return pending;
}
int nextTransfer = 1;

} // namespace

struct WebPictureTransfer {
    static void finish(PictureDownloads& d, std::string url, SpritePtr picture,
                       std::string failure) {
        PictureDownloads::finish(*d.shared_, std::move(url), std::move(picture), std::move(failure));
    }
};

} // namespace platform

using platform::Pending;

// A finished fetch: `bytes` of body, or null with `failure` saying why. The picture is
// decoded (its sides checked first) only once the body has passed the size cap.
extern "C" EMSCRIPTEN_KEEPALIVE void tankgame_picture_fetched(int id, const std::uint8_t* bytes,
                                                              int size, const char* failure) {
    auto& pending = platform::pendingTransfers();
    const auto it = pending.find(id);
    if (it == pending.end()) return; // its service is gone
    Pending p = std::move(it->second);
    pending.erase(it);
    platform::SpritePtr picture;
    std::string why = failure ? failure : "";
    if (why.empty()) {
        std::string decodeWhy;
        picture = platform::ImageCodec::decodeQuiet(
            std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(std::max(size, 0))),
            platform::kPivot, p.maxSide, decodeWhy);
        if (!picture) why = "the picture does not decode: " + decodeWhy;
    }
    platform::WebPictureTransfer::finish(*p.owner, std::move(p.url), std::move(picture),
                                         std::move(why));
}

namespace platform {

PictureDownloads::PictureDownloads(World&) {}

PictureDownloads::~PictureDownloads() {
    std::erase_if(pendingTransfers(), [this](const auto& e) { return e.second.owner == this; });
}

void PictureDownloads::setLimits(const Limits& limits) {
    limits_ = limits;
    limits_.maxSide = std::clamp(limits_.maxSide, 1, ImageCodec::kMaxSide);
}

bool PictureDownloads::allowedScheme(std::string_view url) {
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://") ||
           startsWithNoCase(url, "file://");
}

SpritePtr PictureDownloads::cached(std::string_view url) const {
    auto it = entries_.find(url);
    return it == entries_.end() ? nullptr : it->second.picture;
}

std::size_t PictureDownloads::pendingCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const auto& e) { return e.second.pending; }));
}

void PictureDownloads::request(std::string_view url, Done done, const Object* owner) {
    Waiter waiter{std::move(done), owner ? RefBase(owner->id()) : RefBase(), owner != nullptr};
    auto it = entries_.find(url);
    if (it == entries_.end()) it = entries_.emplace(std::string(url), Entry{}).first;
    Entry& entry = it->second;
    entry.waiters.push_back(std::move(waiter));
    if (entry.pending) return; // shared with the transfer already running
    if (entry.picture) {
        // Kept: answered next frame, as every answer is.
        refused_.push_back(Finished{it->first, entry.picture, {}});
        entry.pending = true;
        return;
    }
    entry.pending = true;
    const std::string& key = it->first;
    std::string failure;
    if (key.empty())
        failure = "the address is empty";
    else if (!allowedScheme(key))
        failure = "only http, https and file addresses are fetched";
    else if (limits_.offline)
        failure = "downloads are off";
    if (!failure.empty()) {
        refused_.push_back(Finished{key, nullptr, std::move(failure)});
        return;
    }
    ++transfers_;
    ++shared_->inFlight;
    if (startsWithNoCase(key, "file://")) {
        std::vector<std::uint8_t> body;
        failure = readFile(key, limits_.maxBytes, body);
        SpritePtr picture;
        if (failure.empty()) {
            picture = ImageCodec::decodeQuiet(body, kPivot, limits_.maxSide, failure);
            if (!picture) failure = "the picture does not decode: " + failure;
        }
        finish(*shared_, key, std::move(picture), std::move(failure));
        return;
    }
    const int id = nextTransfer++;
    pendingTransfers().emplace(id, Pending{this, key, limits_.maxSide});
    tankgame_fetch_picture(id, key.c_str(), static_cast<int>(limits_.maxBytes),
                           static_cast<int>(limits_.timeoutMs));
}

void PictureDownloads::startWorker() {}
void PictureDownloads::workerLoop(const std::shared_ptr<Shared>&) {}

void PictureDownloads::finish(Shared& shared, std::string url, SpritePtr picture,
                              std::string failure) {
    shared.finished.push_back(Finished{std::move(url), std::move(picture), std::move(failure)});
    if (shared.inFlight > 0) --shared.inFlight;
}

void PictureDownloads::deliver() {
    std::vector<Finished> done;
    done.swap(refused_);
    // A page cannot wait for its own fetches: answers arrive between frames, whatever
    // waitEachFrame_ says.
    for (Finished& f : shared_->finished) done.push_back(std::move(f));
    shared_->finished.clear();
    for (Finished& f : done) {
        auto it = entries_.find(f.url);
        if (it == entries_.end()) continue;
        Entry& entry = it->second;
        entry.pending = false;
        if (f.picture) {
            if (!entry.picture) entry.keptAt = ++keepCounter_;
            entry.picture = f.picture;
        } else {
            Log::error("picture download '{}': {}{}", shorten(f.url), f.failure, kFailureEnd);
        }
        // Taken out first: a requester may ask for the same address again.
        std::vector<Waiter> waiters = std::move(entry.waiters);
        entry.waiters.clear();
        if (!entry.picture) entries_.erase(it);
        for (Waiter& w : waiters) {
            if (w.bound && !w.owner) continue;
            if (w.done) w.done(f.picture);
        }
    }
    if (!done.empty()) evict();
}

void PictureDownloads::evict() {
    std::size_t bytes = 0;
    for (const auto& [url, e] : entries_)
        if (e.picture && e.picture->texture()) bytes += e.picture->texture()->pixels().size();
    while (bytes > kCacheBytes) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.picture && !it->second.pending &&
                (oldest == entries_.end() || it->second.keptAt < oldest->second.keptAt))
                oldest = it;
        if (oldest == entries_.end()) break;
        bytes -= oldest->second.picture->texture()->pixels().size();
        entries_.erase(oldest);
    }
}

void PictureDownloads::onFrameStart(World&) { deliver(); }

// Nothing can be waited for inside a page: what has arrived is delivered.
bool PictureDownloads::waitIdle(double) {
    deliver();
    return pendingCount() == 0;
}

} // namespace platform
