/*
 * Checks the camera's conversions between world, viewport, screen and clip space against values
 * worked out from the transform's own axes. The parameterised tests run the same checks for
 * perspective and orthographic cameras in several poses and screen shapes. The other tests cover
 * which camera counts as the main one, the angle measured on the short side, and whether a kept
 * projection follows each change. The screen size is held by the world's RenderSettings and not by
 * the camera, so each test that depends on it sets it there.
 */
#include "platform/render/Camera.h"
#include "platform/core/World.h"
#include "platform/render/RenderSettings.h"

#include "CasePrinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/gtc/epsilon.hpp>

using namespace platform;

namespace {

using testcases::PrintTo;

struct CameraCase {
    const char* name;
    bool orthographic;
    glm::vec3 position;
    glm::vec3 euler; // degrees
    int width, height;
};

const CameraCase kCameras[] = {
    {"perspective, origin", false, {0, 0, 0}, {0, 0, 0}, 1080, 1920},
    {"perspective, looking down on the field", false, {5, 40, -30}, {55, 20, 0}, 1080, 1920},
    {"perspective, landscape and rolled", false, {-3, 2, 8}, {-10, 200, 15}, 1920, 1080},
    {"orthographic, origin", true, {0, 0, 0}, {0, 0, 0}, 1080, 1920},
    {"orthographic, looking down", true, {0, 50, 0}, {90, 0, 0}, 800, 600},
};

class CameraTest : public ::testing::TestWithParam<CameraCase> {
protected:
    // Sets the screen size along with the camera, since the aspect ratio comes from it. The angle
    // of 50 degrees and the size of 12 are the source of the 25 degrees and the 12 units of half
    // height used in the checks.
    Camera& makeCamera(const CameraCase& c) {
        world.service<RenderSettings>().setScreenSize(c.width, c.height);
        Entity& e = world.createEntity("Camera");
        e.setTag("MainCamera");
        e.transform().setPosition(c.position);
        e.transform().setEulerAngles(c.euler);
        Camera& cam = e.addComponent<Camera>();
        cam.orthographic = c.orthographic;
        cam.fieldOfView = 50.0f;
        cam.orthographicSize = 12.0f;
        return cam;
    }
    // Points in front of the camera, given in its own axes (right, up, depth) as fractions of
    // the half view at that depth, so every case keeps them inside the view.
    static std::vector<glm::vec3> samples() {
        return {{0, 0, 10}, {0.5f, -0.3f, 1}, {-0.9f, 0.9f, 50}, {0.99f, -0.99f, 400}};
    }
    glm::vec3 worldPoint(const Camera& cam, const glm::vec3& s) const {
        // Turns a fraction from -1 to 1 into a viewport coordinate from 0 to 1, so -0.9 becomes
        // 0.05. The depth passes through unchanged.
        return cam.viewportToWorldPoint({(s.x + 1) / 2, (s.y + 1) / 2, s.z});
    }
    World world;
};

// All three components must agree to within eps; this is not a limit on the distance between the
// points.
bool near(const glm::vec3& a, const glm::vec3& b, float eps) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

TEST_P(CameraTest, WorldPointsInViewProjectOnScreenAndBack) {
    const CameraCase& c = GetParam();
    Camera& cam = makeCamera(c);
    const Transform& t = cam.transform();
    // At depth 10 on a 1080 by 1920 screen, the perspective half view is 4.66 high and 4.66 * 1080
    // / 1920 = 2.62 wide. The orthographic one is 12 by 6.75 at every depth.
    for (const glm::vec3& s : samples()) {
        // Build the world point from the camera's axes, independently of the camera code.
        const glm::vec2 half =
            c.orthographic
                ? glm::vec2(12.0f * float(c.width) / float(c.height), 12.0f)
                : glm::vec2(std::tan(glm::radians(25.0f)) * s.z * float(c.width) / float(c.height),
                            std::tan(glm::radians(25.0f)) * s.z);
        const glm::vec3 p =
            t.position() + t.right() * (s.x * half.x) + t.up() * (s.y * half.y) + t.forward() * s.z;

        const glm::vec3 screen = cam.worldToScreenPoint(p);
        // A thousandth of the screen height, so 1.92 pixels on a screen 1920 high.
        const float tol = 1e-3f * float(c.height);
        EXPECT_NEAR(screen.x, (s.x + 1) / 2 * float(c.width), tol) << c.name;
        EXPECT_NEAR(screen.y, (s.y + 1) / 2 * float(c.height), tol)
            << c.name << ": y grows upwards";
        // Depth is measured along the forward axis, so a point near the edge of the view has a
        // depth smaller than its distance from the camera.
        EXPECT_NEAR(screen.z, s.z, 1e-3f * s.z) << c.name << ": z is the depth";

        const glm::vec3 back = cam.screenToWorldPoint(screen);
        // The allowance grows with the depth, because an error of one pixel spans more of the
        // world further out.
        EXPECT_TRUE(near(back, p, 1e-3f * std::max(1.0f, s.z))) << c.name;
        EXPECT_TRUE(near(worldPoint(cam, s), p, 1e-3f * std::max(1.0f, s.z))) << c.name;
    }
}

TEST_P(CameraTest, ClipSpaceOfTheBackendMatrices) {
    // What an OpenGL backend needs: visible points land inside the clip cube, right stays
    // right, up stays up, and depth runs from -1 at the near plane to 1 at the far plane.
    const CameraCase& c = GetParam();
    Camera& cam = makeCamera(c);
    // The view matrix stands on the right and so is applied first, taking the point into camera
    // space before it is projected.
    const glm::mat4 vp = cam.projectionMatrix() * cam.viewMatrix();
    auto ndc = [&](const glm::vec3& p) {
        const glm::vec4 clip = vp * glm::vec4(p, 1.0f);
        // A w of zero or less would mean a point on or behind the camera plane, and dividing by it
        // would mirror the result or fail.
        EXPECT_GT(clip.w, 0.0f) << c.name;
        return glm::vec3(clip) / clip.w;
    };
    const Transform& t = cam.transform();
    const glm::vec3 ahead = t.position() + t.forward() * 10.0f;
    // The factor (1, 1, 0) drops the depth, so only the centring on x and y is checked.
    EXPECT_TRUE(near(ndc(ahead) * glm::vec3(1, 1, 0), glm::vec3(0), 1e-4f)) << c.name;
    EXPECT_GT(ndc(ahead + t.right()).x, 0.0f) << c.name;
    EXPECT_GT(ndc(ahead + t.up()).y, 0.0f) << c.name;
    EXPECT_NEAR(ndc(t.position() + t.forward() * cam.nearClipPlane).z, -1.0f, 1e-3f) << c.name;
    EXPECT_NEAR(ndc(t.position() + t.forward() * cam.farClipPlane).z, 1.0f, 1e-3f) << c.name;
    for (const glm::vec3& s : samples()) {
        const glm::vec3 n = ndc(worldPoint(cam, s));
        EXPECT_LT(glm::max(glm::abs(n.x), glm::max(glm::abs(n.y), glm::abs(n.z))), 1.0f) << c.name;
    }
}

TEST_P(CameraTest, RaysGoThroughTheirScreenPoint) {
    const CameraCase& c = GetParam();
    Camera& cam = makeCamera(c);
    const Transform& t = cam.transform();

    const Ray centre = cam.screenPointToRay({c.width / 2.0f, c.height / 2.0f, 0});
    EXPECT_TRUE(near(centre.direction, t.forward(), 1e-5f)) << c.name;
    // The ray starts on the near plane and not at the camera itself, for both kinds of projection.
    EXPECT_TRUE(near(centre.origin, t.position() + t.forward() * cam.nearClipPlane, 1e-4f))
        << c.name;

    const glm::vec3 corner(c.width * 0.1f, c.height * 0.85f, 0);
    const Ray ray = cam.screenPointToRay(corner);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // Points at any distance along one ray must fall on the same pixel, which would fail if the
    // origin and the direction did not belong together.
    for (float d : {1.0f, 20.0f, 300.0f}) {
        const glm::vec3 s = cam.worldToScreenPoint(ray.point(d));
        EXPECT_NEAR(s.x, corner.x, 0.05f) << c.name << " at " << d;
        EXPECT_NEAR(s.y, corner.y, 0.05f) << c.name << " at " << d;
    }
}

INSTANTIATE_TEST_SUITE_P(Cameras, CameraTest, ::testing::ValuesIn(kCameras), [](const auto& info) {
    // The case names hold spaces and commas, which GoogleTest does not accept, so the kind and the
    // index make the name, as in "Orthographic3". The index keeps it unique.
    return std::string(info.param.orthographic ? "Orthographic" : "Perspective") +
           std::to_string(info.index);
});

TEST(CameraMainTest, IsTheEnabledCameraTaggedMainCamera) {
    World world;
    EXPECT_EQ(Camera::main(world), nullptr);
    Entity& other = world.createEntity("UICamera");
    other.addComponent<Camera>();
    EXPECT_EQ(Camera::main(world), nullptr) << "only the tag makes a main camera";

    Entity& first = world.createEntity("Main1");
    first.setTag("MainCamera");
    Camera& a = first.addComponent<Camera>();
    Entity& second = world.createEntity("Main2");
    second.setTag("MainCamera");
    Camera& b = second.addComponent<Camera>();
    // Both cameras qualify here, and the one created first is returned.
    EXPECT_EQ(Camera::main(world), &a);

    a.setEnabled(false);
    EXPECT_EQ(Camera::main(world), &b);
    // The camera component is still enabled, but an inactive entity rules it out as well.
    second.setActive(false);
    EXPECT_EQ(Camera::main(world), nullptr);
    // Enabled again so that only the destruction of its entity can rule this camera out in the
    // next check.
    a.setEnabled(true);
    world.destroy(first);
    EXPECT_EQ(Camera::main(world), nullptr) << "a camera being destroyed is not the main one";
    // Lets the world finish the destruction. Neither the first entity nor its camera may be used
    // from here on.
    world.step(0.016f);
    second.setActive(true);
    EXPECT_EQ(Camera::main(world), &b);
}

} // namespace

namespace {

// With the angle on the short side, an upright screen and a wide one see the same stretch of
// the world across their narrow way: at depth d the half width in portrait equals the half
// height in landscape, and a wide screen keeps the configured vertical angle.
TEST(CameraShortSideTest, TheAngleSpansTheNarrowWayOfEveryScreenShape) {
    World world;
    Entity& e = world.createEntity("Camera");
    Camera& cam = e.addComponent<Camera>();
    cam.fieldOfView = 36.0f;
    cam.fieldOfViewOnShortSide = true;
    // Returns half the extent of the view on its narrow side at depth 10. The camera has not been
    // moved or turned, so the x of the right edge or the y of the top edge is that length
    // directly. The screen size it sets stays in force after the call.
    auto halfAcross = [&](int w, int h) {
        world.service<RenderSettings>().setScreenSize(w, h);
        const glm::vec3 edge =
            cam.viewportToWorldPoint({w < h ? 1.0f : 0.5f, w < h ? 0.5f : 1.0f, 10});
        return w < h ? edge.x : edge.y;
    };
    const float portrait = halfAcross(1080, 1920), landscape = halfAcross(1920, 1080);
    EXPECT_NEAR(portrait, landscape, 1e-3f);
    // 10 * tan(18 degrees) is 3.25, half of the 36 degree angle on each side of the middle.
    EXPECT_NEAR(landscape, 10.0f * std::tan(glm::radians(18.0f)), 1e-3f);
    EXPECT_NEAR(halfAcross(2520, 1080), landscape, 1e-3f) << "21:9 keeps the vertical angle";
    world.service<RenderSettings>().setScreenSize(1080, 1920);
    // Keeping 36 degrees across the width makes the height wider: tan(18 degrees) * 1920 / 1080 =
    // 0.578, which is half of an angle of about 60 degrees.
    EXPECT_GT(cam.verticalFieldOfView(), 36.0f);
    cam.fieldOfViewOnShortSide = false;
    EXPECT_FLOAT_EQ(cam.verticalFieldOfView(), 36.0f) << "off: the angle is vertical as ever";
}

} // namespace

namespace {

// The projection is kept between calls; every change it depends on must show in the next
// one, exactly as the matrices give it.
TEST(CameraProjectionTest, FollowsEveryChangeOfTheCameraAndTheScreen) {
    World world;
    world.service<RenderSettings>().setScreenSize(1080, 1920);
    Entity& rig = world.createEntity("Rig");
    Entity& other = world.createEntity("OtherRig");
    // Placed away from the first rig, so that one local position means another world position once
    // the camera changes parents.
    other.transform().setPosition({4, 0, 0});
    Entity& e = world.createEntity("Camera");
    e.setParent(&rig);
    e.transform().setLocalPosition({0, 10, -20});
    Camera& cam = e.addComponent<Camera>();

    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes add up on one camera, so their order matters: the angles are changed while it is
    // still in perspective, and the orthographic size only after the switch, when it has an
    // effect.
    const Change changes[] = {
        {"nothing", [] {}},
        {"the camera moves",
         [&] {
             e.transform().setLocalPosition({1, 12, -18});
         }},
        {"the camera turns",
         [&] {
             e.transform().setEulerAngles({30, 10, 0});
         }},
        {"its parent moves",
         [&] {
             rig.transform().setPosition({0, 0, 5});
         }},
        {"it changes parents", [&] { e.setParent(&other, false); }},
        {"the field of view", [&] { cam.fieldOfView = 35.0f; }},
        {"the angle on the short side", [&] { cam.fieldOfViewOnShortSide = true; }},
        {"the screen", [&] { world.service<RenderSettings>().setScreenSize(1920, 1080); }},
        {"orthographic", [&] { cam.orthographic = true; }},
        {"the orthographic size", [&] { cam.orthographicSize = 30.0f; }},
    };
    const glm::vec3 p(3, 1, 25);
    for (const Change& c : changes) {
        // Makes the camera work out and keep its projection for the old state. Without this call,
        // a kept value that missed the change could go unnoticed.
        cam.worldToViewportPoint(p); // taken before the change
        c.apply();
        const glm::vec4 clip = cam.projectionMatrix() * cam.viewMatrix() * glm::vec4(p, 1);
        const glm::vec3 v = cam.worldToViewportPoint(p);
        // Compared without tolerance, so the camera has to do the same arithmetic as the matrices;
        // the step from -1..1 to 0..1 maps the middle of the view to 0.5.
        EXPECT_EQ(v.x, (clip.x / clip.w + 1) * 0.5f) << c.name;
        EXPECT_EQ(v.y, (clip.y / clip.w + 1) * 0.5f) << c.name;
        EXPECT_EQ(v.z, glm::dot(p - cam.transform().position(), cam.transform().forward()))
            << c.name;
    }
}

} // namespace
