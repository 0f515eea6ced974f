// Template JSON: an entity tree with components, read through each component's declaration
// into a prototype. Nested "$template" and "@" references reach the core test templates.
#include "platform/core/JsonText.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "scratch_dir.h"

#include <cstdint>
#include <string_view>

namespace {
ScratchDir* root = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::setQuiet(true);
    root = new ScratchDir;
    std::error_code ec;
    std::filesystem::copy(TANK_FUZZ_TEMPLATES, root->path(),
                          std::filesystem::copy_options::recursive, ec);
    std::atexit([] { delete root; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json j = platform::JsonText::parse(text, true);
    if (j.is_object()) {
        platform::World world;
        world.resources().setRoot(root->path());
        world.templates().build(j, "Prefabs/Fuzz");
    }
    platform::Log::drain();
    return 0;
}
