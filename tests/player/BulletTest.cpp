#include "player/Bullet.h"
#include "CasePrinter.h"
#include "player/ProjectileFixture.h"
#include "player/SkillBullet.h"

#include "enemies/NPCManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"

#include <glm/gtc/quaternion.hpp>

using platform::Entity;

namespace {

using testcases::PrintTo;

class BulletTest : public ProjectileTest {
protected:
    // Stands in for a physics contact: each component of the projectile gets the target's
    // collider, so positions need not overlap and no step is needed. A target without a collider
    // is given one, and a second call reuses it.
    void hit(Entity& projectile, Entity& target) {
        auto* c = target.getComponent<platform::SphereCollider>();
        if (!c) c = &target.addComponent<platform::SphereCollider>();
        for (std::size_t i = 0; i < projectile.componentCount(); ++i)
            projectile.component(i)->onTriggerEnter(*c);
    }
};

struct PlayerHitCase {
    const char* name;
    float weapons; // added to the base 10
    float firePower;
    bool bossInvincible;
    std::vector<float> received;
};

class PlayerHitTest : public BulletTest, public ::testing::WithParamInterface<PlayerHitCase> {};

TEST_P(PlayerHitTest, AnEnemyTakesTheWeaponValueDoubledByFirePower) {
    const PlayerHitCase& c = GetParam();
    att().weapons = c.weapons;
    OldUIManager::firePowerProp = c.firePower;
    OldUIManager::bossInvincible = c.bossInvincible;
    DamageProbe& foe = enemy({0, 0, 10});
    Entity& shot = take(kShot, {0, 0, 9});
    hit(shot, foe.entity());
    EXPECT_EQ(foe.received, c.received);
    // These two checks hold for the invincible boss as well: the shot is used up and sparks
    // although no damage is dealt.
    EXPECT_FALSE(shot.activeInHierarchy()) << "handed back on the hit";
    EXPECT_EQ(active("Spark"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerHitTest,
                         ::testing::Values(PlayerHitCase{"plain", 2.0f, 0.0f, false, {12}},
                                           PlayerHitCase{"firePower", 2.0f, 0.5f, false, {24}},
                                           PlayerHitCase{"bossInvincible", 2.0f, 0.0f, true, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletTest, ShotsPassThroughWhatTheyAreNotAimedAt) {
    DamageProbe& friendly = enemy({0, 0, 10}, "Untagged");
    Entity& shot = take(kShot, {0, 0, 9});
    hit(shot, friendly.entity());
    // The same shot is still in flight after the first contact, so it can also be tried on the
    // player's own tank, which must lose nothing.
    hit(shot, *tank);
    EXPECT_TRUE(shot.activeInHierarchy());
    EXPECT_TRUE(friendly.received.empty());
    EXPECT_EQ(PlayerManager::playerHP, 100.0f);

    Entity& enemyShot = take(kEnemyShot, {0, 0, 5});
    hit(enemyShot, friendly.entity());
    EXPECT_TRUE(enemyShot.activeInHierarchy());
}

TEST_F(BulletTest, AnEnemyShotWeakerThanTheArmourStillCostsOnePoint) {
    att().armor = 0.0f; // armour 10
    Entity& shot = take(kEnemyShot, {0, 0, 5});
    // 8 damage against armour 10 would come to -2. The floor of one point applies instead, taking
    // the player from 100 to 99.
    shot.getComponent<Bullet>()->setDamage(8.0f);
    hit(shot, *tank);
    EXPECT_FLOAT_EQ(PlayerManager::playerHP, 99.0f);
    EXPECT_FALSE(shot.activeInHierarchy());
    EXPECT_TRUE(platform::Log::contains("玩家护甲: 10"));
}

struct BoundsCase {
    glm::vec3 at;
    bool expires;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BoundsCase.
void PrintTo(const BoundsCase& c, std::ostream* os) {
    *os << "at " << c.at.x << "," << c.at.y << "," << c.at.z << (c.expires ? ", expires" : "");
}

class BoundsTest : public BulletTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(BoundsTest, AShotOutsideTheFieldExpiresInTheSameFrame) {
    Entity& shot = take(kShot, GetParam().at);
    world.step(0.02f);
    EXPECT_EQ(!shot.activeInHierarchy(), GetParam().expires);
    EXPECT_EQ(active("Puff"), GetParam().expires ? 1u : 0u) << "the expiry effect";
}

// The positions lie half a unit to either side of the limits: z ends at 90 and -100, x at 130 and
// -130. The field is not symmetric in z, so the two z limits cannot share one number.
INSTANTIATE_TEST_SUITE_P(
    Positions, BoundsTest,
    ::testing::Values(BoundsCase{{0, 0, 90.5f}, true}, BoundsCase{{0, 0, 89.5f}, false},
                      BoundsCase{{0, 0, -100.5f}, true}, BoundsCase{{130.5f, 0, 0}, true},
                      BoundsCase{{-130.5f, 0, 0}, true}, BoundsCase{{-129.5f, 0, 0}, false}));

TEST_F(BulletTest, AShotExpiresOnceItsLifetimeHasPassed) {
    Entity& shot = take(kShot, {0, 0, 0});
    shot.getComponent<Bullet>()->destroyTime = 0.5f;
    // Taking the shot from the pool has already activated it with the old destroyTime, so the
    // handler is called again to start a lifetime of 0.5 s.
    shot.getComponent<Bullet>()->onEnable(); // lifetime counts from activation
    // 24 steps make 0.48 s, just short of the lifetime, and three more make 0.54 s. The step that
    // lands on 0.5 s is left unchecked because summed floats may fall on either side of it.
    for (int i = 0; i < 24; ++i) world.step(0.02f);
    EXPECT_TRUE(shot.activeInHierarchy());
    for (int i = 0; i < 3; ++i) world.step(0.02f);
    EXPECT_FALSE(shot.activeInHierarchy());
}

TEST_F(BulletTest, ClearingTheFieldRemovesEnemyShotsOnly) {
    Entity& enemyShot = take(kEnemyShot, {0, 0, 0});
    Entity& shot = take(kShot, {0, 0, 0});
    NPCManager::destroyNPCBullet = true;
    OldUIManager::gameState = OldUIManager::GameState::GameOver; // not needed for the clearing
    world.step(0.02f);
    EXPECT_FALSE(enemyShot.activeInHierarchy());
    // One effect in all: the enemy shot leaves it, and the player's shot stays in flight.
    EXPECT_EQ(active("Puff"), 1u);
    EXPECT_TRUE(shot.activeInHierarchy());
}

TEST_F(BulletTest, AHomingShotWhoseTargetIsGoneFliesStraightOn) {
    Entity& target = world.createEntity("Target");
    // Directly to the side of a shot that starts out facing +z, so any homing shows up as yaw.
    target.transform().setPosition({40, 0, 0});
    PlayerManager::playerTarget = &target;
    Entity& shot = take(kHoming, {0, 0, 0});
    world.step(0.02f);
    const glm::quat turned = shot.transform().rotation();
    EXPECT_GT(std::abs(glm::eulerAngles(turned).y), 0.01f) << "turns while the target lives";
    world.destroy(target);
    // This step comes before the position is noted, so the move measured below is made entirely
    // without a target.
    world.step(0.02f);
    const glm::vec3 before = shot.transform().position();
    world.step(0.02f);
    EXPECT_NEAR(glm::dot(shot.transform().rotation(), turned), 1.0f, 1e-5f);
    const glm::vec3 step = shot.transform().position() - before;
    // The shot covers 0.2 units along its own forward axis in 0.02 s, a speed of 10. Comparing the
    // whole vector checks direction and speed together.
    EXPECT_NEAR(glm::length(step - turned * glm::vec3(0, 0, 0.2f)), 0.0f, 1e-4f);
}

struct CellCase {
    int index;
    glm::vec2 offset;
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << "cell " << c.index; }

class AtlasTest : public BulletTest, public ::testing::WithParamInterface<CellCase> {};

// The scale makes 4 columns and 8 rows, and the texture's v axis runs upwards, so row 0 has the
// highest offset. Index 5 is column 1, row 1: x = 1 x 0.25 and y = 1 - 2 x 0.125 = 0.75. These
// fractions are exact in binary, so plain equality works.
TEST_P(AtlasTest, TheCellRunsLeftToRightThenDown) {
    Entity& shot = take(kShot, {0, 0, 0});
    auto& r = *shot.getComponentInChildren<platform::MeshRenderer>(true);
    Bullet::SetAtlasCell(r, GetParam().index);
    EXPECT_EQ(r.material().mainTextureScale(), glm::vec2(0.25f, 0.125f));
    EXPECT_EQ(r.material().mainTextureOffset(), GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(Cells, AtlasTest,
                         ::testing::Values(CellCase{0, {0.0f, 0.875f}}, CellCase{5, {0.25f, 0.75f}},
                                           CellCase{31, {0.75f, 0.0f}}));

TEST_F(BulletTest, AShotTakesItsAtlasCellWhenItStarts) {
    take(kEnemyShot, {0, 0, 0});
    world.step(0.02f);
    for (Entity* e : world.roots())
        if (e->name() == "EnemyShot" && e->activeInHierarchy()) {
            auto& r = *e->getComponentInChildren<platform::MeshRenderer>(true);
            // Column 1, row 2: y = 1 - 3 x 0.125 = 0.625.
            EXPECT_EQ(r.material().mainTextureOffset(), glm::vec2(0.25f, 0.625f)); // cell 9
        }
}

// The copy of the material is made when the pool is filled, so a first shot allocates nothing.
TEST_F(BulletTest, EveryShotOfAPoolHasItsCellBeforeItIsFirstTaken) {
    std::size_t shots = 0;
    for (Entity* e : world.roots()) {
        if (e->name() != "EnemyShot") continue;
        ++shots;
        EXPECT_FALSE(e->activeInHierarchy());
        auto& r = *e->getComponentInChildren<platform::MeshRenderer>(true);
        ASSERT_TRUE(r.hasOwnMaterial());
        EXPECT_EQ(r.material().mainTextureOffset(), glm::vec2(0.25f, 0.625f));
    }
    // Guards against the loop passing because it found no shots, and shows that the pool holds
    // several.
    EXPECT_GT(shots, 1u);
}

TEST_F(BulletTest, ASkillBombReachingTheGroundExplodesEightAbove) {
    Entity& bomb = take(kBomb, {5, 1, 5});
    world.step(0.02f); // falls 2 units to y = -1
    EXPECT_FALSE(bomb.activeInHierarchy());
    ASSERT_EQ(active("Boom"), 1u);
    for (Entity* e : world.roots())
        if (e->name() == "Boom") {
            const glm::vec3 p = e->transform().position();
            EXPECT_NEAR(p.x, 5.0f, 1e-4f);
            // The blast height is measured from where the bomb ended up, -1 + 8 = 7, and not from
            // ground level, which would give 8.
            EXPECT_NEAR(p.y, 7.0f, 1e-4f);
            EXPECT_NEAR(p.z, 5.0f, 1e-4f);
        }
}

TEST_F(BulletTest, ASkillBombDealsTwoHundredToTheEnemyItTouches) {
    OldUIManager::bossInvincible = true; // not consulted by the bomb
    DamageProbe& foe = enemy({0, 0, 0});
    Entity& bomb = take(kBomb, {0, 20, 0});
    bomb.getComponent<SkillBullet>()->target = &foe.entity();
    hit(bomb, foe.entity());
    EXPECT_EQ(foe.received, std::vector<float>{200});
    EXPECT_FALSE(bomb.activeInHierarchy());
    EXPECT_FALSE(bomb.getComponent<SkillBullet>()->target) << "cleared when handed back";
}

} // namespace
