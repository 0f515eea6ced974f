#include "platform/desktop/GlApi.h"

#include "platform/desktop/SceneRenderer.h"

#include "platform/core/World.h"
#include "platform/desktop/GlTextureCache.h"
#include "platform/desktop/Showable.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace platform::desktop {
namespace {

// Lighting is per vertex: with directional lights and flat-faced models it matches per-pixel
// lighting, and it keeps the fragment work (most of a frame on a software renderer) small.
// The lights carry the brightness; the scene's ambient colour only tints a soft sky-to-ground
// fill under them, so a strongly coloured ambient never drowns the colours of things.
// Everything that does not need the texture is folded per vertex into as few values as can
// be: a pixel's colour is texture x vLit + vFog (fog's mix written out), or just vLit.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iColor1;
layout(location = 9) in vec4 iUvST;
uniform mat4 uViewProj;
uniform bool uLit;
uniform vec3 uFillSky;
uniform vec3 uFillGround;
uniform int uLightCount;
uniform vec3 uLightDir[4];
uniform vec3 uLightColor[4];
uniform vec3 uEye;
uniform vec2 uFog; // start, 1 / (end - start); 0 for no fog
uniform vec3 uFogColor; // black for additive things, which fade out instead
#ifdef TRANSLUCENT
out vec4 vLit;     // tint x light x flash, faded by the fog; alpha the opacity
out vec4 vLitBack; // the same on back faces, seen where culling is off
#else
out vec3 vLit;
#endif
#ifdef TEXTURED
out vec2 vUv;
out vec3 vFog; // what the fog adds
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    // Inverse transpose of rotation x scale, without an inverse: divide by squared scale.
    vec3 s2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz),
                   dot(iModel2.xyz, iModel2.xyz));
    vec3 n = normalize(mat3(model) * (aNormal / max(s2, vec3(1e-12))));
    vec3 front = vec3(1.0), back = vec3(1.0);
    if (uLit) {
        float up = n.y * 0.5 + 0.5;
        front = mix(uFillGround, uFillSky, up);
        back = mix(uFillGround, uFillSky, 1.0 - up);
        for (int i = 0; i < uLightCount; ++i) {
            float d = dot(n, -uLightDir[i]);
            front += uLightColor[i] * max(d, 0.0);
            back += uLightColor[i] * max(-d, 0.0);
        }
    }
    vec4 world = model * vec4(aPos, 1.0);
    float fog = clamp((distance(world.xyz, uEye) - uFog.x) * uFog.y, 0.0, 1.0);
    vec3 tint = iColor.rgb * iColor1.rgb * (1.0 - fog);
    vec3 fogAdd = uFogColor * fog;
#ifdef TEXTURED
    vUv = aUv * iUvST.xy + iUvST.zw;
    vFog = fogAdd;
    fogAdd = vec3(0.0);
#endif
#ifdef TRANSLUCENT
    vLit = vec4(tint * front + fogAdd, iColor.a);
    vLitBack = vec4(tint * back + fogAdd, iColor.a);
#else
    vLit = tint * front + fogAdd;
#endif
    gl_Position = uViewProj * world;
}
)";

// Untextured things (most of a battle) skip the texture fetch altogether.
constexpr const char* kFragment = R"(
#ifdef TRANSLUCENT
in vec4 vLit;
in vec4 vLitBack;
#else
in vec3 vLit;
#endif
#ifdef TEXTURED
in vec2 vUv;
in vec3 vFog;
uniform sampler2D uTex;
#endif
out vec4 fragColor;
void main() {
#ifdef TRANSLUCENT
    vec4 lit = gl_FrontFacing ? vLit : vLitBack;
#else
    vec4 lit = vec4(vLit, 1.0);
#endif
#ifdef TEXTURED
    vec4 base = texture(uTex, vUv);
    fragColor = vec4(base.rgb * lit.rgb + vFog, base.a * lit.a);
#else
    fragColor = lit;
#endif
}
)";

std::string source(const char* body, bool textured, bool translucent) {
    return std::string(textured ? "#define TEXTURED 1\n" : "") +
           (translucent ? "#define TRANSLUCENT 1\n" : "") + body;
}

// The planes of a view's frustum (inward normals, not normalised) from its view-projection.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    // glm stores columns, so a row is picked from the four columns. A point is inside when -w <= x
    // <= w in clip space, and likewise for y and z; x >= -w is the same as dot(row3 + row0, p) >=
    // 0, which makes that sum the left plane.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    std::array<glm::vec4, 6> planes = {row3 + row0, row3 - row0, row3 + row1,
                                       row3 - row1, row3 + row2, row3 - row2};
    // Dividing by the normal's length turns the plane equation into a distance in world units,
    // which outside compares with a radius. A zero normal is left as it is.
    for (glm::vec4& p : planes) {
        const float length = glm::length(glm::vec3(p));
        if (length > 0.0f) p /= length;
    }
    return planes;
}

// A sphere is out once it lies wholly behind one plane. With the plane (1, 0, 0, 5) and a centre
// at x = -8 the distance is -3: radius 2 is out, radius 4 still reaches in. Near a frustum corner
// a sphere may pass though nothing of it shows, which costs a draw but loses no picture.
bool outside(const std::array<glm::vec4, 6>& planes, const glm::vec3& centre, float radius) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
    return false;
}

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

} // namespace

// Goes by case-sensitive parts of the shader's name. "Additive" brings unlit and translucent with
// it, "Particles" the same two without the additive blend, and a name with none of these parts
// gives 0: lit and opaque. describe may still add kTranslucent for the texture or the colour.
std::uint32_t SceneRenderer::shaderFlags(std::string_view shader) {
    const bool additive = contains(shader, "Additive");
    const bool particles = contains(shader, "Particles");
    std::uint32_t f = 0;
    if (contains(shader, "Unlit") || particles || additive) f |= kUnlit;
    if (contains(shader, "Transparent") || contains(shader, "Fade") || particles || additive)
        f |= kTranslucent;
    if (additive) f |= kAdditive;
    return f;
}

// The two switches pick both the defines and the label. A uniform that a variant does not declare,
// such as uTex in the untextured ones, is looked up all the same, so that the callers can treat
// the four passes alike.
SceneRenderer::Pass SceneRenderer::makePass(bool textured, bool translucent) {
    static constexpr const char* kNames[2][2] = {
        {"scene", "scene (translucent)"}, {"scene (textured)", "scene (textured, translucent)"}};
    Pass p;
    p.program =
        GlProgram(kNames[textured][translucent], source(kVertex, textured, translucent).c_str(),
                  source(kFragment, textured, translucent).c_str());
    p.uViewProj = p.program.uniform("uViewProj");
    p.uTex = p.program.uniform("uTex");
    p.uLit = p.program.uniform("uLit");
    p.uFillSky = p.program.uniform("uFillSky");
    p.uFillGround = p.program.uniform("uFillGround");
    p.uEye = p.program.uniform("uEye");
    p.uFog = p.program.uniform("uFog");
    p.uFogColor = p.program.uniform("uFogColor");
    p.uLightCount = p.program.uniform("uLightCount");
    p.uLightDir = p.program.uniform("uLightDir");
    p.uLightColor = p.program.uniform("uLightColor");
    return p;
}

SceneRenderer::SceneRenderer(GlMeshCache& meshes, GlTextureCache& textures)
    : meshes_(meshes), textures_(textures), passes_{makePass(false, false), makePass(false, true),
                                                    makePass(true, false), makePass(true, true)} {
    // Holds the instances of one drawItems call at a time; it gets its storage there, when the
    // size is known.
    glGenBuffers(1, &instanceBuffer_);
    renderers_.reserve(256);
    items_.reserve(256);
    batches_.reserve(64);
    instances_.reserve(256);
}

const SceneRenderer::Pass& SceneRenderer::passFor(const Item& item) const {
    const bool textured = item.texture != textures_.white();
    const bool translucent = (item.flags & kTranslucent) != 0;
    // Must match the order in which the constructor builds passes_: textured counts 2, translucent
    // 1, so a textured opaque item uses pass 2. The white texture means "no texture" here, which
    // sends such items to the variant without a fetch.
    return passes_[(textured ? 2 : 0) + (translucent ? 1 : 0)];
}

SceneRenderer::~SceneRenderer() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

void SceneRenderer::gatherLights(World& world) {
    lights_.clear();
    for (Entity* root : world.roots()) root->getComponentsInChildren<Light>(lights_, false);
    Lighting& l = lighting_;
    l.count = 0;
    for (const Light* light : lights_) {
        if (!light->enabled() || l.count == kMaxLights) continue;
        l.dir[l.count] = glm::normalize(light->direction());
        l.color[l.count] = glm::vec3(light->color) * light->intensity;
        ++l.count;
    }
    if (l.count == 0 && lights_.empty()) {
        // A scene without lights still shows its shapes: a soft sun from above, behind.
        l.dir[0] = glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f));
        l.color[0] = glm::vec3(0.8f);
        l.count = 1;
    }
    // Slots past the count are not sent; zeroed, they cannot make two frames look different.
    for (int i = l.count; i < kMaxLights; ++i) l.dir[i] = l.color[i] = glm::vec3(0.0f);
}

glm::vec3 SceneRenderer::ambientTint(const glm::vec4& ambient) {
    const float peak = std::max({ambient.x, ambient.y, ambient.z});
    if (!(peak > 0.0f)) return glm::vec3(1.0f);
    // Only the hue counts, and only partly: a deep blue ambient cools the shadows a little.
    const glm::vec3 hue = glm::clamp(glm::vec3(ambient) / peak, 0.0f, 1.0f);
    return glm::mix(glm::vec3(1.0f), hue, kAmbientTintStrength);
}

void SceneRenderer::computeLighting(const RenderSettings& settings) {
    const glm::vec3 tint = ambientTint(settings.ambientLight());
    lighting_.sky = tint * kSkyFill;
    lighting_.ground = tint * kGroundFill;
    const Fog& fog = settings.fog();
    lighting_.fogColor = glm::vec3(fog.color);
    lighting_.fogRange =
        fog.enabled() ? glm::vec2(fog.start, 1.0f / (fog.end - fog.start)) : glm::vec2(0.0f);
}

void SceneRenderer::applyLighting() {
    const Lighting& l = lighting_;
    for (const Pass& p : passes_) {
        p.program.use();
        glUniform3fv(p.uFillSky, 1, glm::value_ptr(l.sky));
        glUniform3fv(p.uFillGround, 1, glm::value_ptr(l.ground));
        glUniform2fv(p.uFog, 1, glm::value_ptr(l.fogRange));
        glUniform1i(p.uLightCount, l.count);
        glUniform3fv(p.uLightDir, l.count, glm::value_ptr(l.dir[0]));
        glUniform3fv(p.uLightColor, l.count, glm::value_ptr(l.color[0]));
    }
}

// Kept apart from applyLighting because fog is measured from the eye, which differs from camera to
// camera.
void SceneRenderer::applyEye(const glm::vec3& eye) {
    for (const Pass& p : passes_) {
        p.program.use();
        glUniform3fv(p.uEye, 1, glm::value_ptr(eye));
    }
}

// Fills in what an item needs for shading and batching; the model matrix and the depths are left
// to collect, as warmUp does without them. Asking the caches for a texture may upload it, so the
// GL context must be current.
void SceneRenderer::describe(World& world, const Renderer& r, const GlMeshCache::Entry* entry,
                             Item& item) {
    const auto material = r.drawnMaterial();
    item.mesh = entry;
    // Starting from white and neutral values lets a renderer without a material draw as a plain
    // white shape.
    item.texture = textures_.white();
    item.instance.color = glm::vec4(1.0f);
    item.instance.color1 = glm::vec4(1.0f);
    item.instance.uvScaleOffset = glm::vec4(1.0f, 1.0f, 0.0f, 0.0f);
    if (material) {
        item.flags = shaderFlags(material->shader());
        item.instance.color = material->color(Material::kMainColor);
        item.instance.color1 = material->color("_Color1");
        if (const auto tex = material->mainTexture()) {
            const GlTextureCache::Entry& t = textures_.get(tex, world.resources());
            // Without a texture id the item stays on white, and so on the untextured pass.
            if (t.id) item.texture = t.id;
            if (t.translucent) item.flags |= kTranslucent;
        }
        const glm::vec2 scale = material->mainTextureScale();
        const glm::vec2 offset = material->mainTextureOffset();
        // The shader computes uv * scale + offset: with scale 2 and offset 0.5, u = 0.25 samples
        // at 1.0.
        item.instance.uvScaleOffset = {scale.x, scale.y, offset.x, offset.y};
    }
    // Opaque passes write alpha 1 with blending off, so a see-through colour has to move the item
    // to the translucent side. Only the first colour's alpha counts, as in the shader.
    if (item.instance.color.w < 0.999f) item.flags |= kTranslucent;
}

void SceneRenderer::collect(World& world, const Camera& camera, const glm::mat4& viewProjection) {
    const std::size_t first = items_.size();
    const std::array<glm::vec4, 6> planes = frustumPlanes(viewProjection);
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 forward = camera.transform().forward();
    for (Renderer* r : renderers_) {
        if (!r->enabled() || r->isDestroying()) continue;
        const int layer = r->entity().layer();
        if ((camera.cullingMask & (1 << layer)) == 0) continue;
        const auto mesh = r->drawnMesh();
        const GlMeshCache::Entry* entry = meshes_.get(mesh);
        if (!entry) continue;
        // The mesh's bounding sphere in the world: a scaled radius covers any rotation.
        const glm::mat4& model = r->transform().localToWorld();
        const Bounds& bounds = mesh->bounds();
        const glm::vec3 centre = glm::vec3(model * glm::vec4(bounds.center(), 1.0f));
        const float scale =
            std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
        const float radius = glm::length(bounds.extents()) * scale;
        if (outside(planes, centre, radius)) {
            ++stats_.culled;
            continue;
        }
        Item item;
        describe(world, *r, entry, item);
        if (item.instance.color.w <= 0.0f && (item.flags & kAdditive) == 0) continue;
        item.instance.model = model;
        item.depth = glm::dot(centre - eye, forward);
        item.farDepth = item.depth + radius;
        items_.push_back(item);
    }
    // Opaque first, grouped into batches; then translucent from far to near. Ties fall back
    // on the order the renderers were found in, so equal things never swap places between
    // frames (a stable sort would allocate).
    for (std::size_t i = first; i < items_.size(); ++i) items_[i].sequence = std::uint32_t(i);
    std::sort(items_.begin() + std::ptrdiff_t(first), items_.end(),
              [](const Item& a, const Item& b) {
                  const bool ta = (a.flags & kTranslucent) != 0, tb = (b.flags & kTranslucent) != 0;
                  if (ta != tb) return tb;
                  if (ta) {
                      if (a.depth != b.depth) return a.depth > b.depth;
                  } else {
                      if (a.flags != b.flags) return a.flags < b.flags;
                      if (a.texture != b.texture) return a.texture < b.texture;
                      if (a.mesh != b.mesh) return a.mesh < b.mesh;
                  }
                  return a.sequence < b.sequence;
              });
    makeBatches(first);
}

void SceneRenderer::makeBatches(std::size_t firstItem) {
    const std::size_t firstBatch = batches_.size();
    std::size_t opaque = 0;
    for (std::size_t start = firstItem; start < items_.size();) {
        const Item& first = items_[start];
        std::size_t end = start + 1;
        float nearest = first.farDepth;
        while (end < items_.size() && items_[end].mesh == first.mesh &&
               items_[end].texture == first.texture && items_[end].flags == first.flags) {
            nearest = std::min(nearest, items_[end].farDepth);
            ++end;
        }
        batches_.push_back({std::uint32_t(start), std::uint32_t(end - start), nearest});
        if ((first.flags & kTranslucent) == 0) ++opaque;
        start = end;
    }
    // Opaque batches by the far side of their nearest thing: the ground, whose far side is
    // the farthest of all, is drawn after whatever stands on it and shades only what shows.
    const auto opaqueBegin = batches_.begin() + std::ptrdiff_t(firstBatch);
    std::sort(opaqueBegin, opaqueBegin + std::ptrdiff_t(opaque),
              [](const Batch& a, const Batch& b) {
                  if (a.order != b.order) return a.order < b.order;
                  return a.first < b.first;
              });
}

void SceneRenderer::uploadInstances() {
    if (items_.empty()) return;
    instances_.clear();
    for (const Item& i : items_) instances_.push_back(i.instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t bytes = instances_.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // Orphaning lets the driver keep drawing from last frame's data.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances_.data());
}

void SceneRenderer::drawBatches(const glm::mat4& viewProjection, std::size_t firstBatch,
                                std::size_t batchCount) {
    if (batchCount == 0) return;
    for (const Pass& p : passes_) {
        p.program.use();
        glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform1i(p.uTex, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    // What is bound, so that a batch changes only the state that differs from the last one.
    const Pass* current = nullptr;
    int blend = -1; // 0 off, 1 alpha, 2 additive
    int lit = -1;
    int fogBlack = -1;
    unsigned texture = ~0u;

    for (std::size_t b = firstBatch; b < firstBatch + batchCount; ++b) {
        const Batch& batch = batches_[b];
        const Item& first = items_[batch.first];
        const bool translucent = (first.flags & kTranslucent) != 0;
        const int wantBlend = translucent ? ((first.flags & kAdditive) ? 2 : 1) : 0;
        if (wantBlend != blend) {
            if (wantBlend == 0) {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
                glEnable(GL_CULL_FACE);
            } else {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, wantBlend == 2 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                // Code-built effect meshes are often one-sided either way round.
                glDisable(GL_CULL_FACE);
            }
            blend = wantBlend;
        }
        const Pass& pass = passFor(first);
        if (!pass.program.valid()) continue;
        if (current != &pass) {
            pass.program.use();
            current = &pass;
            lit = fogBlack = -1;
        }
        const int wantLit = (first.flags & kUnlit) ? 0 : 1;
        if (wantLit != lit) {
            glUniform1i(pass.uLit, wantLit);
            lit = wantLit;
        }
        // Fogged light adds nothing: additive things fade to black instead.
        const int wantFogBlack = (first.flags & kAdditive) ? 1 : 0;
        if (wantFogBlack != fogBlack) {
            const glm::vec3 fogColour = wantFogBlack ? glm::vec3(0.0f) : lighting_.fogColor;
            glUniform3fv(pass.uFogColor, 1, glm::value_ptr(fogColour));
            fogBlack = wantFogBlack;
        }
        if (first.texture != texture) {
            glBindTexture(GL_TEXTURE_2D, first.texture);
            texture = first.texture;
        }
        glBindVertexArray(first.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const std::size_t base = std::size_t(batch.first) * sizeof(Instance);
        for (int c = 0; c < 7; ++c) {
            const GLuint loc = GLuint(3 + c);
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(base + std::size_t(c) * 16));
            glVertexAttribDivisor(loc, 1);
        }
        glDrawElementsInstanced(GL_TRIANGLES, first.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(batch.count));
        ++stats_.drawCalls;
        stats_.instances += int(batch.count);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::warmUp(World& world) {
    renderers_.clear();
    gatherShowable(world, renderers_);
    items_.clear();
    for (const Renderer* r : renderers_) {
        if (r->isDestroying()) continue;
        const GlMeshCache::Entry* entry = meshes_.get(r->drawnMesh()); // uploads it
        if (!entry) continue;
        Item item;
        describe(world, *r, entry, item); // uploads its texture
        // One draw per kind of shading and texture: the driver builds its code per state.
        const bool seen = std::any_of(items_.begin(), items_.end(), [&item](const Item& i) {
            return i.flags == item.flags && i.texture == item.texture;
        });
        if (!seen) items_.push_back(item);
    }
    const std::size_t kinds = items_.size();
    if (kinds > 0) {
        // One pixel, cleared by the frame that follows.
        glViewport(0, 0, 1, 1);
        glEnable(GL_DEPTH_TEST);
        batches_.clear();
        makeBatches(0);
        uploadInstances();
        drawBatches(glm::mat4(1.0f), 0, batches_.size());
    }
    Log::debug("renderer: warmed {} kinds of drawing from {} renderers", kinds, renderers_.size());
    renderers_.clear();
    items_.clear();
    batches_.clear();
}

void SceneRenderer::render(World& world, glm::ivec2 framebuffer) {
    prepare(world, framebuffer);
    draw();
}

void SceneRenderer::prepare(World& world, glm::ivec2 framebuffer) {
    stats_ = {};
    framebuffer_ = framebuffer;
    views_.clear();
    items_.clear();
    batches_.clear();
    cameras_.clear();
    for (const Ref<Camera>& ref : world.service<RenderSettings>().cameras())
        if (Camera* c = ref.get(); c && c->isActiveAndEnabled()) cameras_.push_back(c);
    // Lowest depth first, equals in the order they came (an insertion sort: a stable sort
    // would allocate, and there are a handful at most).
    for (std::size_t i = 1; i < cameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    lighting_ = {};
    if (!cameras_.empty()) {
        renderers_.clear();
        for (Entity* root : world.roots())
            root->getComponentsInChildren<Renderer>(renderers_, false);
        gatherLights(world);
        computeLighting(world.service<RenderSettings>());
    }
    for (const Camera* camera : cameras_) {
        View v;
        v.background = views_.empty() ? camera->backgroundColor : glm::vec4(0.0f);
        v.viewProjection = camera->projectionMatrix() * camera->drawnViewMatrix();
        v.eye = camera->drawnPosition();
        v.firstBatch = std::uint32_t(batches_.size());
        collect(world, *camera, v.viewProjection);
        v.batchCount = std::uint32_t(batches_.size()) - v.firstBatch;
        views_.push_back(v);
    }
    // The lists point at components; none of it may outlive the frame.
    renderers_.clear();
    lights_.clear();
    cameras_.clear();
}

void SceneRenderer::draw() {
    stats_.drawCalls = stats_.instances = 0;
    glViewport(0, 0, framebuffer_.x, framebuffer_.y);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Meshes wind their front faces clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    if (views_.empty()) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        applyLighting();
        uploadInstances();
    }
    bool first = true;
    for (const View& v : views_) {
        if (first) {
            glClearColor(v.background.x, v.background.y, v.background.z, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            first = false;
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        applyEye(v.eye);
        drawBatches(v.viewProjection, v.firstBatch, v.batchCount);
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // Kept to compare the next frame with; the entries they point at are the caches' own.
    items_.swap(drawnItems_);
    batches_.swap(drawnBatches_);
    views_.swap(drawnViews_);
    drawnLighting_ = lighting_;
    drawnFramebuffer_ = framebuffer_;
    items_.clear();
    batches_.clear();
    views_.clear();
}

bool SceneRenderer::repeatsLast() const {
    if (framebuffer_ != drawnFramebuffer_ || !(lighting_ == drawnLighting_) ||
        views_ != drawnViews_ || items_.size() != drawnItems_.size() ||
        batches_.size() != drawnBatches_.size())
        return false;
    for (std::size_t i = 0; i < batches_.size(); ++i)
        if (batches_[i].first != drawnBatches_[i].first ||
            batches_[i].count != drawnBatches_[i].count)
            return false;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item &a = items_[i], &b = drawnItems_[i];
        if (a.mesh != b.mesh || a.texture != b.texture || a.flags != b.flags ||
            std::memcmp(&a.instance, &b.instance, sizeof(Instance)) != 0)
            return false;
    }
    return true;
}

} // namespace platform::desktop
