#include "platform/net/PictureDownloads.h"
#include "LoopbackHttpServer.h"
#include "platform/core/World.h"
#include "platform/host/ImageCodec.h"
#include "platform/log/Log.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

using nettest::LoopbackHttpServer;
using platform::Log;
using platform::PictureDownloads;
using platform::SpritePtr;

namespace {

// Encodes a w by h picture whose bytes are all 200, four per pixel. The result is a string so that
// it can serve as a reply body or as file contents.
std::string png(int w, int h) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4), 200);
    const auto bytes = platform::ImageCodec::encodePng(w, h, rgba);
    return {bytes.begin(), bytes.end()};
}

class PictureDownloadsTest : public ::testing::Test {
protected:
    PictureDownloadsTest() {
        std::random_device rd;
        // The random numbers keep test processes that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() /
              ("tank_downloads_test_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        Log::drain();
    }
    ~PictureDownloadsTest() override {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::string file(const std::string& name, const std::string& bytes) {
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before its address is handed out.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return "file://" + (dir / name).string();
    }

    // Requests the address and waits for its answer, which is empty when none came.
    std::optional<SpritePtr> fetch(const std::string& url) {
        std::optional<SpritePtr> got;
        downloads().request(url, [&](SpritePtr p) { got = std::move(p); });
        EXPECT_TRUE(downloads().waitIdle(10.0));
        world->step(0.016f);
        return got;
    }

    PictureDownloads& downloads() { return world->service<PictureDownloads>(); }

    std::filesystem::path dir;
    // Held by pointer so that a test can end the world early with reset(); downloads() must not be
    // used after that.
    std::unique_ptr<platform::World> world = std::make_unique<platform::World>();
    LoopbackHttpServer server;
};

TEST_F(PictureDownloadsTest, AFilePictureArrivesWholeWithItsPivotAtTheLowerLeft) {
    const std::string url = file("a.png", png(12, 7));
    const auto got = fetch(url);
    ASSERT_TRUE(got && *got);
    EXPECT_EQ((*got)->nativeSize(), glm::vec2(12, 7));
    EXPECT_EQ((*got)->pivot(), glm::vec2(0, 0));
    EXPECT_EQ((*got)->texture()->pixels().size(), 12u * 7u * 4u);
}

TEST_F(PictureDownloadsTest, AnAddressIsFetchedOnceForEveryElementThatShowsIt) {
    // The 100 ms stall keeps the first transfer open while the other two requests for the same
    // address come in.
    server.on("/ad.png", {200, "Content-Type: image/png\r\n", png(8, 8), 100});
    const std::string url = server.url("/ad.png");
    std::vector<SpritePtr> got;
    for (int i = 0; i < 3; ++i) downloads().request(url, [&](SpritePtr p) { got.push_back(p); });
    EXPECT_TRUE(got.empty()) << "never answered inside the request";
    ASSERT_TRUE(downloads().waitIdle(10.0));
    ASSERT_EQ(got.size(), 3u);
    // Equal pointers show that the requesters share one sprite, not three decoded copies.
    EXPECT_TRUE(got[0] && got[0] == got[1] && got[1] == got[2]);
    EXPECT_EQ(server.hits("/ad.png"), 1);

    // Later requests are served from what was kept, on the next frame.
    downloads().request(url, [&](SpritePtr p) { got.push_back(p); });
    EXPECT_EQ(got.size(), 3u);
    world->step(0.016f);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[3], got[0]);
    EXPECT_EQ(server.hits("/ad.png"), 1);
    // Four requests, one transfer.
    EXPECT_EQ(downloads().transferCount(), 1u);
}

TEST_F(PictureDownloadsTest, ARedirectWithinTheLimitIsFollowed) {
    // The Location has no host, so it must be resolved against the address that was asked for.
    server.on("/old", {302, "Location: /new.png\r\n", "", 0});
    server.on("/new.png", {200, "", png(3, 3), 0});
    const auto got = fetch(server.url("/old"));
    ASSERT_TRUE(got && *got);
    EXPECT_EQ((*got)->nativeSize(), glm::vec2(3, 3));
}

// Every bad address or answer: one error line ending in the marker, a null picture, no crash.
TEST_F(PictureDownloadsTest, FailuresAreLoggedAndAnswerNull) {
    PictureDownloads::Limits limits;
    limits.maxBytes = 4096;
    limits.maxSide = 64;
    limits.timeoutMs = 400;
    limits.maxRedirects = 2;
    downloads().setLimits(limits);
    server.on("/missing", {404, "", "no", 0});
    server.on("/big.png", {200, "", std::string(10000, 'x'), 0});
    server.on("/text", {200, "", "<html>not a picture</html>", 0});
    server.on("/wide.png", {200, "", png(65, 2), 0});
    server.on("/tofile", {302, "Location: " + file("t.png", png(2, 2)) + "\r\n", "", 0});
    server.on("/loop", {302, "Location: /loop\r\n", "", 0});
    server.on("/slow.png", {200, "", png(2, 2), 3000});
    struct Case {
        std::string url;
        std::string why; // a part of the logged reason
    };
    const Case cases[] = {
        {"", "empty"},
        {"ftp://127.0.0.1/a.png", "only http, https and file"},
        {"data:image/png;base64,AAAA", "only http, https and file"},
        {"gopher://127.0.0.1/", "only http, https and file"},
        {server.url("/missing"), "404"},
        {server.url("/big.png"), "larger than 4096 bytes"},
        {file("big.png", std::string(5000, 'x')), "larger than 4096 bytes"},
        {server.url("/text"), "no PNG or JPEG"},
        {file("bad.png", "\x89PNG\r\n\x1a\n garbage"), "does not decode"},
        {server.url("/wide.png"), "65x2 is outside"},
        {server.url("/tofile"), "Protocol"},
        {server.url("/loop"), "redirect"},
        {server.url("/slow.png"), "imeout"},
        {"file://" + (dir / "none.png").string(), "no regular file"},
        {"file://" + dir.string(), "no regular file"},
        {"file:///dev/zero", "no regular file"},
        {"file://example.com" + (dir / "t.png").string(), "does not parse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Log::drain();
        const auto got = fetch(c.url);
        ASSERT_TRUE(got.has_value()) << "the requester is always answered";
        EXPECT_EQ(*got, nullptr);
        const auto lines = Log::drain(platform::LogLevel::Error);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
        EXPECT_TRUE(lines[0].ends_with("-----------------")) << lines[0];
    }
}

// Regular files whose reads may never end hold no picture: the kernel's own files claim to be
// empty, and its log (readable by root) keeps its reader waiting for the next kernel message.
// They are refused unread, and the world still ends.
TEST_F(PictureDownloadsTest, AFileThatClaimsToBeEmptyIsNotRead) {
    std::vector<std::string> urls = {file("empty.png", ""), "file:///proc/self/status"};
    if (::access("/proc/kmsg", R_OK) == 0) urls.push_back("file:///proc/kmsg");
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        Log::drain();
        const auto got = fetch(url);
        ASSERT_TRUE(got.has_value()) << "answered within the time limit";
        EXPECT_EQ(*got, nullptr);
        const auto lines = Log::drain(platform::LogLevel::Error);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("the file is empty"), std::string::npos) << lines[0];
    }
}

TEST_F(PictureDownloadsTest, AFailedAddressIsTriedAgainByALaterRequest) {
    // No reply is set for the path yet, so the first fetch gets a 404. A failure must not be kept
    // the way a picture is, or the second fetch would never reach the server.
    const std::string url = server.url("/later.png");
    EXPECT_EQ(fetch(url).value_or(nullptr), nullptr);
    server.on("/later.png", {200, "", png(2, 2), 0});
    EXPECT_NE(fetch(url).value_or(nullptr), nullptr);
    EXPECT_EQ(server.hits("/later.png"), 2);
}

TEST_F(PictureDownloadsTest, AnAnswerForADestroyedOwnerIsDropped) {
    platform::Entity& owner = world->createEntity("Element");
    bool called = false;
    downloads().request(
        file("o.png", png(2, 2)), [&](SpritePtr) { called = true; }, &owner);
    world->destroy(owner);
    EXPECT_TRUE(downloads().waitIdle(10.0));
    world->step(0.016f);
    EXPECT_FALSE(called);
}

// The stall outlasts the test's own time limit: a world that waited for it would fail.
TEST_F(PictureDownloadsTest, TheWorldEndsWithoutWaitingForAStalledTransfer) {
    // Ten minutes. The server's own stall loop watches its stop flag, so the fixture still comes
    // down quickly.
    server.on("/stall.png", {200, "", png(2, 2), 600000});
    bool called = false;
    downloads().request(server.url("/stall.png"), [&](SpritePtr) { called = true; });
    world->step(0.016f);
    world.reset();
    EXPECT_FALSE(called);
}

} // namespace
