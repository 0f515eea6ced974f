#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using platform::Log;
using platform::LogLevel;

namespace {

// A widget or a gallery scene with a missing picture, a bad border file or an override of a
// child that is not there loads with a log line and a hole in every panel built from it.
class WidgetKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.resources().setRoot(TANK_RESOURCE_DIR);
        Log::drain();
    }
    void expectNoComplaints() {
        world.step(0.0f);
        for (const std::string& line : Log::drain(LogLevel::Warn)) ADD_FAILURE() << line;
    }
    // Pictures of inactive parts (a toggle's other state) load only when shown.
    void expectPicturesOf(platform::Entity& root) {
        std::vector<platform::Image*> images;
        root.getComponentsInChildren<platform::Image>(images, true);
        for (const platform::Image* image : images) {
            if (image->spritePath().empty()) continue;
            EXPECT_TRUE(world.service<platform::UiSystem>().sprite(image->spritePath()))
                << image->entity().path() << ": " << image->spritePath();
        }
    }
    platform::World world;
};

TEST_F(WidgetKitTest, EveryShippedWidgetBuildsWithoutComplaint) {
    int widgets = 0;
    for (const auto& file : std::filesystem::directory_iterator(
             std::filesystem::path(TANK_RESOURCE_DIR) / "UI" / "Widgets")) {
        if (file.path().extension() != ".json") continue;
        const std::string path = "UI/Widgets/" + file.path().stem().string();
        SCOPED_TRACE(path);
        platform::Entity* widget = world.instantiate(path);
        ASSERT_NE(widget, nullptr);
        expectNoComplaints();
        expectPicturesOf(*widget);
        ++widgets;
    }
    EXPECT_GT(widgets, 0);
}

TEST_F(WidgetKitTest, TheGalleryScenesLoadWithoutComplaint) {
    for (const char* scene : {"UiGallery", "UiGalleryLoading"}) {
        SCOPED_TRACE(scene);
        world.loadScene(scene);
        expectNoComplaints();
        EXPECT_EQ(world.sceneName(), scene);
    }
}

} // namespace
