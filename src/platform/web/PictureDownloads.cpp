#include "platform/net/PictureDownloads.h"

#include "platform/core/World.h"
#include "platform/host/ImageCodec.h"
#include "platform/log/Log.h"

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
    if (PictureDownloads::startsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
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
        PictureDownloads::finish(*d.shared_, std::move(url), std::move(picture),
                                 std::move(failure));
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

void PictureDownloads::start(const std::string& key) {
    ++shared_->inFlight;
    if (startsWithNoCase(key, "file://")) {
        std::vector<std::uint8_t> body;
        std::string failure = readFile(key, limits_.maxBytes, body);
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
    handOut(done);
}

// Nothing can be waited for inside a page: what has arrived is delivered.
bool PictureDownloads::waitIdle(double) {
    deliver();
    return pendingCount() == 0;
}

} // namespace platform
