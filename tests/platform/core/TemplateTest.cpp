/*
 * Checks how component fields travel: copied by cloning, read from template and scene files, and
 * written out as JSON. The main concern is references, which must point into the new tree when
 * their target was part of the source and stay as they are otherwise. Files come from the fixture
 * folder set as resource root, and faults in them show up as log lines, so tests drain the log
 * before the load they examine. The last tests follow scene loads from the request to the notice
 * at the end of the frame.
 */
#include "platform/core/ComponentRegistry.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/TestComponents.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

using namespace platform;
using coretest::Linker;
using coretest::Recorder;

namespace {

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.resources().setRoot(std::string(TANK_TEST_FIXTURES) + "/core");
        // Lines left by an earlier test could satisfy or spoil the log checks, since the log is
        // shared.
        Log::drain();
    }
    World world;
};

TEST_F(TemplateTest, CloneRemapsInternalReferencesAndKeepsExternalOnes) {
    Entity& outside = world.createEntity("outside");
    Entity& root = world.createEntity("unit");
    Entity& aim = world.createEntity("LeftAim", &root);
    auto& rec = root.addComponent<Recorder>();
    auto& link = root.addComponent<Linker>();
    link.speed = 7;
    link.child = aim;
    link.outside = outside;
    link.recorder = rec;
    // The same two targets appear as single fields, in a list and inside a struct, since remapping
    // has to reach references at each of these depths.
    link.targets = {Ref<Entity>(aim), Ref<Entity>(outside)};
    link.entries = {{3, Ref<Entity>(aim)}};

    Entity& copy = world.instantiate(root);
    auto* copied = copy.getComponent<Linker>();
    ASSERT_NE(copied, nullptr);
    Entity* copiedAim = copy.find("LeftAim");
    ASSERT_NE(copiedAim, nullptr);
    EXPECT_NE(copiedAim, &aim);
    EXPECT_EQ(copied->speed, 7);
    // aim lies inside the cloned tree, so the reference moves to its counterpart. outside does
    // not, so the copy shares it with the original.
    EXPECT_EQ(copied->child.get(), copiedAim);
    EXPECT_EQ(copied->outside.get(), &outside);
    EXPECT_EQ(copied->recorder.get(), copy.getComponent<Recorder>());
    ASSERT_EQ(copied->targets.size(), 2u);
    EXPECT_EQ(copied->targets[0].get(), copiedAim);
    EXPECT_EQ(copied->targets[1].get(), &outside);
    ASSERT_EQ(copied->entries.size(), 1u);
    EXPECT_EQ(copied->entries[0].weight, 3);
    EXPECT_EQ(copied->entries[0].where.get(), copiedAim);
}

TEST_F(TemplateTest, LoadsTemplatesWithNestingReferencesAndOverrides) {
    Entity* unit = world.instantiate("Prefabs/Unit");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->tag(), "Enemy");
    EXPECT_EQ(unit->layer(), 15);
    auto* link = unit->getComponent<Linker>();
    ASSERT_NE(link, nullptr);
    EXPECT_FLOAT_EQ(link->speed, 6.0f);
    // A path with slashes is followed child by child from the unit.
    EXPECT_EQ(link->child.get(), unit->find("Aims/Left"));
    EXPECT_EQ(link->recorder.get(), unit->getComponent<Recorder>());
    ASSERT_EQ(link->targets.size(), 2u);
    EXPECT_EQ(link->targets[1].get(), unit->find("Aims/Right"));
    ASSERT_TRUE(link->prefab);
    EXPECT_TRUE(link->prefab->isPrototype()) << "'@' references point at template roots";

    // The nested part keeps its own components, with the overridden label.
    Entity* turret = unit->find("Turret");
    ASSERT_NE(turret, nullptr);
    ASSERT_NE(turret->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(turret->getComponent<Recorder>()->label, "turret-override");
    EXPECT_FLOAT_EQ(turret->transform().localPosition().y, 2.0f);
    // "$child" edits the nested template's own child; a plain entry adds one.
    Entity* barrel = turret->find("Barrel");
    ASSERT_NE(barrel, nullptr);
    EXPECT_FALSE(barrel->activeSelf());
    EXPECT_FLOAT_EQ(barrel->transform().localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(barrel->transform().localPosition().z, 3.0f);
    ASSERT_EQ(barrel->getComponents<Recorder>().size(), 1u) << "overridden, not added";
    EXPECT_EQ(barrel->getComponent<Recorder>()->label, "barrel-override");
    // Barrel from the nested template plus the added Sight. An override that wrongly added a child
    // would make three.
    EXPECT_EQ(turret->childCount(), 2u);
    EXPECT_NE(turret->find("Sight"), nullptr);
    EXPECT_FALSE(Log::contains("error")) << Log::peek().size();
}

TEST_F(TemplateTest, BadTemplatesAreReportedWithFileAndField) {
    struct Case {
        const char* path;
        const char* expected; // part of the log line
        bool loads;
    };
    // A fault in one field, component or nested part is logged and the rest still loads. A file
    // that is refused, absent, unparsable or nested too deeply yields no entity at all.
    const Case cases[] = {
        {"Prefabs/Broken/UnknownComponent", "unknown component type 'NoSuchThing'", true},
        {"Prefabs/Broken/WrongType", "field 'speed': expected a number", true},
        {"Prefabs/Broken/BadReference", "field 'child': no entity at 'Nowhere'", true},
        {"Prefabs/Broken/UnknownField", "field 'sped': is not a field", true},
        {"Prefabs/Broken/NotJson", "not valid JSON", false},
        // Range is checked before the number is converted: 1e105 fits no int.
        {"Prefabs/Broken/HugeNumber", "field 'weight': is out of range", true},
        {"Prefabs/Broken/HugeFloat", "field 'speed': expected a number", true},
        {"Prefabs/Broken/Deep", "nested deeper than 128 levels", false},
        {"Prefabs/Broken/SelfNesting", "includes itself", true},
        {"Prefabs/Broken/MissingChild", "no child 'Nozzle' to override", true},
        {"Prefabs/Broken/ChildAndTemplate", "Turret/Barrel': both '$child' and '$template'", true},
        {"Prefabs/Missing", "resource not found", false},
        {"../escape", "resource path refused", false},
    };
    for (const Case& c : cases) {
        // Drained for each case, so a line from the previous file cannot satisfy this one.
        Log::drain();
        Entity* e = world.instantiate(c.path);
        EXPECT_EQ(e != nullptr, c.loads) << c.path;
        EXPECT_TRUE(Log::contains(c.expected))
            << c.path << ": " << ::testing::PrintToString(Log::peek());
        if (c.loads) {
            EXPECT_TRUE(Log::contains(c.path)) << "the line names the file";
        }
    }
    // A failed template is not retried: one error is enough.
    Log::drain();
    // The table above has already tried this path in the same World, so the failure is remembered:
    // the result is null again, but nothing new is logged.
    EXPECT_EQ(world.instantiate("Prefabs/Missing"), nullptr);
    EXPECT_TRUE(Log::drain().empty());
}

TEST_F(TemplateTest, FieldsDumpForSnapshots) {
    Entity* unit = world.instantiate("Prefabs/Unit");
    ASSERT_NE(unit, nullptr);
    const nlohmann::json dump = ComponentRegistry::write(*unit->getComponent<Linker>());
    EXPECT_EQ(dump["speed"], 6.0);
    // Entity references are written as a path from the unit, a component on the unit itself as "#"
    // and its type, and an empty reference as null. Snapshots therefore hold no addresses.
    EXPECT_EQ(dump["child"], "Aims/Left");
    EXPECT_EQ(dump["recorder"], "#Recorder");
    EXPECT_TRUE(dump["outside"].is_null());
}

TEST_F(TemplateTest, SceneLoadKeepsSurvivorsAndNotifiesOnce) {
    Entity& keeper = world.createEntity("keeper");
    keeper.setSurvivesSceneLoads(true);
    auto& listener = keeper.addComponent<Recorder>();
    world.createEntity("doomed");
    std::vector<std::string> loaded;
    world.onSceneLoaded(Ref<Recorder>(listener),
                        [&](const std::string& s) { loaded.push_back(s); });
    world.setBuildList({"Gate", "Arena"});
    // Indices count from 0 in the build list, so 1 means "Arena".
    world.loadScene(1);
    EXPECT_TRUE(world.sceneLoadPending());
    EXPECT_NE(world.findByName("doomed"), nullptr) << "the load waits for the end of the frame";
    world.step(0.02f);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Arena"}));
    EXPECT_EQ(world.sceneName(), "Arena");
    EXPECT_EQ(world.sceneBuildIndex(), 1);
    EXPECT_EQ(world.findByName("doomed"), nullptr);
    EXPECT_EQ(world.findByName("keeper"), &keeper);
    ASSERT_NE(world.findByName("Ground"), nullptr);
    EXPECT_NE(world.findByName("Spawner")->find("Unit"), nullptr) << "scenes nest templates";
    world.step(0.02f);
    // An extra frame without a load must not repeat the notice.
    EXPECT_EQ(loaded.size(), 1u);

    // A missing scene leaves the current one in place.
    world.loadScene("NoSuchScene");
    // The name is accepted as a request and fails only when the step tries to load it, before the
    // current scene is given up.
    world.step(0.02f);
    EXPECT_EQ(world.sceneName(), "Arena");
    EXPECT_TRUE(Log::contains("scene 'NoSuchScene' could not be loaded"));
    // The list has two entries, so index 7 is turned down at once and no load becomes pending.
    world.loadScene(7);
    EXPECT_FALSE(world.sceneLoadPending());
}

TEST_F(TemplateTest, ListenerDiesWithItsOwner) {
    Entity& owner = world.createEntity("owner");
    auto& r = owner.addComponent<Recorder>();
    int calls = 0;
    // The callback itself never touches the owner; the reference passed with it decides whether it
    // may still be called.
    world.onSceneLoaded(Ref<Recorder>(r), [&](const std::string&) { ++calls; });
    world.loadScene("Arena");
    world.step(0.02f); // the owner is a scene object: destroyed by the load, before the notice
    EXPECT_EQ(calls, 0);
}

} // namespace
