// The settings dialog against the desktop's simulated host and its shipped channel options:
// exit confirms, then ends the program; logout shows the host's toast.

#include "battle/GameStaticsFixture.h"
#include "host/AdShow.h"
#include "host/ClientIdeMessage.h"
#include "host/SimulatedHost.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/resources/Resources.h"
#include "ui/UIManager.h"
#include "ui/panels/ExitPanel.h"
#include "ui/panels/LogoutPanel.h"
#include "ui/panels/SettingPanel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace {

// Boots the game's managers and main scene on top of the simulated host, so the tests press the
// buttons of the real panels and read the outcome from the host.
class SettingsOnDesktopTest : public GameStaticsTest {
protected:
    void SetUp() override {
        GameStaticsTest::SetUp();
        // These statics outlive a single test, so they are reset before the world is built;
        // ClientIdeMessage is reset again in TearDown.
        ClientIdeMessage::ResetStatics();
        AdShow::ResetStatics();
        // The desktop's own host folder: its channel allows logout and an exit dialog.
        const std::filesystem::path hostDir = std::filesystem::path(TANK_RESOURCE_DIR) / "Host";
        auto owned = std::make_unique<SimulatedHost>(
            world.service<platform::Host>(),
            SimulatedHost::Config::load(hostDir, hostDir / "Channel.json"));
        host = owned.get();
        world.service<platform::Host>().setTransport(std::move(owned));
        world.resources().setRoot(TANK_RESOURCE_DIR);
        const auto text = world.resources().readText("Scenes/BuildList", {".json"});
        ASSERT_TRUE(text);
        // The last two arguments let a malformed file throw and let the file contain comments.
        world.setBuildList(nlohmann::json::parse(*text, nullptr, true, true));
        world.instantiate("Prefabs/Managers/GameManagers");
        world.loadScene("MainScene");
        // Steps of zero length let the new objects start up without game time passing.
        world.step(0.0f);
        world.step(0.0f);
    }
    void TearDown() override {
        ClientIdeMessage::ResetStatics();
        GameStaticsTest::TearDown();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0f / 60.0f);
    }

    platform::World world;
    // Owned by the world's Host service; borrowed here to read toasts and the quit request.
    SimulatedHost* host = nullptr;
};

TEST_F(SettingsOnDesktopTest, ExitEndsTheProgramAndLogoutShowsTheHostsToast) {
    auto* settings = UIManager::Instance().ShowPanel<SettingPanel>();
    ASSERT_NE(settings, nullptr);
    // Gives the panel a few frames to open before its buttons are used.
    frames(3);
    ASSERT_TRUE(settings->logoutBtn && settings->logoutBtn->entity().activeInHierarchy());
    settings->logoutBtn->onClick().invoke();
    frames(2);
    auto* logout = UIManager::Instance().GetPanel<LogoutPanel>();
    ASSERT_NE(logout, nullptr);
    logout->yesBtn->onClick().invoke();
    bool toast = false;
    // Searches every toast for a part of the text, so neither other toasts nor the exact wording
    // matter.
    for (const auto& t : host->toasts()) toast |= t.text.find("Logged out") != std::string::npos;
    EXPECT_TRUE(toast);
    EXPECT_FALSE(host->quitRequested());

    settings->exitBtn->onClick().invoke();
    frames(3);
    auto* exit = UIManager::Instance().FindPanel(ExitPanel::kTypeName);
    ASSERT_TRUE(exit && exit->entity().activeSelf()) << "the exit dialog asks first";
    EXPECT_FALSE(host->quitRequested());
    // FindPanel() looks up by type name and returns the general panel type, so the cast is needed
    // to reach yesBtn.
    dynamic_cast<ExitPanel*>(exit)->yesBtn->onClick().invoke();
    frames(1);
    EXPECT_TRUE(host->quitRequested());
}

} // namespace
