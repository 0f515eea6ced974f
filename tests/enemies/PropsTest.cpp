#include "enemies/Props.h"

#include "battle/GameStaticsFixture.h"
#include "battle/ObjectBuffer.h"
#include "battle/OldUIManager.h"
#include "enemies/DamageProbe.h"
#include "enemies/NPCManager.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/resources/Resources.h"
#include "player/PlayerManager.h"
#include "progress/BrawnManager.h"
#include "progress/UserData.h"

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <string_view>
#include <vector>

using platform::Entity;
using platform::Log;

namespace {

// A running battle with a bare tank tagged "PC" at the origin (100 of 100, a trigger body),
// pickup reach 2 + 0 and no power-up running. Pickups are cloned from templates built here;
// "back in the pool" means inactive, and the pool's hand-out is reactivation.
class PropsTest : public GameStaticsTest {
protected:
    // 32 frames make exactly one second, so the 20 second lifetime falls on frame 640 without
    // rounding drift.
    static constexpr float kDt = 1.0f / 32.0f; // exact in binary; 30 units/s fly 0.9375 a frame

    void SetUp() override {
        GameStaticsTest::SetUp();
        tank = &world.createEntity("Tank");
        tank->setTag("PC");
        // The box spans x from -1.5 to 1.5, y from 0 to 2 and z from -2 to 2 around the tank. The
        // bomb cases place things by these numbers.
        auto& body = tank->addComponent<platform::BoxCollider>();
        body.isTrigger = true;
        body.center = {0, 1, 0};
        body.size = {3, 2, 4};
        PlayerManager::playerTransform = tank;
        PlayerManager::playerHP = PlayerManager::playerMaxHP = 100.0f;
        OldUIManager::gameState = OldUIManager::GameState::run;
        // One explosion template serves every drop of a case. It does not show up in
        // active("Boom"), which the cases that expect no explosion rely on.
        boom = world.templates().build(nlohmann::json{{"name", "Boom"}}, "test");
        setReach(2.0f, 0.0f);
        // Drops the lines logged during set-up, so that Log::contains in a case sees only what the
        // case itself caused.
        Log::drain();
    }

    // The two parts add up to the resting reach: setReach(5, 10) lets a pickup 14 away fly in and
    // leaves one 20 away at rest.
    static void setReach(float base, float props) {
        PlayerAttribute& a = UserData::Instance().player_attribute;
        a.baseAdsorption = base;
        a.propsAdsorption = props;
    }

    // A pickup of that type lying at `at`, with a spinning model, a decoration and an
    // explosion template.
    Props& drop(std::string_view type, const glm::vec3& at, float maxBlood = 20.0f) {
        // The pickup's own box is 2 wide on each axis and centred one up, so it covers y from 0 to
        // 2 and overlaps the tank's box once their origins are close. "Model" and "Halo" refer to
        // the children declared at the end of the same JSON.
        const nlohmann::json j = {{"name", "Pickup"},
                                  {"components",
                                   {{{"type", "BoxCollider"},
                                     {"isTrigger", true},
                                     {"center", {0, 1, 0}},
                                     {"size", {2, 2, 2}}},
                                    {{"type", "Props"},
                                     {"propType", std::string(type)},
                                     {"maxBlood", maxBlood},
                                     {"childTransform", "Model"},
                                     {"propEffect", {"Halo"}}}}},
                                  {"children", {{{"name", "Model"}}, {{"name", "Halo"}}}}};
        Entity* proto = world.templates().build(j, "test");
        // An ASSERT is not possible here, because it returns without a value and this function
        // must return a reference.
        EXPECT_NE(proto, nullptr);
        // Must be set on the template before it is cloned, as the clone takes its explosion from
        // there.
        proto->getComponent<Props>()->explosion = boom;
        // glm takes w first, so this is the identity rotation.
        Entity& e = world.instantiate(*proto, at, glm::quat(1, 0, 0, 0));
        return *e.getComponent<Props>();
    }

    // Imitates the pool handing a pickup out again. The position is set before the activation, so
    // whatever runs on activation already sees the new place.
    void reuse(Props& p, const glm::vec3& at) {
        p.transform().setPosition(at);
        ObjectBuffer::SetActiveRecursively(p.entity(), true);
    }

    void run(int frames) {
        for (int i = 0; i < frames; ++i) world.step(kDt);
    }

    // Measured between the two origins, not between the edges of the boxes.
    float distanceToTank(const Props& p) const {
        return glm::distance(p.transform().position(), tank->transform().position());
    }

    // Looks at root entities only, so a child of that name is not counted. Inactive entities and
    // those already marked for destruction are left out as well.
    std::vector<Entity*> active(std::string_view name) const {
        std::vector<Entity*> out;
        for (Entity* e : world.roots())
            if (e->name() == name && e->activeInHierarchy() && !e->isDestroying()) out.push_back(e);
        return out;
    }

    platform::World world;
    // Both pointers refer to entities built through the world above and are valid only as long as
    // it is.
    Entity* tank = nullptr;
    Entity* boom = nullptr;
};

TEST_F(PropsTest, ACoinDroppedWithinFiveIsCollectedOnTheFirstRunningFrame) {
    // The coin lies 4 away while the reach is only 2. It is collected all the same, because
    // collecting goes by the fixed distance of five and not by the reach.
    Props& coin = drop(Props::kCoin, {4, 0, 0});
    world.step(kDt);
    EXPECT_FALSE(coin.entity().activeSelf()) << "handed back to its pool";
    EXPECT_EQ(coin.transform().position(), glm::vec3(4, 0, 0)) << "collected before moving";
    EXPECT_EQ(BrawnManager::Instance().Coins(), 10);
    EXPECT_EQ(platform::PrefsStore::instance().getInt("TestCoins"), 10) << "written through";
}

TEST_F(PropsTest, ACoinRestsOutsideTheReachThenFliesInAndIsCollectedBelowFive) {
    // The reach is 15, so a coin 20 away stays at rest however many frames pass.
    setReach(5.0f, 10.0f);
    Props& coin = drop(Props::kCoin, {20, 0, 0});
    run(10);
    EXPECT_EQ(coin.transform().position(), glm::vec3(20, 0, 0));
    EXPECT_EQ(coin.state, "stop");

    tank->transform().setPosition({6, 0, 0}); // 14 away
    world.step(kDt);
    EXPECT_EQ(coin.state, "move");
    // One frame of flight covers 30 / 32 = 0.9375, which leaves 13.0625.
    EXPECT_NEAR(distanceToTank(coin), 14.0f - 30.0f * kDt, 1e-4f);
    // 5.5625 away after ten frames of flight, 4.625 after eleven: collected on the eleventh.
    run(9);
    EXPECT_TRUE(coin.entity().activeSelf());
    EXPECT_EQ(BrawnManager::Instance().Coins(), 0);
    // The coin enters this frame 14 - 10 * 0.9375 = 4.625 away. The distance is tested before the
    // move, so it is collected now.
    world.step(kDt);
    EXPECT_FALSE(coin.entity().activeSelf());
    EXPECT_EQ(BrawnManager::Instance().Coins(), 10);
}

// The first three values are inputs; range is the adsorbDis expected after one frame.
struct ReachCase {
    float base, props, magnet;
    float range;
};

// GoogleTest finds this by argument lookup and prints the case in readable form when it fails.
void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << "base " << c.base << ", props " << c.props << ", magnet " << c.magnet << " -> "
        << c.range;
}

class PropsReachTest : public PropsTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(PropsReachTest, TheMagnetReachesSixtyFiveWhateverTheAttributes) {
    const ReachCase c = GetParam();
    setReach(c.base, c.props);
    OldUIManager::magnetProp = c.magnet;
    // A distance of 60 separates the outcomes: reaches of 65 and 80 make the coin fly, reaches of
    // 2 and 15 leave it lying.
    Props& coin = drop(Props::kCoin, {0, 0, 60});
    world.step(kDt);
    EXPECT_FLOAT_EQ(coin.adsorbDis, c.range);
    EXPECT_EQ(coin.state, c.range > 60.0f ? "move" : "stop");
}

// A running magnet replaces the sum of the attributes instead of raising it: 30 + 50 gives 80
// without a magnet but 65 with one, even at a charge of 0.01.
INSTANTIATE_TEST_SUITE_P(Attributes, PropsReachTest,
                         ::testing::Values(ReachCase{2, 0, 0, 2}, ReachCase{5, 10, 0, 15},
                                           ReachCase{2, 0, 0.5f, 65}, ReachCase{2, 0, 1, 65},
                                           ReachCase{30, 50, 0.01f, 65}, ReachCase{30, 50, 0, 80}));

class PropsLifetimeTest : public PropsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PropsLifetimeTest, AnUncollectedPickupReturnsAtTwentySeconds) {
    // At 30 away with a reach of 2 the pickup is never drawn in, so only its lifetime can end it.
    Props& p = drop(GetParam(), {30, 0, 0});
    run(639); // 19.97 s
    EXPECT_TRUE(p.entity().activeSelf());
    // Frame 640 completes exactly 20 seconds.
    world.step(kDt);
    EXPECT_FALSE(p.entity().activeSelf());
}

TEST_P(PropsLifetimeTest, OneCollectedAtNineteenSecondsIsNotReturnedAgainAtTwenty) {
    Props& p = drop(GetParam(), {30, 0, 0});
    run(608); // 19 s
    // Moves the tank onto the pickup, which is thereby collected one second before its lifetime
    // would end.
    tank->transform().setPosition({30, 0, 0});
    world.step(kDt);
    ASSERT_FALSE(p.entity().activeSelf()) << "collected";
    // The tank must leave first. A collected Prop_Magnet now reaches 65, so the pickup is also
    // placed 100 away to keep it from being collected again.
    tank->transform().setPosition({0, 0, 0});
    reuse(p, {100, 0, 0}); // the pool hands it out again, beyond even the magnet
    // Frames 608 + 1 + 64 = 673 pass the first lifetime's end at frame 640, while the second
    // lifetime is only two seconds old.
    run(64);               // past 21 s
    EXPECT_TRUE(p.entity().activeSelf()) << "the first lifetime died with the collection";
}

INSTANTIATE_TEST_SUITE_P(Types, PropsLifetimeTest,
                         ::testing::Values("PC_Coin", "PC_FixBox", "Prop_Magnet", "Prop_Shield",
                                           "Prop_Speed", "Prop_FirePower"));

// The timer points at one of OldUIManager's static charges, so the test body can set and read it
// without knowing the pickup type.
struct PowerUpCase {
    const char* type;
    float* timer;
};

void PrintTo(const PowerUpCase& c, std::ostream* os) { *os << c.type; }

class PropsPowerUpTest : public PropsTest, public ::testing::WithParamInterface<PowerUpCase> {};

TEST_P(PropsPowerUpTest, ASecondPickupSetsTheRunningTimerBackToOne) {
    *GetParam().timer = 0.4f;
    // Three away is below five, so the next frame collects it.
    drop(GetParam().type, {3, 0, 0});
    world.step(kDt);
    // Adding a charge to the remaining 0.4 would show as 1.4 here.
    EXPECT_FLOAT_EQ(*GetParam().timer, 1.0f) << "charges do not add up";
}

INSTANTIATE_TEST_SUITE_P(Timers, PropsPowerUpTest,
                         ::testing::Values(PowerUpCase{"Prop_Shield", &OldUIManager::shieldProp},
                                           PowerUpCase{"Prop_Magnet", &OldUIManager::magnetProp},
                                           PowerUpCase{"Prop_Speed", &OldUIManager::speedProp},
                                           PowerUpCase{"Prop_FirePower",
                                                       &OldUIManager::firePowerProp}));

TEST_F(PropsTest, ARepairBoxHealsTen) {
    // Starting at 85 keeps the result under the maximum of 100, so the full ten points can be
    // seen.
    PlayerManager::playerHP = 85.0f;
    drop(Props::kFixBox, {0, 0, 4});
    world.step(kDt);
    EXPECT_FLOAT_EQ(PlayerManager::playerHP, 95.0f);
}

TEST_F(PropsTest, APowerUpHidesItsDecorationWhileFlyingAndShowsItAtRest) {
    setReach(5.0f, 10.0f);
    // At 12 away the shield is inside the reach of 15 but outside the collecting distance of five,
    // so it flies without being collected.
    Props& p = drop(Props::kShield, {0, 0, 12});
    Entity* halo = p.entity().find("Halo");
    ASSERT_NE(halo, nullptr);
    world.step(kDt);
    EXPECT_EQ(p.state, "move");
    EXPECT_FALSE(halo->activeSelf());
    // Puts the tank about 111 away from the flying pickup. The reach is tested again on the next
    // frame, so the flight ends and the decoration returns.
    tank->transform().setPosition({0, 0, -100});
    world.step(kDt);
    EXPECT_EQ(p.state, "stop");
    EXPECT_TRUE(halo->activeSelf());
}

TEST_F(PropsTest, WithoutAnActiveTankNothingMovesOrIsCollectedButTheLifetimeRuns) {
    // Three away would be collected on the first frame if the tank were active.
    Props& coin = drop(Props::kCoin, {3, 0, 0});
    tank->setActive(false);
    run(100);
    EXPECT_TRUE(coin.entity().activeSelf());
    EXPECT_EQ(coin.transform().position(), glm::vec3(3, 0, 0));
    // 100 + 540 frames make 640, the full lifetime, although the tank was inactive throughout.
    run(540); // 20 s
    EXPECT_FALSE(coin.entity().activeSelf());
    EXPECT_EQ(BrawnManager::Instance().Coins(), 0);
}

TEST_F(PropsTest, AnUnknownTypeRestsAndIsHandedBackWithoutEffect) {
    Props& p = drop("PC_Gem", {3, 0, 0});
    // The complaint appears when the pickup is created, before any frame has run.
    EXPECT_TRUE(Log::contains("unknown pickup type 'PC_Gem'"));
    // The pickup lies below five and goes through the normal collection: it returns to its pool
    // but adds no coins.
    world.step(kDt);
    EXPECT_FALSE(p.entity().activeSelf());
    EXPECT_EQ(BrawnManager::Instance().Coins(), 0);
}

// The hits are sent in this order to a bomb with 20 points.
struct ShotCase {
    std::vector<float> hits;
    bool goesOff;
};

void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.hits.size() << " hits" << (c.goesOff ? ", goes off" : "");
}

class PropsEnemyBombShotTest : public PropsTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(PropsEnemyBombShotTest, ABombShotToZeroGoesOffWithoutHurtingTheTank) {
    Props& bomb = drop(Props::kEnemyBomb, {30, 0, 0}, 20.0f);
    world.step(kDt);
    // Hits add up until the points reach zero: 12.5 + 7.5 uses up all 20, while 12.5 + 7.25 leaves
    // 0.25 and the bomb stays. Each hit must be answered, including the one that sets the bomb
    // off.
    for (float hit : GetParam().hits)
        EXPECT_TRUE(bomb.entity().sendMessage("ApplyPlayDamage", hit));
    EXPECT_EQ(bomb.entity().activeSelf(), !GetParam().goesOff);
    const auto booms = active("Boom");
    ASSERT_EQ(booms.size(), GetParam().goesOff ? 1u : 0u);
    if (GetParam().goesOff) {
        // The explosion appears one unit above the bomb's origin, unrotated.
        EXPECT_EQ(booms[0]->transform().position(), glm::vec3(30, 1, 0));
        EXPECT_EQ(booms[0]->transform().rotation(), glm::quat(1, 0, 0, 0));
    }
    EXPECT_FLOAT_EQ(PlayerManager::playerHP, 100.0f);
}

INSTANTIATE_TEST_SUITE_P(Hits, PropsEnemyBombShotTest,
                         ::testing::Values(ShotCase{{20}, true}, ShotCase{{12.5f, 7.5f}, true},
                                           ShotCase{{5, 5, 5, 5}, true}, ShotCase{{19.5f}, false},
                                           ShotCase{{12.5f, 7.25f}, false}));

TEST_F(PropsTest, OnlyTheEnemyBombAnswersShots) {
    Props& coin = drop(Props::kCoin, {30, 0, 0});
    Props& bomb = drop(Props::kPlayerBomb, {0, 0, 30});
    // False means that no component took the message. The 100 points would be far more than the 20
    // either pickup was given.
    EXPECT_FALSE(coin.entity().sendMessage("ApplyPlayDamage", 100));
    EXPECT_FALSE(bomb.entity().sendMessage("ApplyPlayDamage", 100));
    EXPECT_TRUE(coin.entity().activeSelf());
    EXPECT_TRUE(bomb.entity().activeSelf());
}

struct DriveInCase {
    bool invincible;
    float hpAfter;
};

void PrintTo(const DriveInCase& c, std::ostream* os) {
    *os << (c.invincible ? "invincible" : "vulnerable") << " -> hp " << c.hpAfter;
}

class PropsEnemyBombDriveInTest : public PropsTest,
                                  public ::testing::WithParamInterface<DriveInCase> {};

TEST_P(PropsEnemyBombDriveInTest, DrivingIntoTheBombCostsThirtyThroughFullArmour) {
    PlayerAttribute& a = UserData::Instance().player_attribute;
    // The armour is raised to show that it takes nothing off the bomb's damage: 100 - 30 leaves
    // 70.
    a.baseArmor = 10.0f;
    a.armor = 30.0f; // level 15
    PlayerManager::tankInvincible = GetParam().invincible;
    Props& bomb = drop(Props::kEnemyBomb, {20, 0, 0});
    // Runs with the two boxes well apart first, so the tank's later move counts as a fresh entry.
    run(5);
    ASSERT_TRUE(bomb.entity().activeSelf());
    // The tank now covers x from 18.5 to 21.5 and the bomb x from 19 to 21, so their boxes
    // overlap.
    tank->transform().setPosition({20, 0, 1});
    run(2);
    EXPECT_FALSE(bomb.entity().activeSelf()) << "the bomb goes off either way";
    EXPECT_FLOAT_EQ(PlayerManager::playerHP, GetParam().hpAfter);
    // The damage call is logged for an invincible tank too; only the hit points differ.
    EXPECT_TRUE(Log::contains("?PlayerManager.ApplyNPCDamage(30) in Props"));
    EXPECT_EQ(active("Boom").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Invincibility, PropsEnemyBombDriveInTest,
                         ::testing::Values(DriveInCase{false, 70.0f}, DriveInCase{true, 100.0f}));

// The tag alone decides whether an entering body sets off the player's bomb.
struct EntrantCase {
    const char* tag;
    bool goesOff;
};

void PrintTo(const EntrantCase& c, std::ostream* os) {
    *os << c.tag << (c.goesOff ? ", goes off" : "");
}

class PropsPlayerBombTest : public PropsTest, public ::testing::WithParamInterface<EntrantCase> {};

TEST_P(PropsPlayerBombTest, ThePlayersBombWaitsForAnEnemy) {
    Props& bomb = drop(Props::kPlayerBomb, {0, 0, 0}); // under the tank: never collected
    Entity& other = world.createEntity("Other");
    other.setTag(GetParam().tag);
    auto& body = other.addComponent<platform::BoxCollider>();
    body.isTrigger = true;
    body.size = {3, 3, 3};
    auto& probe = other.addComponent<DamageProbe>();
    // Starts far outside the bomb's box, so that the move to the centre is an entry and not an
    // overlap from the start.
    other.transform().setPosition({40, 0, 0});
    run(5);
    ASSERT_TRUE(bomb.entity().activeSelf());
    other.transform().setPosition({0, 1, 0});
    run(2);
    EXPECT_EQ(bomb.entity().activeSelf(), !GetParam().goesOff);
    // Comparing the whole list also proves that the 50 points arrive once and not on both frames.
    EXPECT_EQ(probe.received, GetParam().goesOff ? std::vector<float>{50} : std::vector<float>{});
    const auto booms = active("Boom");
    ASSERT_EQ(booms.size(), GetParam().goesOff ? 1u : 0u);
    if (GetParam().goesOff) {
        EXPECT_EQ(booms[0]->transform().position(), glm::vec3(0, 1, 0));
    }
    EXPECT_EQ(BrawnManager::Instance().Coins(), 0);
}

INSTANTIATE_TEST_SUITE_P(Entrants, PropsPlayerBombTest,
                         ::testing::Values(EntrantCase{"Enemy", true}, EntrantCase{"PC", false},
                                           EntrantCase{"Untagged", false}));

// The pickups the shipped battle scene's pools hold: the template, then its variants.
struct ShippedCase {
    int pool;
    std::vector<std::string_view> types;
};

void PrintTo(const ShippedCase& c, std::ostream* os) { *os << "pool " << c.pool; }

class ShippedPickups : public GameStaticsTest {
protected:
    void SetUp() override {
        GameStaticsTest::SetUp();
        // TANK_RESOURCE_DIR comes from the build. The root must be set before the first template
        // or scene is requested.
        world.resources().setRoot(TANK_RESOURCE_DIR);
    }
    platform::World world;
};

class ShippedPickupTest : public ShippedPickups,
                          public ::testing::WithParamInterface<ShippedCase> {};

TEST_P(ShippedPickupTest, EachPoolHoldsItsPickupsWithATriggerAndTheirParts) {
    const ShippedCase& c = GetParam();
    const auto* roots = world.templates().scene("GameScene");
    ASSERT_NE(roots, nullptr);
    const ObjectBuffer* pools = nullptr;
    // The pools hang on a root entity of the scene; if several roots had an ObjectBuffer, the last
    // would be used.
    for (const Entity* e : *roots)
        if (const auto* ob = e->getComponent<ObjectBuffer>()) pools = ob;
    ASSERT_NE(pools, nullptr);
    ASSERT_LT(static_cast<std::size_t>(c.pool), pools->buffer.size());
    const Buffer& b = pools->buffer[static_cast<std::size_t>(c.pool)];
    // The first expected type belongs to the template and the rest to the variants, hence the one
    // extra.
    ASSERT_EQ(b.variants.size() + 1, c.types.size());
    for (std::size_t i = 0; i < c.types.size(); ++i) {
        // Index 0 is the template and index i is variant i - 1: for pool 9, "PC_Bomb" at index 1
        // is variants[0].
        const Entity* t = i == 0 ? b.template_.get() : b.variants[i - 1].get();
        ASSERT_NE(t, nullptr) << i;
        SCOPED_TRACE(t->name());
        const Props* p = t->getComponent<Props>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->type, c.types[i]);
        const auto* body = t->getComponent<platform::BoxCollider>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isTrigger);
        // The bottom edge is the centre height minus half the box height.
        EXPECT_GT(body->center.y - body->size.y * 0.5f, 0.0f) << "clear of the ground";
        const std::string_view type = p->type;
        // Only coins and repair boxes carry a childTransform, and the others must leave it empty.
        EXPECT_EQ(static_cast<bool>(p->childTransform),
                  type == Props::kCoin || type == Props::kFixBox);
        if (type.starts_with("Prop_")) {
            ASSERT_FALSE(p->propEffect.empty());
            // An entry that is present but refers to nothing would fail here.
            for (const auto& e : p->propEffect) EXPECT_TRUE(e);
        }
        EXPECT_EQ(static_cast<bool>(p->explosion),
                  type == Props::kPlayerBomb || type == Props::kEnemyBomb);
        if (type == Props::kEnemyBomb) {
            EXPECT_EQ(t->tag(), "Enemy") << "the player's shots hit it";
            EXPECT_NE(t->layer(), NPCManager::kEnemyLayer) << "touch picking must skip it";
            EXPECT_TRUE(p->flash);
            EXPECT_GT(p->maxBlood, 0.0f);
            EXPECT_GT(body->center.y + body->size.y * 0.5f, 2.3f) << "reaches the muzzle height";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pools, ShippedPickupTest,
    ::testing::Values(ShippedCase{8, {"PC_Coin"}}, ShippedCase{9, {"PC_FixBox", "PC_Bomb"}},
                      ShippedCase{11, {"NPC_Bomb"}}, ShippedCase{20, {"Prop_FirePower"}},
                      ShippedCase{21, {"Prop_Shield"}}, ShippedCase{22, {"Prop_Magnet"}},
                      ShippedCase{23, {"Prop_Speed"}}));

TEST_F(ShippedPickups, TheTemplatesLoadWithoutComplaint) {
    // EXPECT lets the loop go on after a failure, so one run names each template that does not
    // load.
    for (const char* name :
         {"Coin", "FixBox", "FirePower", "Shield", "Magnet", "Speed", "PlayerBomb", "EnemyBomb"})
        EXPECT_NE(world.templates().get(std::string("Prefabs/Pickups/") + name), nullptr) << name;
    // Comparing with an empty list prints the offending lines when there are any.
    EXPECT_EQ(Log::drain(platform::LogLevel::Warn), std::vector<std::string>{});
}

} // namespace
