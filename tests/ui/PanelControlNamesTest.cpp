#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using platform::Log;
using platform::LogLevel;

namespace {

// Sessions and a host's tests click controls by the name of the panel's field for them, so
// every button a panel's component names must be an entity of that name.
void checkButtonFields(const nlohmann::json& node, platform::Entity& root, int& checked) {
    if (node.contains("components"))
        for (const nlohmann::json& c : node["components"]) {
            for (const auto& [field, value] : c.items()) {
                if (!value.is_string()) continue;
                const std::string ref = value;
                const auto hash = ref.rfind("#Button");
                if (hash == std::string::npos || hash + 7 != ref.size()) continue;
                const std::string path = ref.substr(0, hash);
                const std::string last = path.substr(path.rfind('/') + 1);
                EXPECT_EQ(last, field) << c.value("type", "") << "." << field << " -> " << ref;
                platform::Entity* e = root.find(path);
                ASSERT_NE(e, nullptr) << ref;
                EXPECT_NE(e->getComponent<platform::Button>(), nullptr) << ref;
                ++checked;
            }
        }
}

TEST(PanelControlNamesTest, EveryButtonFieldOfAPanelNamesItsEntity) {
    platform::World world;
    world.resources().setRoot(TANK_RESOURCE_DIR);
    int checked = 0;
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(TANK_RESOURCE_DIR) / "UI")) {
        if (file.path().extension() != ".json") continue;
        const std::string path = "UI/" + file.path().stem().string();
        SCOPED_TRACE(path);
        std::ifstream in(file.path());
        const nlohmann::json panel = nlohmann::json::parse(in, nullptr, true, true);
        platform::Entity* root = world.instantiate(path);
        ASSERT_NE(root, nullptr);
        checkButtonFields(panel, *root, checked);
    }
    EXPECT_GT(checked, 40);
}

} // namespace
