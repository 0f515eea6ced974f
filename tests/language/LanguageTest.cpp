#include "battle/GameStaticsFixture.h"
#include "battle/OldUIManager.h"
#include "language/LanguageImageComponent.h"
#include "language/LanguageManager.h"
#include "language/LanguageTextComponent.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/locale/SystemLocale.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "ui/ChangeSpriteSize.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

using platform::Entity;
using platform::TextLabel;

namespace {

struct LocaleCase {
    const char* locale;
    Language expected;
};

class LocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleTest, ChineseOfEitherScriptIsChineseEverythingElseEnglish) {
    EXPECT_EQ(LanguageManager::LanguageOfLocale(GetParam().locale), GetParam().expected)
        << GetParam().locale;
}

// The near misses count most: "zu_ZA" shares its first letter with "zh", and "C" is how
// "ChineseTraditional" begins, yet both must give English. After "zh" an underscore, a hyphen or
// nothing may follow.
INSTANTIATE_TEST_SUITE_P(Locales, LocaleTest,
                         ::testing::Values(LocaleCase{"zh_CN.UTF-8", Language::Chinese},
                                           LocaleCase{"zh_TW.UTF-8", Language::Chinese},
                                           LocaleCase{"zh_HK.Big5HKSCS", Language::Chinese},
                                           LocaleCase{"zh-Hant", Language::Chinese},
                                           LocaleCase{"zh", Language::Chinese},
                                           LocaleCase{"ChineseTraditional", Language::Chinese},
                                           LocaleCase{"ja_JP.UTF-8", Language::English},
                                           LocaleCase{"en_US.UTF-8", Language::English},
                                           LocaleCase{"zu_ZA", Language::English},
                                           LocaleCase{"C", Language::English},
                                           LocaleCase{"", Language::English}));

// Sets the three locale variables for one test and puts them back afterwards.
class EnvironmentLocale {
public:
    // Copies each value into a string, because the pointer from getenv() may not survive a later
    // setenv(). A variable that isn't set stays nullopt, which is different from one set to an
    // empty value.
    EnvironmentLocale() {
        for (std::size_t i = 0; i < kNames.size(); ++i)
            if (const char* v = std::getenv(kNames[i])) saved_[i] = std::string(v);
    }
    // Runs even when a fatal assertion leaves the test early. Variables that were not set before
    // are unset again, not left empty.
    ~EnvironmentLocale() {
        for (std::size_t i = 0; i < kNames.size(); ++i)
            set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    // A null value removes the variable; the last argument of setenv() lets an existing value be
    // overwritten.
    static void set(const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

private:
    static constexpr std::array<const char*, 3> kNames = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Entry i belongs to kNames[i].
    std::array<std::optional<std::string>, 3> saved_;
};

TEST(SystemLocaleTest, TheFirstSetOfLcAllLcMessagesAndLangDecides) {
    // Must come before the first set(), since its constructor records the values to put back.
    EnvironmentLocale env;
    EnvironmentLocale::set("LC_ALL", "");
    EnvironmentLocale::set("LC_MESSAGES", "zh_TW.UTF-8");
    EnvironmentLocale::set("LANG", "en_GB.UTF-8");
    EXPECT_EQ(platform::SystemLocale::language(), "zh_TW.UTF-8");
    EnvironmentLocale::set("LC_ALL", "ja_JP.UTF-8");
    EXPECT_EQ(platform::SystemLocale::language(), "ja_JP.UTF-8");
    // With both names ahead of it gone, LANG answers; once LANG is gone too, the desktop
    // preference does.
    EnvironmentLocale::set("LC_ALL", nullptr);
    EnvironmentLocale::set("LC_MESSAGES", nullptr);
    EXPECT_EQ(platform::SystemLocale::language(), "en_GB.UTF-8");
    EnvironmentLocale::set("LANG", nullptr);
    platform::SystemLocale::setDesktopPreferred("zh_CN");
    EXPECT_EQ(platform::SystemLocale::language(), "zh_CN") << "the desktop's list comes last";
    // EnvironmentLocale restores the variables only, so the desktop preference has to be reset by
    // hand.
    platform::SystemLocale::setDesktopPreferred("");
}

class LanguageTest : public GameStaticsTest {
protected:
    void SetUp() override {
        // An override replaces the base version, so the base set-up has to be called explicitly.
        GameStaticsTest::SetUp();
        world.resources().setRoot(std::string(TANK_TEST_FIXTURES) + "/language");
    }
    // The override must be set before the component is added: the manager has decided by the time
    // addComponent() returns, and tests read mLanguage without running a frame. With nullopt the
    // system locale decides.
    LanguageManager& makeManager(std::optional<Language> language) {
        LanguageManager::SetOverride(language);
        return world.createEntity("LanguageManager").addComponent<LanguageManager>();
    }
    // A label entity, inactive until it is configured, then enabled.
    TextLabel& label(const std::string& chinese, const std::string& english) {
        Entity& e = world.createEntity("Label");
        e.setActive(false);
        TextLabel& text = e.addComponent<TextLabel>();
        auto& lang = e.addComponent<LanguageTextComponent>();
        lang.ChineseText = chinese;
        lang.EnglishText = english;
        // Activation makes the component choose its text, so it must come after both strings are
        // set. Callers read the label straight away, with no frame in between.
        e.setActive(true);
        return text;
    }
    // A wrong path gives "(missing)", which fails the comparison with a readable message. The
    // scene must have a "Canvas", and the entity found must carry a TextLabel.
    std::string shown(const char* path) {
        const Entity* e = world.findByName("Canvas")->find(path);
        return e ? e->getComponent<TextLabel>()->text() : "(missing)";
    }

    platform::World world;
};

TEST_F(LanguageTest, TheCommandLineLanguageWinsOverTheSystems) {
    EnvironmentLocale env;
    // This locale would give English, so Chinese can come only from the override.
    EnvironmentLocale::set("LC_ALL", "ja_JP.UTF-8");
    makeManager(Language::Chinese);
    EXPECT_EQ(LanguageManager::mLanguage, Language::Chinese);
    EXPECT_TRUE(LanguageManager::isLoad);
}

TEST_F(LanguageTest, WithoutAnOverrideTheSystemLanguageDecides) {
    EnvironmentLocale env;
    EnvironmentLocale::set("LC_ALL", "zh_TW.UTF-8");
    makeManager(std::nullopt);
    EXPECT_EQ(LanguageManager::mLanguage, Language::Chinese);
}

TEST_F(LanguageTest, ASecondManagerRemovesItselfAndTheLanguageStays) {
    LanguageManager& first = makeManager(Language::Chinese);
    // A Ref tests false once its target has been destroyed, which is what the checks below rely
    // on.
    const platform::Ref<LanguageManager> firstRef(&first);
    LanguageManager& second = makeManager(Language::English);
    const platform::Ref<Entity> secondEntity(&second.entity());
    EXPECT_FALSE(secondEntity) << "destroyed at once";
    EXPECT_TRUE(firstRef);
    // The second manager was made with English as the override, so Chinese shows that it went
    // without deciding anew.
    EXPECT_EQ(LanguageManager::mLanguage, Language::Chinese);
    EXPECT_TRUE(first.entity().survivesSceneLoads());
}

// chinese and english go into the component as they are; shownZh and shownEn are what the label
// must show after replacements and line breaks.
struct TextCase {
    const char* name;
    const char* chinese;
    const char* english;
    const char* shownZh;
    const char* shownEn;
};

class TextTest : public LanguageTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextTest, ALabelShowsTheTextOfTheLanguageWithItsLineBreaks) {
    const TextCase& c = GetParam();
    LanguageManager::mLanguage = Language::Chinese;
    TextLabel& zh = label(c.chinese, c.english);
    EXPECT_EQ(zh.text(), c.shownZh);
    // The static still says Chinese here, so the label must follow the argument. It must also
    // start from the stored English string, not from the text on show.
    zh.getComponent<LanguageTextComponent>()->ChangLanguage(Language::English);
    EXPECT_EQ(zh.text(), c.shownEn);
    LanguageManager::mLanguage = Language::English;
    EXPECT_EQ(label(c.chinese, c.english).text(), c.shownEn);
}

// A replacement needs the whole text to match: "加载" becomes "加载中", but "加载完成", which begins the
// same way, stays. A star and a backslash followed by n each turn into a real line break. The
// names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextTest,
    ::testing::Values(TextCase{"replaced", "加载", "Loading", "加载中", "Loading"},
                      TextCase{"confirm", "对", "OK", "确定", "OK"},
                      TextCase{"untouched", "加载完成", "Loaded", "加载完成", "Loaded"},
                      TextCase{"star", "游戏*结束", "Game*Over", "游戏\n结束", "Game\nOver"},
                      TextCase{"backslashN", "第一\\n第二", "One\\nTwo", "第一\n第二", "One\nTwo"},
                      TextCase{"empty", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanguageTest, EverySceneLoadAppliesTheLanguageToLabelsAndPicturesInactiveOnesToo) {
    makeManager(Language::English);
    world.loadScene("Labels");
    // A step of zero length lets the load take effect without any game time passing.
    world.step(0.0f);
    EXPECT_TRUE(platform::Log::contains("English======================="));
    EXPECT_EQ(shown("Loading"), "Loading");
    EXPECT_EQ(shown("Hidden"), "Paused") << "inactive labels are set too";
    const Entity* title = world.findByName("Canvas")->find("Title");
    EXPECT_EQ(title->getComponent<platform::Image>()->spritePath(), "Textures/title_en");

    // The manager was made with English, so Chinese labels after this load show that a load
    // applies the present value of mLanguage and doesn't decide again.
    LanguageManager::mLanguage = Language::Chinese; // as a manager would have decided
    world.loadScene("Labels");
    world.step(0.0f);
    EXPECT_EQ(shown("Loading"), "加载中");
    EXPECT_EQ(shown("Hidden"), "暂停");
    // Looked up again, because the entity found earlier belonged to the scene that this load
    // replaced.
    title = world.findByName("Canvas")->find("Title");
    EXPECT_EQ(title->getComponent<platform::Image>()->spritePath(), "Textures/title_zh");
}

TEST_F(LanguageTest, SizesFollowTheBattleStatesLanguageName) {
    Entity& e = world.createEntity("Badge");
    e.setActive(false);
    auto& box = e.addComponent<platform::BoxCollider>();
    auto& size = e.addComponent<ChangeSpriteSize>();
    size.thisCollider = platform::Ref<platform::BoxCollider>(&box);
    size.sizeCN = {2, 3, 1};
    size.sizeEN = {4, 1, 1};
    e.setActive(true);
    EXPECT_EQ(e.transform().localScale(), glm::vec3(4, 1, 1)) << "nothing sets the name";
    // The collider takes x and y of the size but ends with a depth of 0: {4, 1, 1} gives the box
    // (4, 1, 0).
    EXPECT_EQ(box.size, glm::vec3(4, 1, 0));
    OldUIManager::currentLang = "Chinese";
    // Change() reads currentLang when called, so the name has to be set first.
    size.Change();
    EXPECT_EQ(e.transform().localScale(), glm::vec3(2, 3, 1));
    EXPECT_EQ(box.size, glm::vec3(2, 3, 0));
}

struct ResetCase {
    bool devKeys;
    bool erased;
};

class ResetKeyTest : public LanguageTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetKeyTest, RErasesTheStoreOnlyWithDeveloperKeys) {
    LanguageManager::devKeys = GetParam().devKeys;
    makeManager(Language::English);
    platform::PrefsStore::instance().setInt("TestCoins", 250);
    // One step before the key goes down, so that the press falls on a later frame than the
    // manager's first.
    world.step(0.02f);
    world.service<platform::Input>().setKey(platform::Key::R, true);
    world.step(0.02f);
    // A missing key reads as 0, so 0 means that the store was erased and 250 that it survived.
    EXPECT_EQ(platform::PrefsStore::instance().getInt("TestCoins"), GetParam().erased ? 0 : 250);
}

INSTANTIATE_TEST_SUITE_P(Keys, ResetKeyTest,
                         ::testing::Values(ResetCase{false, false}, ResetCase{true, true}));

} // namespace
