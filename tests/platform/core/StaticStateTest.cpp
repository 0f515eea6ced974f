#include "platform/core/StaticState.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stands for a game class that gains a static: defining it with TANK_STATIC_STATE is all it
// takes for every reset to cover it.
class Ledger {
public:
    static int coins;
    static std::string name;
    static std::array<int, 3> marks;
    static std::unique_ptr<int> owned;
    static void ResetStatics() { platform::StaticStates::reset("Ledger"); }

private:
    friend class StaticStateTest;
    static std::vector<int> history; // private statics register the same way
};

class Other {
public:
    static float speed;
};

TANK_STATIC_STATE(Ledger, coins, 100);
TANK_STATIC_STATE(Ledger, name, "start");
TANK_STATIC_STATE(Ledger, marks);
TANK_STATIC_STATE(Ledger, owned);
TANK_STATIC_STATE(Ledger, history, 1, 2);
TANK_STATIC_STATE(Other, speed, 0.5f);

class StaticStateTest : public ::testing::Test {
protected:
    static std::vector<int>& history() { return Ledger::history; }
    void spoil() {
        Ledger::coins = 7;
        Ledger::name = "spent";
        Ledger::marks = {1, 2, 3};
        Ledger::owned = std::make_unique<int>(9);
        history().push_back(3);
        Other::speed = 4.0f;
    }
    static void expectLedgerAtStart() {
        EXPECT_EQ(Ledger::coins, 100);
        EXPECT_EQ(Ledger::name, "start");
        EXPECT_EQ(Ledger::marks, (std::array<int, 3>{}));
        EXPECT_EQ(Ledger::owned, nullptr);
        EXPECT_EQ(history(), (std::vector<int>{1, 2}));
    }
};

} // namespace

TEST_F(StaticStateTest, StaticsStartAtTheirDeclaredValuesAndAreRegisteredByClass) {
    expectLedgerAtStart();
    EXPECT_EQ(Other::speed, 0.5f);
    EXPECT_EQ(platform::StaticStates::count("Ledger"), 5u);
    EXPECT_EQ(platform::StaticStates::count("Other"), 1u);
    EXPECT_GE(platform::StaticStates::count(), 6u);
}

TEST_F(StaticStateTest, ResettingAllBringsEveryRegisteredStaticBack) {
    spoil();
    platform::StaticStates::resetAll();
    expectLedgerAtStart();
    EXPECT_EQ(Other::speed, 0.5f);
}

TEST_F(StaticStateTest, ResettingOneClassLeavesTheOthers) {
    spoil();
    Ledger::ResetStatics();
    expectLedgerAtStart();
    EXPECT_EQ(Other::speed, 4.0f);
    EXPECT_FALSE(platform::StaticStates::reset("NoSuchClass"));
    platform::StaticStates::resetAll();
}
