#include "platform/host/StbImageDecoder.h"

#include <climits>
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <cstring>

// The system's stb_image compiled into this file alone. Its assertions stay live in Debian's
// libstb.so, and some of them fail on crafted files, so here they jump back to the entry point
// instead. Everything stb allocates goes through a per-thread list, so the allocations of an
// abandoned decode are freed after the jump. stb keeps no destructible C++ state on the stack,
// so the jump skips no destructors.
namespace {

[[noreturn]] void assertionFailed();
void* allocate(std::size_t size);
void* reallocate(void* p, std::size_t size);
void release(void* p);

} // namespace

#define STB_IMAGE_STATIC // internal linkage: nothing clashes with libstb.so
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_ASSERT(x) ((x) ? (void)0 : assertionFailed())
#define STBI_MALLOC(size) allocate(size)
#define STBI_REALLOC(p, size) reallocate(p, size)
#define STBI_FREE(p) release(p)
#include <stb/stb_image.h>

namespace {

// Each allocation carries a header linking it into the thread's list; the header keeps the
// alignment malloc gives.
struct alignas(std::max_align_t) Block {
    Block* prev;
    Block* next;
};

struct DecodeState {
    std::jmp_buf jump;
    Block* blocks = nullptr;
    bool active = false;
};

thread_local DecodeState state;

void link(Block* b) {
    b->prev = nullptr;
    b->next = state.blocks;
    if (state.blocks) state.blocks->prev = b;
    state.blocks = b;
}

void unlink(Block* b) {
    if (b->prev)
        b->prev->next = b->next;
    else
        state.blocks = b->next;
    if (b->next) b->next->prev = b->prev;
}

// Zeroed: a crafted file can make stb decode with a Huffman table it never defined, and an
// all-zero table decodes nothing instead of indexing with garbage.
void* allocate(std::size_t size) {
    if (size > SIZE_MAX - sizeof(Block)) return nullptr;
    auto* b = static_cast<Block*>(std::calloc(1, sizeof(Block) + size));
    if (!b) return nullptr;
    link(b);
    return b + 1;
}

void* reallocate(void* p, std::size_t size) {
    if (!p) return allocate(size);
    if (size > SIZE_MAX - sizeof(Block)) return nullptr;
    Block* old = static_cast<Block*>(p) - 1;
    unlink(old);
    auto* b = static_cast<Block*>(std::realloc(old, sizeof(Block) + size));
    if (!b) {
        link(old); // realloc failed: the old block is still ours
        return nullptr;
    }
    link(b);
    return b + 1;
}

void release(void* p) {
    if (!p) return;
    Block* b = static_cast<Block*>(p) - 1;
    unlink(b);
    std::free(b);
}

void releaseAll() {
    while (state.blocks) {
        Block* b = state.blocks;
        state.blocks = b->next;
        std::free(b);
    }
}

void assertionFailed() {
    if (!state.active) std::abort(); // no decode to return to
    std::longjmp(state.jump, 1);
}

enum class Mode { Info, Decode };

// The guarded call. Only trivially destructible locals live between setjmp and a longjmp, and
// the locals changed after setjmp are volatile, as the jump requires. Returns stb's failure
// reason, or null when it succeeded; `pixels` stays null unless Mode::Decode succeeded, and
// then stays in the list for the caller to copy.
const char* run(Mode mode, const stbi_uc* bytes, int length, int* w, int* h, stbi_uc** pixels) {
    *pixels = nullptr;
    state.active = true;
    if (setjmp(state.jump) != 0) {
        state.active = false;
        return "corrupt data: an internal check of the decoder failed";
    }
    int channels = 0;
    const char* failure = nullptr;
    if (mode == Mode::Info) {
        if (!stbi_info_from_memory(bytes, length, w, h, &channels)) failure = stbi_failure_reason();
    } else {
        *pixels = stbi_load_from_memory(bytes, length, w, h, &channels, 4);
        if (!*pixels) failure = stbi_failure_reason();
    }
    state.active = false;
    return failure ? failure : nullptr;
}

platform::stb_decoder::Result guarded(Mode mode, std::span<const std::uint8_t> bytes) {
    platform::stb_decoder::Result result;
    if (state.active) {
        result.failure = "a decode is already running on this thread";
        return result;
    }
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        result.failure = "too many bytes";
        return result;
    }
    int w = 0, h = 0;
    stbi_uc* pixels = nullptr;
    const char* failure = run(mode, bytes.data(), static_cast<int>(bytes.size()), &w, &h, &pixels);
    if (failure) {
        result.failure = failure;
    } else {
        result.ok = true;
        result.width = w;
        result.height = h;
        if (pixels)
            result.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) *
                                                    static_cast<std::size_t>(h) * 4);
    }
    releaseAll(); // the pixels, and whatever an abandoned decode left behind
    return result;
}

} // namespace

namespace platform::stb_decoder {

Result info(std::span<const std::uint8_t> bytes) { return guarded(Mode::Info, bytes); }

Result decode(std::span<const std::uint8_t> bytes) { return guarded(Mode::Decode, bytes); }

} // namespace platform::stb_decoder
