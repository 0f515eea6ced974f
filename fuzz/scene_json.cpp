// Scene JSON ("Scenes/<name>"): a list of entity trees, read from a file as a scene load does.
#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "scratch_dir.h"

#include <cstdint>
#include <cstdlib>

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
    root->write("Scenes/Fuzz.json", data, size);
    platform::World world;
    world.resources().setRoot(root->path());
    world.templates().scene("Fuzz");
    platform::Log::drain();
    return 0;
}
