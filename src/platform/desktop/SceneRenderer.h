#pragma once

#include "platform/desktop/GlMeshCache.h"
#include "platform/desktop/GlProgram.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {
class Camera;
class Light;
class Renderer;
class RenderSettings;
class World;
} // namespace platform

namespace platform::desktop {

class GlTextureCache;

// Draws the mesh renderers of a world through each enabled camera (lowest depth first; the
// first clears to its background colour). Renderers whose bounds lie outside the camera's view
// are left out. The rest are batched: every mesh with one texture and one shading kind is a
// single instanced draw, whatever the materials' colours and texture offsets (those travel per
// instance). Opaque batches are drawn nearest first, so that the depth test spares the pixels
// of what lies behind (the ground, which spans the view, comes last); then the translucent
// ones from far to near.
//
// Shading: texture x "_Color" (tint, its alpha the opacity) x (fill + directional lights, lit
// per vertex) x the rgb of "_Color1" (flash brightness: 1 is full, a model at rest may sit
// lower), then the scene's distance fog. The fill is a soft light from the sky (brighter) and
// the ground (dimmer) whose colour is the scene's ambient light reduced to a partial tint
// (ambientTint): the lights, not the ambient, set how bright and which colour things are.
// Shaders named "Unlit...", "Particles..." or "...Additive" skip lighting; "Transparent",
// "Fade", "Particles" and "Additive" shaders, tints with alpha below 1 and textures with
// translucent pixels blend ("Additive" adds) and show both faces.
class SceneRenderer {
public:
    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int culled = 0; // renderers outside every camera's view
    };

    SceneRenderer(GlMeshCache& meshes, GlTextureCache& textures);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Into the bound framebuffer of the given size in pixels: prepare, then draw.
    void render(World& world, glm::ivec2 framebuffer);
    // Gathers what the cameras see, without a GL call; nothing of the world is kept past it.
    void prepare(World& world, glm::ivec2 framebuffer);
    // Draws what the last prepare gathered.
    void draw();
    // Whether the last prepare gathered exactly what the last draw drew (the same draws, to
    // the byte, into a framebuffer of the same size): the picture would come out the same,
    // as long as no mesh or texture changed its contents in between.
    bool repeatsLast() const;
    // Uploads the meshes and textures of everything the world's scene may draw (pooled and
    // inactive things, loaded templates) and draws each kind of shading once into one pixel,
    // so that the driver's first use of a state (a software renderer compiles code for it)
    // falls on the scene's second frame rather than on the first explosion. Before `render`.
    void warmUp(World& world);
    const Stats& stats() const { return stats_; }

    static constexpr int kMaxLights = 4;
    // How far the ambient's hue pulls the fill from white (0 none, 1 the full hue), and the
    // fill's strength from above and from below.
    static constexpr float kAmbientTintStrength = 0.3f;
    static constexpr float kSkyFill = 0.58f;
    static constexpr float kGroundFill = 0.32f;
    // The fill colour for a scene's ambient light: its hue at kAmbientTintStrength, whatever
    // its brightness; white for black.
    static glm::vec3 ambientTint(const glm::vec4& ambient);

private:
    enum Flags : std::uint32_t { kTranslucent = 1, kAdditive = 2, kUnlit = 4 };
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        glm::vec4 color1;
        glm::vec4 uvScaleOffset;
    };
    struct Item {
        const GlMeshCache::Entry* mesh = nullptr;
        unsigned texture = 0;
        std::uint32_t flags = 0;
        // Along the camera's forward: of the centre (translucent order) and of the far side
        // of the bounding sphere (opaque order).
        float depth = 0.0f;
        float farDepth = 0.0f;
        std::uint32_t sequence = 0; // where it was found, for a steady order among equals
        Instance instance;
    };
    // A run of items drawn by one instanced call.
    struct Batch {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        float order = 0.0f;
    };

    // One camera's share of a frame: its items and batches follow those of the cameras before.
    struct View {
        glm::vec4 background{0.0f}; // cleared to by the first view only
        glm::mat4 viewProjection{1.0f};
        glm::vec3 eye{0.0f};
        std::uint32_t firstBatch = 0, batchCount = 0;
        bool operator==(const View&) const = default;
    };
    // The values every pass's lighting uniforms take.
    struct Lighting {
        glm::vec3 sky{0.0f}, ground{0.0f};
        glm::vec2 fogRange{0.0f};
        glm::vec3 fogColor{0.0f};
        int count = 0;
        glm::vec3 dir[kMaxLights]{};
        glm::vec3 color[kMaxLights]{};
        bool operator==(const Lighting&) const = default;
    };

    static std::uint32_t shaderFlags(std::string_view shader);
    // Appends the items the camera sees and their batches.
    void collect(World& world, const Camera& camera, const glm::mat4& viewProjection);
    // The item of a renderer, but for its place (model, depths).
    void describe(World& world, const Renderer& r, const GlMeshCache::Entry* entry, Item& item);
    // Batches for the items from `first` on, appended.
    void makeBatches(std::size_t first);
    void gatherLights(World& world);
    void computeLighting(const RenderSettings& settings);
    void applyLighting();
    void applyEye(const glm::vec3& eye);
    // Sends every item's instance data, once a frame.
    void uploadInstances();
    void drawBatches(const glm::mat4& viewProjection, std::size_t first, std::size_t count);

    GlMeshCache& meshes_;
    GlTextureCache& textures_;
    // A program for each of untextured and textured, opaque (front faces only, no alpha) and
    // translucent (both faces): the fewer values a pixel interpolates, the cheaper it is on a
    // software renderer.
    struct Pass {
        GlProgram program;
        int uViewProj = -1, uTex = -1, uLit = -1, uFillSky = -1, uFillGround = -1, uLightCount = -1,
            uLightDir = -1, uLightColor = -1, uEye = -1, uFog = -1, uFogColor = -1;
    };
    static Pass makePass(bool textured, bool translucent);
    const Pass& passFor(const Item& item) const;

    Pass passes_[4];
    unsigned instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;

    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<Camera*> cameras_;
    std::vector<Item> items_;
    std::vector<Batch> batches_;
    std::vector<View> views_;
    std::vector<Instance> instances_;
    Lighting lighting_;
    glm::ivec2 framebuffer_{0};
    // What the last draw drew, to tell a frame that would repeat it.
    std::vector<Item> drawnItems_;
    std::vector<Batch> drawnBatches_;
    std::vector<View> drawnViews_;
    Lighting drawnLighting_;
    glm::ivec2 drawnFramebuffer_{-1};
    Stats stats_;
};

} // namespace platform::desktop
