#include "desktop/GlTestContext.h"
#include "desktop/TempDir.h"

#include "platform/desktop/GlTextureCache.h"
#include "platform/log/Log.h"
#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

namespace {

using desktoptest::GlTest;
using platform::Log;
using platform::desktop::GlTextureCache;

struct SideFileCase {
    const char* name;
    std::optional<const char*> text; // none: no side file at all
    bool mipmaps;
    bool logged;
};

class TextureSideFileTest : public ::testing::TestWithParam<SideFileCase> {};

TEST_P(TextureSideFileTest, SaysWhetherThePictureGetsMipmaps) {
    const SideFileCase& c = GetParam();
    desktoptest::TempDir dir;
    std::filesystem::create_directories(dir / "Textures");
    if (c.text) std::ofstream(dir / "Textures/Ground.texture.json") << *c.text;
    // The cases share one side file name, so a message left by an earlier one could pass for this
    // one's.
    Log::drain();
    const bool mipmaps =
        GlTextureCache::wantsMipmaps(platform::Resources(dir.path()), "Textures/Ground");
    EXPECT_EQ(mipmaps, c.mipmaps);
    EXPECT_EQ(Log::contains("Textures/Ground.texture.json"), c.logged);
}

INSTANTIATE_TEST_SUITE_P(
    SideFiles, TextureSideFileTest,
    ::testing::Values(SideFileCase{"None", std::nullopt, true, false},
                      SideFileCase{"Off", "{\"mipmaps\": false}", false, false},
                      SideFileCase{"OnWithComment", "// kept\n{\"mipmaps\": true}", true, false},
                      SideFileCase{"NotJson", "{mipmaps: no", true, true},
                      SideFileCase{"NotABoolean", "{\"mipmaps\": 0}", true, true},
                      SideFileCase{"NotAnObject", "[false]", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Pictures sent over several frames ----------------------------------------------------

struct SliceCase {
    int width, height, budget;
};

void PrintTo(const SliceCase& c, std::ostream* os) {
    *os << c.width << " x " << c.height << ", " << c.budget << " texels a pump";
}

// A picture with a pattern that differs in every row and column, translucent in one corner.
std::shared_ptr<platform::Texture> pattern(int w, int h) {
    std::vector<std::uint8_t> rgba(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            p[0] = std::uint8_t(x * 7 + y);
            p[1] = std::uint8_t(y * 5);
            p[2] = std::uint8_t((x ^ y) * 3);
            p[3] = x > w - 3 && y > h - 3 ? 100 : 255;
        }
    return platform::Texture::fromPixels(w, h, std::move(rgba));
}

std::vector<std::vector<std::uint8_t>> levels(unsigned id, int w, int h) {
    std::vector<std::vector<std::uint8_t>> out;
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int l = 0;; ++l) {
        out.emplace_back(std::size_t(w) * std::size_t(h) * 4);
        glGetTexImage(GL_TEXTURE_2D, l, GL_RGBA, GL_UNSIGNED_BYTE, out.back().data());
        if (w == 1 && h == 1) break;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    return out;
}

class SlicedUploadTest : public GlTest, public ::testing::WithParamInterface<SliceCase> {};

// Every level of a sliced upload holds what the upload at once gives, and the entry is pending
// (nothing drawn) until the last of them is in.
TEST_P(SlicedUploadTest, EndsWithTheSameTexelsAsAnUploadAtOnce) {
    const SliceCase& c = GetParam();
    const auto texture = pattern(c.width, c.height);
    const platform::Resources resources;
    GlTextureCache atOnce, sliced;
    sliced.setSliceBudget(c.budget);
    const GlTextureCache::Entry whole = atOnce.get(texture, resources, true);
    ASSERT_FALSE(whole.pending);
    EXPECT_TRUE(whole.translucent);

    EXPECT_TRUE(sliced.get(texture, resources, true).pending);
    const std::uint64_t revision = sliced.revision();
    int pumps = 0;
    while (sliced.get(texture, resources, true).pending && pumps < 1000) {
        EXPECT_EQ(sliced.revision(), revision) << "nothing to redraw before the picture is in";
        sliced.pump();
        ++pumps;
    }
    const GlTextureCache::Entry done = sliced.get(texture, resources, true);
    ASSERT_FALSE(done.pending);
    EXPECT_GT(sliced.revision(), revision) << "its arrival redraws the frame";
    EXPECT_GE(pumps, c.width * c.height / c.budget);
    EXPECT_TRUE(done.translucent);
    EXPECT_EQ(sliced.pendingUploads(), 0u);
    EXPECT_EQ(levels(done.id, c.width, c.height), levels(whole.id, c.width, c.height));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SlicedUploadTest,
                         ::testing::Values(SliceCase{300, 300, 20000}, SliceCase{301, 257, 7919},
                                           SliceCase{1000, 70, 1000}, SliceCase{3, 30000, 4096}));

TEST_F(GlTest, APendingPictureIsFinishedForACallerThatCannotWaitAndDroppedWhenGone) {
    const platform::Resources resources;
    GlTextureCache cache;
    cache.setSliceBudget(1000);
    auto texture = pattern(400, 400);
    ASSERT_TRUE(cache.get(texture, resources, true).pending);
    cache.pump();
    const GlTextureCache::Entry& now = cache.get(texture, resources);
    EXPECT_FALSE(now.pending);
    EXPECT_NE(now.id, 0u);
    EXPECT_EQ(cache.pendingUploads(), 0u);

    auto gone = pattern(500, 500);
    ASSERT_TRUE(cache.get(gone, resources, true).pending);
    gone.reset();
    cache.pump();
    EXPECT_EQ(cache.pendingUploads(), 0u);
}

TEST_F(GlTest, SmallPicturesAndPicturesWithoutBudgetGoUpAtOnce) {
    const platform::Resources resources;
    GlTextureCache cache;
    cache.setSliceBudget(1000);
    EXPECT_FALSE(cache.get(pattern(256, 256), resources, true).pending);
    cache.setSliceBudget(0);
    EXPECT_FALSE(cache.get(pattern(600, 600), resources, true).pending);
}

} // namespace
