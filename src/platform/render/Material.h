#pragma once

#include "platform/core/InternedString.h"
#include "platform/core/ObjectPool.h"
#include "platform/render/Texture.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Named shader parameters: colours ("_Color" tint, "_Color1" flash brightness) and textures
// ("_MainTex") with a scale and offset in texture space. A plain value, copied to make the
// per-renderer instances; parameters are few, so they live in small lists. Names are interned
// and the lists come from the object pool, so an effect's instance copied from its shared
// material and freed with it leaves the heap alone once the pool is warm.
class Material {
public:
    struct ColorParam {
        InternedString name;
        glm::vec4 value{1.0f};
    };
    struct TextureParam {
        InternedString name;
        std::shared_ptr<const Texture> texture;
        glm::vec2 scale{1.0f};
        glm::vec2 offset{0.0f};
    };

    static constexpr std::string_view kMainColor = "_Color";
    static constexpr std::string_view kMainTexture = "_MainTex";

    Material() = default;
    explicit Material(std::string_view shader) : shader_(shader) {}

    const std::string& shader() const { return shader_.str(); }
    void setShader(std::string_view shader) { shader_ = shader; }

    bool hasColor(std::string_view name) const { return findColor(name) != nullptr; }
    // A colour that was never set reads as white, the neutral tint.
    glm::vec4 color(std::string_view name) const;
    void setColor(std::string_view name, const glm::vec4& value);
    glm::vec4 mainColor() const { return color(kMainColor); }
    void setMainColor(const glm::vec4& value) { setColor(kMainColor, value); }

    bool hasTexture(std::string_view name) const { return findTexture(name) != nullptr; }
    std::shared_ptr<const Texture> texture(std::string_view name) const;
    void setTexture(std::string_view name, std::shared_ptr<const Texture> texture);
    glm::vec2 textureScale(std::string_view name) const;
    void setTextureScale(std::string_view name, const glm::vec2& scale);
    glm::vec2 textureOffset(std::string_view name) const;
    void setTextureOffset(std::string_view name, const glm::vec2& offset);
    std::shared_ptr<const Texture> mainTexture() const { return texture(kMainTexture); }
    void setMainTexture(std::shared_ptr<const Texture> t) {
        setTexture(kMainTexture, std::move(t));
    }
    glm::vec2 mainTextureScale() const { return textureScale(kMainTexture); }
    void setMainTextureScale(const glm::vec2& s) { setTextureScale(kMainTexture, s); }
    glm::vec2 mainTextureOffset() const { return textureOffset(kMainTexture); }
    void setMainTextureOffset(const glm::vec2& o) { setTextureOffset(kMainTexture, o); }

    using ColorList = std::vector<ColorParam, PoolAllocator<ColorParam>>;
    using TextureList = std::vector<TextureParam, PoolAllocator<TextureParam>>;
    // Everything set, for the backend to bind.
    const ColorList& colors() const { return colors_; }
    const TextureList& textures() const { return textures_; }

private:
    const ColorParam* findColor(std::string_view name) const;
    const TextureParam* findTexture(std::string_view name) const;
    // The texture's entry, added (with no picture) when missing.
    TextureParam& textureSlot(std::string_view name);

    InternedString shader_{"Standard"};
    ColorList colors_;
    TextureList textures_;
};

} // namespace platform
