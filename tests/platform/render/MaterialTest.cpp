/*
 * Loads a tank prefab from the test fixtures and checks what its renderers draw, then how
 * materials are shared and split between clones. A renderer starts on the shared material from the
 * template, and asking it for its own material makes a private copy that shields it from edits to
 * the shared one. The remaining tests build a texture and a lighting scene in memory, so they need
 * no fixture files. Log messages act as a second result, which is why the log is drained before a
 * test reads it.
 */
#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderCache.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class MaterialTest : public ::testing::Test {
protected:
    // The root is set before a test asks for a prefab, because each test has a new World. Draining
    // drops messages left by earlier tests, so an empty log later means that this test caused
    // none.
    void SetUp() override {
        world.resources().setRoot(std::string(TANK_TEST_FIXTURES) + "/render");
        Log::drain();
    }
    World world;
};

TEST_F(MaterialTest, TemplateConfiguresRenderersAndMaterials) {
    Entity* proto = world.templates().get("Prefabs/Tank");
    ASSERT_NE(proto, nullptr);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty log. Peeking leaves the messages in place for the final check of this test.
    EXPECT_TRUE(Log::peek().empty()) << Log::peek().front();
    Entity* tank = world.instantiate("Prefabs/Tank");
    ASSERT_NE(tank, nullptr);

    auto* body = tank->find("Body")->getComponent<MeshRenderer>();
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->drawnMesh());
    EXPECT_EQ(body->drawnMesh()->bounds().size(), glm::vec3(4, 2, 5));
    EXPECT_EQ(body->sharedMaterial()->color("_Color"), glm::vec4(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(body->sharedMaterial()->color("_Color1"), glm::vec4(1)) << "unset colours are white";
    EXPECT_FALSE(body->sharedMaterial()->mainTexture());

    auto* turret = tank->find("Turret")->getComponent<SkinnedMeshRenderer>();
    ASSERT_NE(turret, nullptr);
    ASSERT_TRUE(turret->drawnMesh()) << "the turret draws its MeshFilter's cylinder";
    EXPECT_EQ(turret->drawnMesh()->name(), "cylinder");
    const auto m = turret->drawnMaterial();
    ASSERT_TRUE(m->mainTexture());
    EXPECT_EQ(m->mainTexture()->path(), "Textures/Camo");
    EXPECT_EQ(m->mainTextureScale(), glm::vec2(0.25f, 0.125f));
    EXPECT_EQ(m->mainTextureOffset(), glm::vec2(0.5f, 0));
    EXPECT_EQ(m->color("_Color1"), glm::vec4(0.6f, 0.6f, 0.6f, 1));
    EXPECT_TRUE(Log::peek().empty());
}

TEST_F(MaterialTest, EachRendererEditsItsOwnInstance) {
    Entity* a = world.instantiate("Prefabs/Tank");
    Entity* b = world.instantiate("Prefabs/Tank");
    ASSERT_TRUE(a && b);
    auto* ra = a->find("Body")->getComponent<MeshRenderer>();
    auto* rb = b->find("Body")->getComponent<MeshRenderer>();
    // This compares pointers, not colours: both clones must hold the very same material object, or
    // the later edit through one could not reach the other.
    ASSERT_EQ(ra->sharedMaterial(), rb->sharedMaterial()) << "clones share the configured material";

    // The first call to material() gives this renderer its own copy, and the second edit goes to
    // that same copy.
    ra->material().setColor("_Color", {1, 0, 0, 1});
    ra->material().setMainTextureOffset({0.25f, 0.5f});
    EXPECT_EQ(ra->drawnMaterial()->color("_Color"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(ra->drawnMaterial()->mainTextureOffset(), glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(rb->drawnMaterial()->color("_Color"), glm::vec4(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(ra->sharedMaterial()->color("_Color"), glm::vec4(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(&ra->material(), ra->drawnMaterial().get()) << "the instance is made once";

    // Editing the shared material reaches every renderer without an instance of its own.
    rb->sharedMaterial()->setColor("_Color", {0, 0, 1, 1});
    // The third clone is made after the edit and has no copy of its own, so it shows blue, while
    // the first tank stays red.
    Entity* c = world.instantiate("Prefabs/Tank");
    EXPECT_EQ(c->find("Body")->getComponent<MeshRenderer>()->drawnMaterial()->mainColor(),
              glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(ra->drawnMaterial()->mainColor(), glm::vec4(1, 0, 0, 1));

    // Choosing another shared material drops the instance.
    MaterialDesc ground;
    ground.mainTexture = "Textures/Ground2";
    // Asking the cache twice with an equal description must give the same object, as the last
    // check of this test confirms.
    ra->setSharedMaterial(world.service<RenderCache>().material(ground));
    EXPECT_FALSE(ra->hasOwnMaterial());
    EXPECT_EQ(ra->drawnMaterial()->mainTexture()->path(), "Textures/Ground2");
    EXPECT_EQ(world.service<RenderCache>().material(ground), ra->sharedMaterial());
}

TEST(TextureTest, InMemoryPicturesMustMatchTheirSize) {
    // Two by one pixels at four bytes each need exactly 8 bytes.
    const auto t = Texture::fromPixels(2, 1, std::vector<std::uint8_t>(8, 255));
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->inMemory());
    Log::drain();
    // Two by two pixels would need 16 bytes, so 8 are refused with a null result and a message
    // naming the size.
    EXPECT_FALSE(Texture::fromPixels(2, 2, std::vector<std::uint8_t>(8, 255)));
    EXPECT_TRUE(Log::contains("2 x 2"));

    Material m;
    m.setMainTexture(t);
    EXPECT_EQ(m.mainTexture(), t);
    EXPECT_EQ(m.mainTextureScale(), glm::vec2(1)) << "a texture starts unscaled";
}

TEST(RenderSettingsTest, AmbientLightIsSceneWideAndConfigurable) {
    World world;
    EXPECT_EQ(world.service<RenderSettings>().ambientLight(), RenderSettings::kDefaultAmbient);
    // The extra braces make "components" an array with one object in it. The colour values are
    // exact in binary, so the later comparison needs no tolerance.
    nlohmann::json scene = {
        {"name", "Lighting"},
        {"components", {{{"type", "SceneLighting"}, {"ambientLight", {0.5, 0.25, 0.125, 1}}}}}};
    Entity* proto = world.templates().build(scene, "inline");
    ASSERT_NE(proto, nullptr);
    world.instantiate(*proto);
    EXPECT_EQ(world.service<RenderSettings>().ambientLight(), glm::vec4(0.5f, 0.25f, 0.125f, 1));
}

} // namespace
