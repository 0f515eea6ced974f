#include "platform/desktop/GlApi.h"

#include "platform/desktop/GlTextureCache.h"

#include "platform/core/JsonText.h"
#include "platform/log/Log.h"
#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace platform::desktop {
namespace {

// Looks at the alpha bytes alone, at offsets 3, 7, 11 and so on, and stops at the first one below
// 255; an empty span counts as opaque.
bool anyTranslucent(std::span<const std::uint8_t> rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] < 255) return true;
    return false;
}

// Rows [y0, y1) of the next mipmap level: each texel the mean of the 2 x 2 (or, along a side
// of one texel, 2 x 1) texels it covers; with an odd size the last row or column is left out,
// as GL allows. dst holds the whole level.
void halveRows(const std::vector<std::uint8_t>& src, int w, int h, std::vector<std::uint8_t>& dst,
               int y0, int y1) {
    const int nw = std::max(1, w / 2);
    const int dx = w > 1 ? 1 : 0, dy = h > 1 ? 1 : 0;
    auto at = [&](int x, int y, int c) {
        return int(src[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + std::size_t(c)]);
    };
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < nw; ++x) {
            const int sx = x * (dx + 1), sy = y * (dy + 1);
            for (int c = 0; c < 4; ++c) {
                const int sum = at(sx, sy, c) + at(sx + dx, sy, c) + at(sx, sy + dy, c) +
                                at(sx + dx, sy + dy, c);
                dst[(std::size_t(y) * std::size_t(nw) + std::size_t(x)) * 4 + std::size_t(c)] =
                    std::uint8_t((sum + 2) / 4);
            }
        }
}

std::size_t levelBytes(int w, int h) { return std::size_t(w) * std::size_t(h) * 4; }

void halve(const std::vector<std::uint8_t>& src, int w, int h, std::vector<std::uint8_t>& dst) {
    const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
    dst.resize(levelBytes(nw, nh));
    halveRows(src, w, h, dst, 0, nh);
}

int mipLevels(int w, int h) {
    int n = 1;
    while (w > 1 || h > 1) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        ++n;
    }
    return n;
}

void setFilters(bool mipmaps) {
    // One mip level a pixel: trilinear filtering doubles the texture work of a software
    // renderer, which the ground (the whole screen) feels most.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

} // namespace

GlTextureCache::GlTextureCache() {
    const std::uint8_t px[4] = {255, 255, 255, 255};
    white_ = upload(1, 1, px);
}

GlTextureCache::~GlTextureCache() {
    for (Upload& u : uploads_) glDeleteTextures(1, &u.id);
    for (auto& [key, slot] : entries_)
        if (slot.entry.id) glDeleteTextures(1, &slot.entry.id);
    if (white_) glDeleteTextures(1, &white_);
}

unsigned GlTextureCache::upload(int width, int height, std::span<const std::uint8_t> rgba,
                                bool mipmaps) {
    if (width <= 0 || height <= 0) return 0;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> level(rgba.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba.data() + row * static_cast<std::size_t>(height - 1 - y), row,
                    level.data() + row * static_cast<std::size_t>(y));
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The mipmaps are made here: llvmpipe's glGenerateMipmap stalls a frame for 100-200 ms.
    std::vector<std::uint8_t> next;
    int w = width, h = height, mip = 0;
    for (;;) {
        glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
        if (!mipmaps || (w == 1 && h == 1)) break;
        halve(level, w, h, next);
        level.swap(next);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        ++mip;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mip);
    setFilters(mipmaps);
    return id;
}

bool GlTextureCache::wantsMipmaps(const Resources& resources, const std::string& path) {
    const std::string side = path + ".texture";
    if (!resources.exists(side, {".json"})) return true;
    const auto text = resources.readText(side, {".json"});
    if (!text) return true;
    const auto doc = JsonText::parse(*text, true);
    // Only an object can be searched by key; any other document takes the end iterator and so
    // falls into the error branch with a missing or non-boolean value.
    const auto it = doc.is_object() ? doc.find("mipmaps") : doc.end();
    if (it == doc.end() || !it->is_boolean()) {
        Log::error("{}.texture.json: expected {{\"mipmaps\": true or false}}; mipmaps are made",
                   path);
        return true;
    }
    return it->get<bool>();
}

const GlTextureCache::Entry& GlTextureCache::get(const std::shared_ptr<const Texture>& texture,
                                                 const Resources& resources, bool mayWait) {
    auto it = entries_.find(texture.get());
    // A new Texture may reuse a freed one's address; the weak owner tells them apart.
    if (it != entries_.end() && it->second.owner.lock() == texture) {
        // A caller that cannot wait gets the rest of a sliced upload now.
        if (it->second.entry.pending && !mayWait) {
            for (Upload& u : uploads_)
                if (u.key == texture.get()) {
                    int all = std::numeric_limits<int>::max();
                    advance(u, *texture, all);
                    finish(u);
                }
            std::erase_if(uploads_, [&](const Upload& u) { return u.key == texture.get(); });
        }
        return it->second.entry;
    }
    if (it != entries_.end()) drop(texture.get());

    ++revision_;
    Entry e;
    if (texture->inMemory() && mayWait && sliceBudget_ > 0 &&
        texture->width() * texture->height() > kSliceAbove) {
        e.width = texture->width();
        e.height = texture->height();
        e.pending = true;
        Upload u;
        u.key = texture.get();
        u.levels = mipLevels(e.width, e.height);
        u.width = e.width;
        u.height = e.height;
        glGenTextures(1, &u.id);
        glBindTexture(GL_TEXTURE_2D, u.id);
        // Every level's storage first, so the texture is complete once the rows are in.
        for (int l = 0, w = e.width, h = e.height; l < u.levels; ++l) {
            glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
        }
        u.cur.resize(levelBytes(e.width, e.height));
        uploads_.push_back(std::move(u));
    } else if (texture->inMemory()) {
        e.width = texture->width();
        e.height = texture->height();
        e.translucent = anyTranslucent(texture->pixels());
        e.id = upload(e.width, e.height, texture->pixels());
    } else if (const auto file =
                   resources.find(texture->path(), {".png", ".jpg", ".jpeg"}, false)) {
        int w = 0, h = 0, n = 0;
        stbi_uc* pixels = stbi_load(file->string().c_str(), &w, &h, &n, 4);
        if (!pixels) {
            Log::error("texture '{}': {} cannot be read ({}); drawn white", texture->path(),
                       file->string(), stbi_failure_reason());
        } else {
            const std::span<const std::uint8_t> rgba(pixels, std::size_t(w) * std::size_t(h) * 4);
            e.width = w;
            e.height = h;
            e.translucent = anyTranslucent(rgba);
            e.id = upload(w, h, rgba, wantsMipmaps(resources, texture->path()));
            stbi_image_free(pixels);
        }
    } else {
        Log::error("texture '{}' not found under {}; drawn white", texture->path(),
                   resources.root().string());
    }
    return entries_.emplace(texture.get(), Slot{texture, e}).first->second.entry;
}

bool GlTextureCache::advance(Upload& u, const Texture& texture, int& texels) {
    glBindTexture(GL_TEXTURE_2D, u.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    while (texels > 0) {
        const int rows = std::clamp(texels / u.width, 1, u.height - u.row);
        const std::size_t row = std::size_t(u.width) * 4;
        if (u.level == 0) {
            // Rows bottom first, as the picture's v counts.
            const std::uint8_t* src = texture.pixels().data();
            for (int y = u.row; y < u.row + rows; ++y) {
                std::uint8_t* dst = u.cur.data() + row * std::size_t(y);
                std::copy_n(src + row * std::size_t(u.height - 1 - y), row, dst);
                if (!u.translucent)
                    u.translucent = anyTranslucent(std::span<const std::uint8_t>(dst, row));
            }
        } else {
            halveRows(u.prev, u.prevWidth, u.prevHeight, u.cur, u.row, u.row + rows);
        }
        glTexSubImage2D(GL_TEXTURE_2D, u.level, 0, u.row, u.width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                        u.cur.data() + row * std::size_t(u.row));
        u.row += rows;
        texels -= rows * u.width;
        if (u.row < u.height) continue;
        if (u.level + 1 >= u.levels) return true;
        u.prev.swap(u.cur);
        u.prevWidth = u.width;
        u.prevHeight = u.height;
        u.width = std::max(1, u.width / 2);
        u.height = std::max(1, u.height / 2);
        u.cur.resize(levelBytes(u.width, u.height));
        u.row = 0;
        ++u.level;
    }
    return false;
}

void GlTextureCache::finish(Upload& u) {
    glBindTexture(GL_TEXTURE_2D, u.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, u.levels - 1);
    setFilters(u.levels > 1);
    auto it = entries_.find(u.key);
    if (it == entries_.end()) {
        glDeleteTextures(1, &u.id);
    } else {
        it->second.entry.id = u.id;
        it->second.entry.translucent = u.translucent;
        it->second.entry.pending = false;
        ++revision_;
    }
    u.id = 0;
}

void GlTextureCache::pump() {
    int texels = sliceBudget_;
    while (!uploads_.empty() && texels > 0) {
        Upload& u = uploads_.front();
        auto it = entries_.find(u.key);
        const auto texture = it == entries_.end() ? nullptr : it->second.owner.lock();
        if (!texture) { // gone before it was shown
            drop(u.key);
            continue;
        }
        if (!advance(u, *texture, texels)) return;
        finish(u);
        uploads_.erase(uploads_.begin());
    }
}

void GlTextureCache::drop(const Texture* key) {
    for (auto u = uploads_.begin(); u != uploads_.end(); ++u)
        if (u->key == key) {
            glDeleteTextures(1, &u->id);
            uploads_.erase(u);
            break;
        }
    if (auto it = entries_.find(key); it != entries_.end()) {
        if (it->second.entry.id) glDeleteTextures(1, &it->second.entry.id);
        entries_.erase(it);
    }
}

void GlTextureCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            std::erase_if(uploads_, [&](Upload& u) {
                if (u.key != it->first) return false;
                glDeleteTextures(1, &u.id);
                return true;
            });
            if (it->second.entry.id) glDeleteTextures(1, &it->second.entry.id);
            ++revision_;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace platform::desktop
