/*
 * Checks the tank display that swaps hull and turret models by upgrade level and turns on its own.
 * The fixture hangs four models, each with one hull mesh and one turret mesh, below two shared
 * parent entities. Choosing a level switches one mesh on and the others off, while the scale goes
 * to the parents.
 */
#include "player/Show.h"
#include "battle/GameStaticsFixture.h"
#include "platform/core/World.h"
#include "progress/UserData.h"

#include <gtest/gtest.h>

namespace {

using platform::Entity;

class ShowTest : public GameStaticsTest {
protected:
    void SetUp() override {
        GameStaticsTest::SetUp();
        Entity& root = world.createEntity("Tank");
        show = &root.addComponent<Show>();
        show->armors = world.createEntity("Hull", &root);
        show->weapons = world.createEntity("Turret", &root);
        for (int m = 0; m < 4; ++m) {
            Show::Model model;
            model.armors.emplace_back(world.createEntity("HullMesh", show->armors.get()));
            model.weapons.emplace_back(world.createEntity("TurretMesh", show->weapons.get()));
            show->attribute.push_back(model);
        }
    }
    // Gives the index of the active hull, or -1 if none is active, and fails the test if two are
    // active together.
    int shownHull() const {
        int shown = -1;
        for (int m = 0; m < 4; ++m)
            if (show->attribute[static_cast<std::size_t>(m)].armors[0]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "one hull at a time";
                shown = m;
            }
        return shown;
    }
    platform::World world;
    Show* show = nullptr;
};

TEST_F(ShowTest, HullModelAndScaleFollowTheLevelInStepsOfFour) {
    const struct {
        int level, model;
        float scale;
    } cases[] = {{0, 0, 0.8f}, {4, 1, 0.8f},  {7, 1, 0.8f},
                 {8, 2, 1.0f}, {12, 3, 1.0f}, {15, 3, 1.0f}};
    // The model index is the level divided by 4, rounded down: 7 gives 1 and 12 gives 3. The scale
    // changes from 0.8 to 1 at level 8.
    for (const auto& c : cases) {
        show->ArmorsChange(c.level, true);
        EXPECT_EQ(shownHull(), c.model) << c.level;
        EXPECT_EQ(show->armors->transform().localScale(), glm::vec3(c.scale)) << c.level;
        EXPECT_EQ(show->weapons->transform().localScale(), glm::vec3(c.scale)) << c.level;
    }
    show->ArmorsChange(-1, true);
    EXPECT_EQ(shownHull(), 3) << "a negative level keeps the model";
}

TEST_F(ShowTest, TurretFollowsTheUsersWeaponsLevelUnlessAssigned) {
    UserData::Instance().player_attribute.weaponsLevel = 9;
    // With false the passed 0 is ignored and the user's level 9 is used, so 9 / 4 gives model 2;
    // with true the passed 3 gives model 0.
    show->WeaponsChange(0, false);
    EXPECT_EQ(show->WeaponsIndex, 2);
    EXPECT_TRUE(show->attribute[2].weapons[0]->activeSelf());
    EXPECT_FALSE(show->attribute[0].weapons[0]->activeSelf());
    show->WeaponsChange(3, true);
    EXPECT_EQ(show->WeaponsIndex, 0);
}

TEST_F(ShowTest, TurnsOnTheRealClockThroughThePause) {
    world.time().timeScale = 0.0f;
    // A zero-length step comes first and adds no turn, so the 40 degrees belong to the one second
    // that follows, even with the time scale at 0.
    world.step(0.0f);
    world.step(1.0f);
    EXPECT_NEAR(show->transform().eulerAngles().y, 40.0f, 1e-3f);
}

} // namespace
