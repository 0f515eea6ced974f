/*
 * Drives MaterialFlash through hits, game time and deactivation, and reads the result from the
 * materials of its renderers. The fixture lists two plain renderers and one skinned one in the
 * component, then toggles the model so that enabling sees them. Brightness lives in "_Color1" and
 * the tint in "_Color", and the two are tested apart. One more renderer outside the lists shows
 * that a flash does not leak.
 */
#include "enemies/MaterialFlash.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>

#include <ostream>

using platform::Entity;

namespace {

// The resting brightness the component must give its renderers on enabling and return to after a
// flash.
constexpr glm::vec4 kRest{0.6f, 0.6f, 0.6f, 1.0f};
constexpr glm::vec4 kBright{1.0f, 1.0f, 1.0f, 1.0f};

// A model of two plain parts and one skinned part sharing one template material.
class MaterialFlashTest : public ::testing::Test {
protected:
    void SetUp() override {
        model = &world.createEntity("Model");
        flash = &model->addComponent<MaterialFlash>();
        for (const char* name : {"Hull", "Turret"}) {
            auto& r = world.createEntity(name, model).addComponent<platform::MeshRenderer>();
            flash->myRender.emplace_back(&r);
        }
        auto& skin =
            world.createEntity("Crew", model).addComponent<platform::SkinnedMeshRenderer>();
        flash->skinRender.emplace_back(&skin);
        // Enabled before its renderers were listed; enable again as a pool would.
        model->setActive(false);
        model->setActive(true);
        // Not listed in the flash component, so nothing done to the model may change how it is
        // drawn.
        bystander = &world.createEntity("Other").addComponent<platform::MeshRenderer>();
    }
    std::vector<glm::vec4> brightness() {
        std::vector<glm::vec4> out;
        for (auto& r : flash->skinRender) out.push_back(r->material().color("_Color1"));
        for (auto& r : flash->myRender) out.push_back(r->material().color("_Color1"));
        return out;
    }
    // True for an empty list as well, so it relies on SetUp having listed the three renderers.
    bool all(const glm::vec4& c) {
        for (const glm::vec4& b : brightness())
            if (b != c) return false;
        return true;
    }

    platform::World world;
    Entity* model = nullptr;
    MaterialFlash* flash = nullptr;
    platform::MeshRenderer* bystander = nullptr;
};

TEST_F(MaterialFlashTest, RestsGreyAndFlashesWhiteForATenthOfASecondOfGameTime) {
    EXPECT_TRUE(all(kRest));
    // Differs from both the resting and the flash value, so a leak of either into the shared
    // material would be noticed.
    const glm::vec4 dim{0.2f, 0.2f, 0.2f, 1.0f};
    bystander->sharedMaterial()->setColor("_Color1", dim);
    flash->Flash();
    EXPECT_TRUE(all(kBright));
    EXPECT_TRUE(flash->_isFlash);
    EXPECT_EQ(bystander->drawnMaterial()->color("_Color1"), dim)
        << "each flashing renderer has its own material";
    world.step(0.05f);
    EXPECT_TRUE(all(kBright));
    // The two steps add up to 0.11 s, just past the flash's 0.1 s.
    world.step(0.06f);
    EXPECT_TRUE(all(kRest));
    EXPECT_FALSE(flash->_isFlash);
}

TEST_F(MaterialFlashTest, OverlappingHitsGiveOneFlash) {
    flash->Flash();
    world.step(0.05f);
    flash->Flash();
    // At 0.11 s the first flash has ended, while one restarted by the hit at 0.05 s would last
    // until 0.15 s.
    world.step(0.06f);
    EXPECT_TRUE(all(kRest)) << "the second hit did not restart the flash";
}

TEST_F(MaterialFlashTest, TheGameClockDrivesTheFlash) {
    world.time().timeScale = 0.0f;
    flash->Flash();
    // Five steps of 0.1 s would outlast the flash five times over if it ran on unscaled time.
    for (int i = 0; i < 5; ++i) world.step(0.1f);
    EXPECT_TRUE(all(kBright)) << "paused";
    world.time().timeScale = 1.0f;
    world.step(0.11f);
    EXPECT_TRUE(all(kRest));
}

TEST_F(MaterialFlashTest, AFlashCutShortByDeactivationComesBackAtRest) {
    flash->Flash();
    model->setActive(false);
    // Time passes while the model is inactive, so the flash cannot end in the normal way and
    // enabling must restore the rest state.
    world.step(0.5f);
    model->setActive(true);
    EXPECT_TRUE(all(kRest));
    EXPECT_FALSE(flash->_isFlash);
    flash->Flash();
    EXPECT_TRUE(all(kBright)) << "a new flash can start";
}

struct ColourCase {
    int index;
    glm::vec4 colour;
};

// GoogleTest finds this by argument lookup and uses it to print the case instead of its raw bytes.
void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << "colour " << c.index << " (" << c.colour.x << ", " << c.colour.y << ", " << c.colour.z
        << ", " << c.colour.w << ")";
}

class ChangeColorTest : public MaterialFlashTest,
                        public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ChangeColorTest, TintsEveryRendererWithTheTableColour) {
    const glm::vec4 want = GetParam().colour;
    flash->ChangeColor(GetParam().index);
    for (auto& r : flash->skinRender) EXPECT_EQ(r->material().color("_Color"), want);
    for (auto& r : flash->myRender) EXPECT_EQ(r->material().color("_Color"), want);
}

INSTANTIATE_TEST_SUITE_P(Table, ChangeColorTest,
                         ::testing::Values(ColourCase{0, {1, 1, 1, 1}}, ColourCase{1, {1, 0, 0, 1}},
                                           ColourCase{2, {0, 0, 1, 1}}, ColourCase{3, {0, 1, 0, 1}},
                                           ColourCase{4, {1, 0, 1, 1}}));

} // namespace
