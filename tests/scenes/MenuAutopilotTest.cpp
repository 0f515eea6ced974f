#include "scenes/MenuAutopilot.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Offer = MenuAutopilot::Offer;

struct UpgradeCase {
    const char* label;
    std::vector<Offer> offers;
    std::optional<int> id; // of the row bought next
};

// The cheapest level first; among equal prices the lower level, then the lower id; rows at
// the maximum are passed by.
TEST(MenuAutopilotTest, TheCheapestUsefulLevelIsBoughtFirst) {
    const std::vector<UpgradeCase> cases = {
        {"no rows", {}, std::nullopt},
        {"cheapest row", {{0, 300, 1}, {1, 100, 9}, {2, 200, 1}}, 1},
        {"equal prices: lower level", {{0, 100, 4}, {1, 100, 2}, {2, 100, 3}}, 1},
        {"equal prices and levels: lower id", {{3, 100, 2}, {1, 100, 2}, {2, 100, 2}}, 1},
        {"a row at the maximum is passed by", {{0, 50, 15}, {1, 100, 14}}, 1},
        {"every row at the maximum", {{0, 50, 15}, {1, 100, 15}}, std::nullopt},
        {"a free row still counts", {{0, 0, 3}, {1, 100, 1}}, 0},
    };
    for (const UpgradeCase& c : cases) {
        const auto next = MenuAutopilot::CheapestUpgrade(c.offers, 15);
        EXPECT_EQ(next ? std::optional<int>(next->id) : std::nullopt, c.id) << c.label;
    }
}

} // namespace
