/*
 * Runs GlTextureCache::wantsMipmaps against a throwaway resource folder, with a different side
 * file in each case. Mipmaps are the default: of these cases only a well-formed object holding the
 * boolean false turns them off. A side file that is there but unusable keeps them on and is named
 * in the log.
 */
#include "desktop/TempDir.h"

#include "platform/desktop/GlTextureCache.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace {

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

} // namespace
