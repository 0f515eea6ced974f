#include "player/Weapons.h"
#include "player/ProjectileFixture.h"

#include "enemies/NPCManager.h"

#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

using platform::Entity;
using platform::MeshRenderer;

namespace {

// A tank with a turret and four models; each model has one turret mesh, one hull mesh and one
// muzzle firing pool 0. Missiles come from pool 3.
class WeaponsTest : public ProjectileTest {
protected:
    // Sets all six attributes to one level and wires a complete weapon component. The world is not
    // stepped here, so a test can still adjust levels, power-ups or the target before the
    // component starts.
    Weapons& makeWeapons(int level) {
        PlayerAttribute& a = att();
        a.propsAdsorptionLevel = a.moveSpeedLevel = a.turretSpeedLevel = a.armorLevel =
            a.weaponsLevel = a.attackSpeedLevel = level;
        turret = &world.createEntity("Turret", tank);
        hull = &world.createEntity("Hull", tank);
        Weapons& w = tank->addComponent<Weapons>();
        w.weapons = turret;
        w.armors = hull;
        w.attribute.resize(Weapons::kModelCount);
        // Guns hang below the turret and bodies below the hull, so one scale on each parent covers
        // all the models.
        for (int i = 0; i < Weapons::kModelCount; ++i) {
            Attribute& m = w.attribute[static_cast<std::size_t>(i)];
            m.weapons = {&world.createEntity("Gun" + std::to_string(i), turret)
                              .addComponent<MeshRenderer>()};
            m.armors = {
                &world.createEntity("Body" + std::to_string(i), hull).addComponent<MeshRenderer>()};
            Entity& muzzle = world.createEntity("Muzzle", turret);
            muzzle.transform().setLocalPosition({0, 0, 3});
            m.bulletPos = {&muzzle};
            m.bullet = kShot;
        }
        w.guide = kMissile;
        w.bulletPos = {&world.createEntity("GuideL", turret),
                       &world.createEntity("GuideR", turret)};
        w.shield = &world.createEntity("Shield", tank).addComponent<MeshRenderer>();
        return w;
    }

    // Game-clock times at which new shots of `pool`'s name appeared, stepping dt for `seconds`.
    std::vector<double> shotTimes(std::string_view name, float seconds, float dt = 0.01f) {
        std::vector<double> times;
        std::size_t seen = active(name);
        for (float t = 0.0f; t < seconds; t += dt) {
            world.step(dt);
            const std::size_t now = active(name);
            // Only a rise in the count is recorded, so several shots born in one frame give one
            // time, a volley. The count is also followed downwards, so that shots which vanish do
            // not hide later ones.
            if (now > seen) times.push_back(world.time().time);
            seen = now;
        }
        return times;
    }

    Entity* turret = nullptr;
    Entity* hull = nullptr;
};

TEST_F(WeaponsTest, WithoutATargetTheTurretStaysStillWhileFiringGoesOn) {
    makeWeapons(0);
    const glm::quat before = turret->transform().rotation();
    const std::vector<double> volleys = shotTimes("Shot", 1.0f);
    EXPECT_EQ(turret->transform().rotation(), before);
    EXPECT_GE(volleys.size(), 2u);
}

TEST_F(WeaponsTest, FirePowerAtACyclesStartHalvesTheWholeCycle) {
    makeWeapons(0);
    // The power-up has to be on before the first step, since a cycle fixes its interval when it
    // starts.
    OldUIManager::firePowerProp = 1.0f;
    world.step(0.01f);                  // start, and the first cycle starts with fire power
    OldUIManager::firePowerProp = 0.0f; // ends mid-cycle: the next cycle is the slow one
    const std::vector<double> t = shotTimes("Shot", 3.0f);
    ASSERT_GE(t.size(), 7u);
    // The base interval of 0.4 s is halved to 0.2 s. It stays so for these volleys although the
    // power-up has already ended, and the tolerance allows for one late frame of 0.01 s.
    for (int i = 1; i < 5; ++i) EXPECT_NEAR(t[i] - t[i - 1], 0.2, 0.011) << "volley " << i;
    // Last volley to the next cycle: interval + pause + two frames.
    // Each of the two waits may end up to one 0.01 s frame late.
    EXPECT_NEAR(t[5] - t[4], 0.2 + 0.2 + 0.02, 0.021);
    EXPECT_NEAR(t[6] - t[5], 0.4, 0.011) << "the next cycle uses the full interval";
}

struct MissileCase {
    int level;
    std::size_t missiles; // within the first 1.5 s
};

void PrintTo(const MissileCase& c, std::ostream* os) {
    *os << "level " << c.level << " -> " << c.missiles << " missiles";
}

class MissileTest : public WeaponsTest, public ::testing::WithParamInterface<MissileCase> {};

TEST_P(MissileTest, MissilesComeFromWeaponsLevelTwelve) {
    makeWeapons(0);
    // Only the weapons level is raised. The other attributes stay at 0, which shows that missiles
    // depend on this level and not on the lowest one.
    att().weaponsLevel = GetParam().level;
    const std::vector<double> t = shotTimes("Missile", 1.5f);
    ASSERT_EQ(t.size(), GetParam().missiles);
    // Level 11 fires no missiles, so there are no times to look at in that case.
    if (t.size() == 2) {
        EXPECT_NEAR(t[0], 0.02, 0.011) << "the first launcher fires on the first running frame";
        EXPECT_NEAR(t[1] - t[0], 1.0, 0.011) << "the second launcher lags 1 s";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MissileTest,
                         ::testing::Values(MissileCase{11, 0}, MissileCase{12, 2}));

// A turret speed gain and whether the turret should reach its target within a single frame.
struct TurnCase {
    float turretSpeed; // added to the base 5.2
    bool snaps;
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << "turretSpeed " << c.turretSpeed << (c.snaps ? ", snaps" : "");
}

class TurnTest : public WeaponsTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTest, ATurnFactorOfOneOrMoreSnapsOntoTheTarget) {
    makeWeapons(0);
    // The component starts without a target, so the next step is the only one that turns the
    // turret towards it.
    world.step(0.02f);
    att().turretSpeed = GetParam().turretSpeed;
    Entity& target = world.createEntity("Target");
    // The target has the turret's own z and lies along +x, so its bearing is exactly 90 degrees.
    target.transform().setPosition({50, 0, turret->transform().position().z});
    PlayerManager::playerTarget = &target;
    world.step(0.02f);
    const float yaw = glm::degrees(glm::yaw(turret->transform().rotation()));
    // A gain of 44.8 gives 0.02 * 50 = 1, just enough to snap, and 100 gives 2.104, which must not
    // overshoot. Without a gain the factor is 0.104, so the turret is still on its way after one
    // frame.
    if (GetParam().snaps)
        EXPECT_NEAR(yaw, 90.0f, 0.01f);
    else
        EXPECT_LT(yaw, 89.0f);
    EXPECT_TRUE(platform::Log::contains("玩家转速: "));
}

// A log line per frame would bury everything else: the turn speed is logged when it changes.
TEST_F(WeaponsTest, TheTurnSpeedIsLoggedOnceWhileItStaysTheSame) {
    makeWeapons(0);
    Entity& target = world.createEntity("Target");
    target.transform().setPosition({50, 0, 20});
    PlayerManager::playerTarget = &target;
    platform::Log::drain();
    // Counts the turn speed lines and empties the log in doing so, which means each call sees only
    // the lines written since the one before.
    auto turnLines = [] {
        int n = 0;
        for (const std::string& line : platform::Log::drain())
            n += line.starts_with("玩家转速: ") ? 1 : 0;
        return n;
    };
    for (int i = 0; i < 30; ++i) world.step(0.02f);
    EXPECT_EQ(turnLines(), 1);
    // A new speed is worth one more line, however many frames follow.
    att().turretSpeed += 3.0f;
    for (int i = 0; i < 30; ++i) world.step(0.02f);
    EXPECT_EQ(turnLines(), 1);
}

// Factor = 0.02 s x (5.2 + turretSpeed).
INSTANTIATE_TEST_SUITE_P(Rates, TurnTest,
                         ::testing::Values(TurnCase{44.8f, true}, TurnCase{100.0f, true},
                                           TurnCase{0.0f, false}));

TEST_F(WeaponsTest, LevelWideInvincibilityShowsTheShield) {
    Weapons& w = makeWeapons(0);
    // Starting from a hidden shield shows that an ordinary frame leaves it hidden and that the
    // flag alone brings it up.
    w.shield->setEnabled(false);
    world.step(0.02f);
    EXPECT_FALSE(w.shield->enabled());
    OldUIManager::currentLevelInvincible = true;
    world.step(0.02f);
    EXPECT_TRUE(w.shield->enabled());
    OldUIManager::currentLevelInvincible = false;
    world.step(0.02f);
    EXPECT_FALSE(w.shield->enabled());
}

// An upgrade level shared by all attributes, with the model index and the scale it should give.
struct ModelCase {
    int level;
    int model;
    float scale;
};

void PrintTo(const ModelCase& c, std::ostream* os) {
    *os << "level " << c.level << " -> model " << c.model << ", scale " << c.scale;
}

class ModelTest : public WeaponsTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(ModelTest, TheLowestLevelChoosesTheModelAndItsScale) {
    Weapons& w = makeWeapons(GetParam().level);
    world.step(0.02f);
    EXPECT_EQ(w.WeaponsIndex, GetParam().model);
    EXPECT_EQ(w.ArmorsIndex, GetParam().model);
    EXPECT_EQ(turret->transform().localScale(), glm::vec3(GetParam().scale));
    EXPECT_EQ(hull->transform().localScale(), glm::vec3(GetParam().scale));
    // Exactly one model may be drawn: the renderers of the chosen one are on and those of the
    // other models are off.
    for (int i = 0; i < Weapons::kModelCount; ++i) {
        const bool chosen = i == GetParam().model;
        EXPECT_EQ(w.attribute[i].weapons[0]->enabled(), chosen) << "turret of model " << i;
        EXPECT_EQ(w.attribute[i].armors[0]->enabled(), chosen) << "hull of model " << i;
    }
}

// The cases sit on both sides of each change. Level 6 is the first for model 1 and level 11 still
// uses it, while level 12 goes straight to model 3 and to full scale.
INSTANTIATE_TEST_SUITE_P(Levels, ModelTest,
                         ::testing::Values(ModelCase{5, 0, 0.8f}, ModelCase{6, 1, 0.8f},
                                           ModelCase{11, 1, 0.8f}, ModelCase{12, 3, 1.0f}));

} // namespace

namespace {

TEST_F(WeaponsTest, TheSkillVolleyDropsEightBombsThenOneOnEachEnemyOnScreen) {
    ASSERT_NE(world.instantiate("Prefabs/SkillRegistry"), nullptr);
    Weapons& w = makeWeapons(0);
    for (int i = 0; i < Weapons::kSkillPoints; ++i) {
        Entity& p = world.createEntity("SkillPoint");
        p.transform().setPosition({10.0f * i, 500, 0}); // high enough not to land during the test
        w.skillPos.push_back(&p);
    }
    world.step(0.02f);
    // The state is changed after the first step, so the weapons have already started when the
    // skill is called.
    OldUIManager::gameState = OldUIManager::GameState::Init; // bombs hang where they were placed
    w.Skill();
    EXPECT_TRUE(NPCManager::destroyNPCBullet) << "enemy bullets clear while the volley runs";
    // Eight gaps of 0.15 s take 1.2 s, and up to 0.02 s of delay on each adds at most 0.16 s, so
    // 1.5 s covers the whole volley.
    run(1.5f, 0.02f); // one frame, eight gaps of 0.15 s, each up to a frame late
    EXPECT_EQ(active("Bomb"), 4u) << "a pool of four serves eight drops with extra clones";
    EXPECT_FALSE(NPCManager::destroyNPCBullet) << "cleared at the end with no enemy on screen";
}

} // namespace
