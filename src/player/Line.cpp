/*
 * Runs a lightning arc between two entities in two stages. While moveState is "move1" a bare
 * marker entity, point2, travels towards the end, and its arrival sets moveOver, which
 * ElectricityBullet polls to land the next link. After that the arc fades out and destroys itself.
 * Each update that keeps the arc also steps the texture strip and rebuilds the quad, and losing
 * either end stops the arc early.
 */
#include "player/Line.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {
bool live(const platform::Entity* p) { return p && p->activeInHierarchy(); }
} // namespace

void Line::start() {
    // The lift only shapes the tip's path: the first update puts point1 back on the start end.
    const glm::vec3 from = (end(0) ? end(0)->transform().position() : transform().position()) +
                           glm::vec3(0.0f, kStartLift, 0.0f);
    platform::Entity& p1 = world().createEntity("point1");
    platform::Entity& p2 = world().createEntity("point2");
    p1.transform().setPosition(from);
    p2.transform().setPosition(from);
    point1 = &p1;
    point2 = &p2;
    platform::MeshFilter* filter = getComponent<platform::MeshFilter>();
    if (!filter) filter = &entity().addComponent<platform::MeshFilter>();
    thisMeshFilter = filter;
    filter->mesh().setVertices(newVertices);
    // UVs and triangles are set once here and later only the vertices change, so the corner order
    // must stay fixed.
    filter->mesh().setUv(newUV);
    filter->mesh().setTriangles(newTriangles);
    thisMeshRender = getComponent<platform::MeshRenderer>();
}

void Line::update() {
    if (!live(end(0)) || !live(end(1)) || !point1 || !point2) {
        DestroyThis();
        return;
    }
    const float dt = world().time().deltaTime();
    const glm::vec3 from = end(0)->transform().position();
    const glm::vec3 to = end(1)->transform().position();
    platform::Transform& p1 = point1->transform();
    platform::Transform& p2 = point2->transform();
    if (moveState == "move1") {
        p1.setPosition(from);
        // Aimed anew each frame, so the tip follows a moving target.
        p2.lookAt(to);
        p2.translate(p2.forward() * (kTipSpeed * dt));
        if (glm::distance(p2.position(), to) < kArrive) {
            moveOver = true;
            moveState = "move2";
        }
    } else {
        p1.setPosition(from);
        p2.setPosition(to);
        a -= kFadeRate * dt;
        if (a <= 0.0f) {
            a = 0.0f;
            DestroyThis();
            return;
        }
        if (platform::MeshRenderer* r = thisMeshRender.get())
            r->material().setMainColor({1.0f, 1.0f, 1.0f, a});
    }
    Offset();
    const glm::vec3 d = p2.position() - p1.position();
    // Normalizing a zero vector would give NaN corners, so coinciding markers use +z.
    const glm::vec3 dir = glm::length(d) > 0.0f ? glm::normalize(d) : glm::vec3(0, 0, 1);
    ChangeMesh(glm::cross(dir, glm::vec3(0.0f, 1.0f, 0.0f)));
}

// t is not reset, so once 0.1 seconds have passed each call moves on a frame. Offsets run from the
// top of the strip down: frame 0 sits at 5/6, frame 5 at 0.
void Line::Offset() {
    t += world().time().deltaTime();
    if (t <= kFrameSeconds) return;
    Index = Index >= kFrames - 1 ? 0 : Index + 1;
    if (platform::MeshRenderer* r = thisMeshRender.get()) {
        const float h = 1.0f / kFrames;
        r->material().setMainTextureScale({1.0f, h});
        r->material().setMainTextureOffset({0.0f, 1.0f - h - static_cast<float>(Index) * h});
    }
}

void Line::ChangeMesh(const glm::vec3& side) {
    if (!end(0) || !end(1)) return;
    const glm::vec3 from = end(0)->transform().position();
    const glm::vec3 to = end(1)->transform().position();
    newVertices = {from - side, from + side, to - side, to + side};
    if (platform::MeshFilter* f = thisMeshFilter.get()) f->mesh().setVertices(newVertices);
}

// The markers are separate entities, so they must be destroyed along with the arc or they would
// stay in the world.
void Line::DestroyThis() {
    if (platform::Entity* p = point1.get()) world().destroy(*p);
    if (platform::Entity* p = point2.get()) world().destroy(*p);
    world().destroy(entity());
}

TANK_REGISTER_COMPONENT(Line)
