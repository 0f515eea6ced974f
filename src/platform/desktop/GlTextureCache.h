#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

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
class GlTextureCache {
public:
    struct Entry {
        unsigned id = 0; // 0 for a picture that could not be read: draw white
        int width = 0;
        int height = 0;
        bool translucent = false; // some pixel has alpha below 255
    };

    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The texture's entry, uploading it when needed; a missing picture is logged once.
    const Entry& get(const std::shared_ptr<const Texture>& texture, const Resources& resources);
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
    std::unordered_map<const Texture*, Slot> entries_;
    unsigned white_ = 0;
    std::uint64_t revision_ = 0;
};

} // namespace platform::desktop
