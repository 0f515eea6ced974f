// What both builds' picture downloads share: the kept pictures, the waiters of each address,
// the checks before a transfer and the hand-out at the frame's start. Only the transfer
// itself (libcurl's worker on the desktop, the page's fetch in the browser) differs.
#include "platform/net/PictureDownloads.h"

#include "platform/core/World.h"
#include "platform/host/ImageCodec.h"
#include "platform/log/Log.h"
#include "platform/log/LogText.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

constexpr std::string_view kFailureEnd = "-----------------";

} // namespace

bool PictureDownloads::startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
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
    start(key);
}

void PictureDownloads::handOut(std::vector<Finished>& done) {
    for (Finished& f : done) {
        auto it = entries_.find(f.url);
        if (it == entries_.end()) continue;
        Entry& entry = it->second;
        entry.pending = false;
        if (f.picture) {
            if (!entry.picture) entry.keptAt = ++keepCounter_;
            entry.picture = f.picture;
        } else {
            Log::error("picture download '{}': {}{}", LogText::shorten(f.url), f.failure,
                       kFailureEnd);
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

} // namespace platform
