/*
 * Follows a touch from screen point to physics hit: the camera turns the centre pixel into a ray,
 * and the physics world casts it with two different layer masks. Both boxes lie on the camera's
 * view axis, so only the mask decides which one is returned.
 */
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A touch at the screen centre picks what the camera sees there, through the layer mask.
TEST(CameraRayTest, ScreenCentreRayHitsTheLayer15BoxBehindANearerLayer0Box) {
    World world;
    world.service<RenderSettings>().setScreenSize(1080, 1920);
    Entity& camEntity = world.createEntity("Camera");
    camEntity.setTag("MainCamera");
    camEntity.transform().setPosition({0, 20, -20});
    camEntity.transform().lookAt({0, 0, 0});
    camEntity.addComponent<Camera>();

    const glm::vec3 forward = camEntity.transform().forward();
    // Puts a box of side 2 on the view axis, the given distance from the camera. At 10 and 25 the
    // near box fully precedes the far one.
    auto box = [&](const char* name, int layer, float along) -> Entity& {
        Entity& e = world.createEntity(name);
        e.setLayer(layer);
        e.transform().setPosition(camEntity.transform().position() + forward * along);
        e.addComponent<BoxCollider>().size = glm::vec3(2.0f);
        return e;
    };
    box("near", 0, 10.0f);
    Entity& far = box("far", 15, 25.0f);
    world.step(0.02f);

    Camera* cam = Camera::main(world);
    ASSERT_NE(cam, nullptr);
    // Half of 1080 by 1920, the screen size set above.
    const Ray ray = cam->screenPointToRay({540.0f, 960.0f, 0.0f});
    auto& physics = world.service<PhysicsWorld>();
    const auto masked = physics.raycast(ray.origin, ray.direction, 100.0f, layerBit(15));
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->entity, &far);
    // The same ray without the filter meets the near box, which proves that the mask made the
    // difference above.
    const auto any = physics.raycast(ray.origin, ray.direction, 100.0f, LayerMask::all);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->entity->name(), "near");
}

} // namespace
