#include "player/ElectricityBullet.h"
#include "player/Line.h"
#include "player/ProjectileFixture.h"

#include "platform/core/Transform.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"

#include <vector>

using platform::Entity;

namespace {

struct LinkCase {
    int hitNum;
    bool firePower;
    float expected;
};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << "link " << c.hitNum << (c.firePower ? ", fire power" : "") << " -> " << c.expected;
}

class LinkDamageTest : public ::testing::TestWithParam<LinkCase> {};

// Each link loses a fifth of the first link's damage, not of the previous one's: 33 x 0.8 = 26.4,
// then 33 x 0.6 = 19.8, where compounding would give 21.12. Fire power raises the first link from
// 33 to 63, which is less than double.
TEST_P(LinkDamageTest, EachLinkDealsTwentyPercentOfTheFirstLess) {
    const LinkCase& c = GetParam();
    EXPECT_NEAR(ElectricityBullet::LinkDamage(3.0f, 10.0f, c.firePower, c.hitNum), c.expected,
                1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkDamageTest,
                         ::testing::Values(LinkCase{0, false, 33.0f}, LinkCase{1, false, 26.4f},
                                           LinkCase{2, false, 19.8f}, LinkCase{3, false, 13.2f},
                                           LinkCase{0, true, 63.0f}, LinkCase{1, true, 50.4f}));

class ChainTest : public ProjectileTest {
protected:
    // The collider is added here because the tests pass it to the bullet's trigger handler
    // themselves.
    DamageProbe& foe(const glm::vec3& at) {
        DamageProbe& p = enemy(at);
        p.entity().setLayer(15);
        p.entity().addComponent<platform::SphereCollider>();
        return p;
    }
};

TEST_F(ChainTest, TheFirstHitStartsAChainOfFourLinks) {
    // A row 10 apart: each next enemy is within range 15 of the last, the one after is not.
    std::vector<DamageProbe*> foes;
    for (int i = 0; i < 5; ++i) foes.push_back(&foe({10.0f * i, 0, 40}));
    Entity& zap = take(kZap, {0, 0, 30});
    world.step(0.02f);
    auto& bullet = *zap.getComponent<ElectricityBullet>();
    bullet.onTriggerEnter(*foes[0]->entity().getComponent<platform::SphereCollider>());
    EXPECT_FALSE(bullet.bulletMesh->enabled()) << "hidden once it has hit";
    for (int i = 0; i < 100 && zap.activeInHierarchy(); ++i) world.step(0.02f);
    EXPECT_FALSE(zap.activeInHierarchy()) << "the fourth link hands it back";
    EXPECT_EQ(foes[0]->received, std::vector<float>{33});
    EXPECT_EQ(foes[1]->received, std::vector<float>{26});
    EXPECT_EQ(foes[2]->received, std::vector<float>{20});
    EXPECT_EQ(foes[3]->received, std::vector<float>{13});
    EXPECT_TRUE(foes[4]->received.empty());
    for (int i = 0; i < 100; ++i) world.step(0.02f);
    EXPECT_EQ(active("Arc") + active("point1") + active("point2"), 0u)
        << "the arcs remove themselves";
}

TEST_F(ChainTest, AChainWithNoEnemyInRangeEndsAtTheFirstLink) {
    DamageProbe& only = foe({0, 0, 40});
    foe({50, 0, 40}); // out of range
    Entity& zap = take(kZap, {0, 0, 30});
    world.step(0.02f);
    zap.getComponent<ElectricityBullet>()->onTriggerEnter(
        *only.entity().getComponent<platform::SphereCollider>());
    EXPECT_FALSE(zap.activeInHierarchy());
    EXPECT_EQ(only.received, std::vector<float>{33});
    EXPECT_EQ(active("Arc"), 0u);
}

} // namespace
