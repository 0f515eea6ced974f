// The settings dialog with its exit and logout confirmations, the message and side-bar
// dialogs, over the shipped templates and a scripted host.

#include "MenuDialogFixture.h"

#include "audio/BKMusic.h"
#include "platform/audio/AudioSystem.h"
#include "platform/prefs/PrefsStore.h"
#include "progress/BrawnManager.h"
#include "ui/panels/ExitPanel.h"
#include "ui/panels/LogoutPanel.h"
#include "ui/panels/MsgPanel.h"
#include "ui/panels/SettingPanel.h"
#include "ui/panels/SidebarPanel.h"

using platform::Log;

namespace {

// Opens each small dialog over a scripted host and checks which buttons show, which calls reach
// the host and whether the dialog goes away. The channel options are usually set before opening,
// because the settings dialog asks for them and adjusts its buttons from the answer. A click may
// need frames before the host's answer acts, and a hidden dialog needs about a second of running
// before it is destroyed. Reading sent() empties the list, so each check sees only the calls made
// since the last read.
class SmallDialogsTest : public MenuDialogTest {};

TEST_F(SmallDialogsTest, TheAudioSwitchFollowsTheStoredValuesAndTurnsAllSoundOnAndOff) {
    // Both values start at 0, so the dialog has to offer the buttons that turn sound on.
    BrawnManager::Instance().MusicValue(0.0f);
    BrawnManager::Instance().SoundValue(0.0f);
    // An empty answer: the host replies but sets no option, so the audio rows depend on the stored
    // values alone.
    channel(nlohmann::json::object());
    SettingPanel* s = open<SettingPanel>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(visible(s->musicOpenBtn));
    EXPECT_FALSE(visible(s->musicCloseBtn));
    EXPECT_TRUE(visible(s->soundOpenBtn));
    EXPECT_FALSE(visible(s->soundCloseBtn));
    EXPECT_TRUE(has(sent(), "TestADShowNative", "103")) << "AdWin on showing";

    ASSERT_NE(BKMusic::Instance(), nullptr);
    auto& audio = world.service<platform::AudioSystem>();
    // One press on the music row changes music, sound and the master volume together, which is why
    // the sound row is checked as well.
    click(s->musicOpenBtn.get());
    EXPECT_FALSE(visible(s->musicOpenBtn));
    EXPECT_TRUE(visible(s->musicCloseBtn));
    EXPECT_EQ(BrawnManager::Instance().MusicValue(), 1.0f);
    EXPECT_EQ(BrawnManager::Instance().SoundValue(), 1.0f);
    EXPECT_EQ(audio.masterVolume(), 1.0f);
    EXPECT_TRUE(visible(s->soundCloseBtn)) << "the sound row shows the new value";
    EXPECT_FALSE(visible(s->soundOpenBtn));

    click(s->musicCloseBtn.get());
    EXPECT_TRUE(visible(s->musicOpenBtn));
    EXPECT_FALSE(visible(s->musicCloseBtn));
    // Read from the store directly to show that the switch is saved and not just held by the
    // manager.
    EXPECT_EQ(platform::PrefsStore::instance().getFloat("GameMusicValue"), 0.0f);
    EXPECT_EQ(platform::PrefsStore::instance().getFloat("GameSoundValue"), 0.0f);
    EXPECT_EQ(audio.masterVolume(), 0.0f);
    EXPECT_TRUE(visible(s->soundOpenBtn));

    // Reopened with audio on: the reverse buttons.
    BrawnManager::Instance().MusicValue(1.0f);
    BrawnManager::Instance().SoundValue(1.0f);
    UIManager::Instance().HidePanel<SettingPanel>();
    EXPECT_TRUE(has(sent(), "ADShowNative", "106")) << "AdHome on hiding";
    // The old dialog must be gone before reopening; otherwise the buttons checked below could be
    // left from the last click instead of coming from the stored values.
    run(1.0);
    ASSERT_FALSE(live<SettingPanel>());
    s = open<SettingPanel>();
    EXPECT_FALSE(visible(s->musicOpenBtn));
    EXPECT_TRUE(visible(s->musicCloseBtn));
    EXPECT_TRUE(visible(s->soundCloseBtn));
}

TEST_F(SmallDialogsTest, TheChannelOptionsDecideLogoutMailAndTheAudioButtons) {
    // One row per channel: the name and flags the host sends, then what the dialog must show. The
    // audio flag is not sent; it is the result expected from the channel name.
    struct Case {
        const char* channel;
        bool logout, mail, audio;
        Language language;
        const char* email;
    };
    const Case cases[] = {
        {"vivo", true, true, true, Language::English, "Email:help@tank.example"},
        {"huawei", false, false, true, Language::Chinese, "客服邮箱:help@tank.example"},
        {"oppo", false, true, false, Language::English, "Email:help@tank.example"},
        {"oppo_rpk", true, false, false, Language::English, "Email:help@tank.example"},
        {"oppo_o_rpk", false, false, false, Language::English, "Email:help@tank.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        // Set before opening because the label in front of the mail address depends on the
        // language. This is shared static state, and the last row leaves it at English.
        LanguageManager::mLanguage = c.language;
        channel({{"channelName", c.channel},
                 {"showLogout", c.logout},
                 {"showMail", c.mail},
                 {"mail", "help@tank.example"}});
        SettingPanel* s = open<SettingPanel>();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(visible(s->logoutBtn), c.logout);
        EXPECT_EQ(visible(s->email), c.mail);
        // The text is filled in even where the mail line is hidden, as in the huawei row.
        EXPECT_EQ(s->email->text(), c.email) << "no space after the colon";
        // One visible button of the four is enough, since each row shows either its on or its off
        // button.
        const bool anyAudio = visible(s->musicOpenBtn) || visible(s->musicCloseBtn) ||
                              visible(s->soundOpenBtn) || visible(s->soundCloseBtn);
        EXPECT_EQ(anyAudio, c.audio);
        UIManager::Instance().HidePanel<SettingPanel>();
        // Lets this case's dialog fade out and go, so the next row starts with a new one and its
        // own options.
        run(1.0);
    }
}

TEST_F(SmallDialogsTest, WithoutChannelOptionsTheDialogKeepsWhatShowingSet) {
    // Turns off the automatic answers, so the request for channel options stays open until the
    // test answers it.
    host.setAuto(ScriptedHost::VideoAnswer::None, std::nullopt, "none");
    SettingPanel* s = open<SettingPanel>(); // nobody answers the channel request
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(visible(s->musicCloseBtn)) << "stored music value 1 (the default)";
    EXPECT_FALSE(visible(s->logoutBtn)) << "the template hides it until the host allows it";
    EXPECT_FALSE(visible(s->email));
    // The dialog closes before the host answers: the late answer finds nobody.
    UIManager::Instance().HidePanel<SettingPanel>();
    run(1.0);
    host.channelOptions({{"channelName", "oppo"}, {"showLogout", true}});
    // The answer is repeated, and neither copy may act on the destroyed dialog or bring it back.
    host.channelOptions({{"channelName", "oppo"}, {"showLogout", true}});
    frame();
    EXPECT_FALSE(live<SettingPanel>());
}

// The exit dialog asks the host whether it should appear at all. With showExit false it never
// becomes visible and the quit call goes out directly; with true only its yes button quits.
TEST_F(SmallDialogsTest, ExitAsksTheChannelThenConfirmsOrQuitsAtOnce) {
    // No exit dialog on this channel: the host is told to quit at once.
    channel({{"showExit", false}});
    SettingPanel* s = open<SettingPanel>();
    // Drops the calls made while the settings dialog opened, so the quit checks see only the exit
    // click.
    sent();
    click(s->exitBtn.get());
    frame();
    auto calls = sent();
    EXPECT_TRUE(has(calls, "ADShowQuit"));
    EXPECT_FALSE(has(calls, "ADShowNative", "101")) << "no dialog, no AdCom";
    EXPECT_EQ(shown<ExitPanel>(), nullptr);
    // An ExitPanel may still exist while it is not shown, so time is run before checking that it
    // has been destroyed.
    run(1.0);
    EXPECT_FALSE(live<ExitPanel>()) << "the hidden dialog is gone";

    // With an exit dialog: it fades in, no closes it, yes quits.
    channel({{"showExit", true}});
    click(s->exitBtn.get());
    frame();
    frame();
    ExitPanel* e = shown<ExitPanel>();
    ASSERT_NE(e, nullptr);
    calls = sent();
    EXPECT_TRUE(has(calls, "ADShowNative", "101"));
    EXPECT_FALSE(has(calls, "ADShowQuit"));
    click(e->noBtn.get());
    // Answering no must close the dialog without a quit call; the earlier quit was already read
    // and cleared.
    EXPECT_FALSE(has(sent(), "ADShowQuit"));
    run(1.0);
    EXPECT_FALSE(live<ExitPanel>());

    click(s->exitBtn.get());
    frame();
    frame();
    e = shown<ExitPanel>();
    ASSERT_NE(e, nullptr);
    click(e->yesBtn.get());
    EXPECT_TRUE(has(sent(), "ADShowQuit"));
    // Yes also starts the fade-out, so the dialog does not wait for the host to end the program.
    EXPECT_TRUE(e->hiding());
}

TEST_F(SmallDialogsTest, LogoutConfirmsAndLeavesTheRestToTheHost) {
    channel({{"showLogout", true}});
    SettingPanel* s = open<SettingPanel>();
    ASSERT_TRUE(visible(s->logoutBtn));
    click(s->logoutBtn.get());
    frame();
    LogoutPanel* l = shown<LogoutPanel>();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(has(sent(), "ADShowNative", "101")) << "AdCom";
    // Yes only passes the request to the host. Closing is left to the no button, which is the one
    // that reports AdHome.
    click(l->yesBtn.get());
    EXPECT_TRUE(has(sent(), "onLogout"));
    EXPECT_EQ(shown<LogoutPanel>(), l) << "it stays up; the host acts";
    click(l->noBtn.get());
    EXPECT_TRUE(has(sent(), "ADShowNative", "106")) << "AdHome";
    run(1.0);
    EXPECT_FALSE(live<LogoutPanel>());
}

TEST_F(SmallDialogsTest, MessageAndSideBarDialogs) {
    MsgPanel* m = open<MsgPanel>();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(has(sent(), "ADShowNative", "108")) << "AdInGame";
    ASSERT_TRUE(m->message);
    m->message->setText("Hello");
    click(m->okBtm.get());
    run(1.0);
    EXPECT_FALSE(live<MsgPanel>());

    SidebarPanel* side = open<SidebarPanel>();
    ASSERT_NE(side, nullptr);
    // Clears the calls from opening, so the side card request can only come from the ok button.
    sent();
    click(side->okBtm.get());
    EXPECT_TRUE(has(sent(), "onShowSideCardView"));
    EXPECT_TRUE(side->hiding());
    run(1.0);
    side = open<SidebarPanel>();
    // Both buttons close the dialog, but only ok asks the host for the side card.
    click(side->closeBtn.get());
    EXPECT_FALSE(has(sent(), "onShowSideCardView"));
    EXPECT_TRUE(side->hiding());
}

} // namespace
