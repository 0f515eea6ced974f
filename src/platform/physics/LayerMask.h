#pragma once

#include <cstdint>
#include <initializer_list>

namespace platform {

// Collision layers are the entity layers 0..31; a mask holds one bit per layer.
class LayerMask {
public:
    static constexpr std::uint32_t all = 0xFFFFFFFFu;
    static constexpr std::uint32_t none = 0u;

    // The bit of one layer (layer 15 gives 0x8000); 0 for a layer outside 0..31.
    static constexpr std::uint32_t bit(int layer) {
        return layer >= 0 && layer < 32 ? 1u << layer : 0u;
    }
    static constexpr std::uint32_t of(std::initializer_list<int> layers) {
        std::uint32_t mask = 0;
        for (int layer : layers) mask |= bit(layer);
        return mask;
    }
    static constexpr bool contains(std::uint32_t mask, int layer) {
        return (mask & bit(layer)) != 0;
    }
};

constexpr std::uint32_t layerBit(int layer) { return LayerMask::bit(layer); }

} // namespace platform
