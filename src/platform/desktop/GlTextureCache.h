#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {
class Resources;
class Texture;
} // namespace platform

namespace platform::desktop {

// GL textures for the engine's Texture objects: pixels in memory are uploaded as they are,
// pictures by path are read (PNG or JPEG) from the resource root on first use. Entries die
// with their Texture. Rows are stored bottom first, so texture coordinate v = 0 is the
// bottom of the picture, as meshes and sprites count it.
//
// Pictures get mipmaps unless a side file beside them says otherwise, e.g.
// "Textures/Ground/Grass.texture.json": {"mipmaps": false}. Choosing a mip level costs a
// software renderer dearly on every pixel; a picture that is never drawn much smaller than
// its size (the ground, seen from one height) looks the same without.
//
// With a slice budget set, a large picture in memory that a caller may wait for (one arriving
// from outside mid-game, such as an advertisement's) is uploaded over several frames: each
// `pump` turns rows the right way up, builds the next mipmap rows and sends them, up to the
// budget, and the entry reads as pending until the last level is in. One such picture in one
// frame (1000 x 524: flip, scan, mipmaps and upload) cost a frame about 5 ms.
class GlTextureCache {
public:
    struct Entry {
        unsigned id = 0; // 0 for a picture that could not be read: draw white
        int width = 0;
        int height = 0;
        bool translucent = false; // some pixel has alpha below 255
        bool pending = false;     // still being uploaded: draw nothing yet
    };
    // Pictures in memory larger than this many texels are sliced when a budget is set.
    static constexpr int kSliceAbove = 256 * 256;

    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The texture's entry, uploading it when needed; a missing picture is logged once. With
    // mayWait, a large picture in memory may come back pending (see above).
    const Entry& get(const std::shared_ptr<const Texture>& texture, const Resources& resources,
                     bool mayWait = false);
    // Texels of sliced uploads done per pump; 0 (the default) uploads every picture at once.
    void setSliceBudget(int texels) { sliceBudget_ = texels; }
    // Once a frame, before gathering it: carries the sliced uploads on.
    void pump();
    std::size_t pendingUploads() const { return uploads_.size(); }
    // A 1 x 1 white texture, what untextured things sample.
    unsigned white() const { return white_; }

    // Frees the GL textures of Texture objects that are gone.
    void collect();
    std::size_t size() const { return entries_.size(); }
    // Counts GL textures made and freed: while it stands, every id shows the same picture.
    std::uint64_t revision() const { return revision_; }

    // RGBA rows from the top, as a new GL texture, with mipmaps or plain bilinear.
    static unsigned upload(int width, int height, std::span<const std::uint8_t> rgba,
                           bool mipmaps = true);
    // Whether the picture at a resource path wants mipmaps, by its side file (see above);
    // a broken side file is logged and counts as none.
    static bool wantsMipmaps(const Resources& resources, const std::string& path);

private:
    struct Slot {
        std::weak_ptr<const Texture> owner;
        Entry entry;
    };
    // A sliced upload: the level being sent and the one before it, rows bottom first.
    struct Upload {
        const Texture* key = nullptr;
        unsigned id = 0;
        int levels = 1;                       // mip levels in all
        int level = 0, width = 0, height = 0; // the level being sent, its size
        int row = 0;                          // its next row
        int prevWidth = 0, prevHeight = 0;
        std::vector<std::uint8_t> prev, cur;
        bool translucent = false;
    };
    // Sends up to `texels` texels of the upload; true when its last level is in.
    bool advance(Upload& u, const Texture& texture, int& texels);
    void finish(Upload& u);
    void drop(const Texture* key);

    std::unordered_map<const Texture*, Slot> entries_;
    std::vector<Upload> uploads_; // in the order they were asked for
    int sliceBudget_ = 0;
    unsigned white_ = 0;
    std::uint64_t revision_ = 0;
};

} // namespace platform::desktop
