// An element laid out again on a landscape screen, and back when the screen turns upright.

#include "platform/ui/LandscapeLayout.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTestKit.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

struct Seen {
    glm::vec2 anchorMin, anchorMax, position, size;
    float scale;
    int fontSize;
};

Seen seen(const platform::Entity& e) {
    const auto* rt = e.getComponent<platform::RectTransform>();
    return {rt->anchorMin(),
            rt->anchorMax(),
            rt->anchoredPosition(),
            rt->sizeDelta(),
            e.transform().localScale().x,
            e.getComponent<platform::TextLabel>()->fontSize()};
}

void expectSeen(const Seen& got, const Seen& want) {
    EXPECT_EQ(got.anchorMin, want.anchorMin);
    EXPECT_EQ(got.anchorMax, want.anchorMax);
    EXPECT_EQ(got.position, want.position);
    EXPECT_EQ(got.size, want.size);
    EXPECT_FLOAT_EQ(got.scale, want.scale);
    EXPECT_EQ(got.fontSize, want.fontSize);
}

TEST(LandscapeLayoutTest, TheGivenValuesHoldOnWideScreensAndTheOwnOnesComeBackUpright) {
    const nlohmann::json j = nlohmann::json::parse(R"({"name": "Row", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
         "anchoredPosition": [0, -300], "sizeDelta": [800, 180]},
        {"type": "TextLabel", "text": "1/15", "fontSize": 30},
        {"type": "LandscapeLayout", "anchoredPosition": [-420, -200], "scale": 0.8,
         "fontSize": 34}]})");
    const Seen upright{{0.5f, 1}, {0.5f, 1}, {0, -300}, {800, 180}, 1.0f, 30};
    const Seen wide{{0.5f, 1}, {0.5f, 1}, {-420, -200}, {800, 180}, 0.8f, 34};
    struct Case {
        const char* what;
        glm::vec2 startScreen;
    } cases[] = {{"made upright", {540, 960}}, {"made on a wide screen", {1280, 720}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::World world;
        platform::Entity& canvas = uitest::canvas(world, c.startScreen);
        platform::Entity* proto = world.templates().build(j, "test");
        ASSERT_NE(proto, nullptr);
        platform::Entity& row = world.instantiate(*proto, &canvas);
        auto& settings = world.service<platform::RenderSettings>();
        const bool startsWide = c.startScreen.x > c.startScreen.y;
        expectSeen(seen(row), startsWide ? wide : upright);
        settings.setScreenSize(1280, 720);
        world.step(0.0f);
        expectSeen(seen(row), wide);
        settings.setScreenSize(540, 960);
        world.step(0.0f);
        expectSeen(seen(row), upright);
        settings.setScreenSize(720, 720); // square is not wide
        world.step(0.0f);
        EXPECT_FALSE(row.getComponent<platform::LandscapeLayout>()->landscapeApplied());
    }
}

} // namespace
