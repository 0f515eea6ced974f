/*
 * Checks scripted play sessions from their text to their effect on a world. SessionScript::parse
 * turns lines of JSON into SessionLine records and counts and logs the lines it refuses;
 * ScriptedInputSource, once set on the world's Input, plays the records as the world steps.
 * Screen, touch, click, key and stick lines act on the world, while host, hostauto, snapshot and
 * quit lines are passed to a callback, which the fixture notes in handed. The parse tests need no
 * world; the run tests share one, together with the helpers play and run.
 */
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/input/SessionScript.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/UiTestKit.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(SessionParse, EveryKindBecomesARecord) {
    const SessionScript s = SessionScript::parse(R"(// a comment
{"t": 0, "do": "screen", "w": 1920, "h": 1080}

{"t": 0.5, "do": "touch", "phase": "down", "x": 10, "y": 20}
{"t": 0.5, "do": "touch", "phase": "up", "id": 2, "x": 10.5, "y": 20}
{"t": 1, "do": "click", "path": "Canvas/MainPanel/Form/playBtn"}
{"t": 1, "do": "key", "key": "left shift", "down": true}
{"t": 1.5, "do": "stick", "x": -1, "y": 0.25}
{"t": 2, "do": "host", "method": "ShowVideoResult", "arg": "true"}
{"t": 2, "do": "host", "method": "OnPause"}
{"t": 3, "do": "hostauto", "video": "fail", "channel": {"safeSize": 40}, "operate": "Random props"}
{"t": 3, "do": "snapshot", "label": "after"}
{"t": 3.5, "do": "clock", "advance": -90.5}
{"t": 4, "do": "quit"})");
    EXPECT_EQ(s.errors(), 0);
    // Fourteen lines of text give twelve records, as the comment and the blank line make none.
    ASSERT_EQ(s.lines().size(), 12u);
    const auto& l = s.lines();
    EXPECT_EQ(l[0].kind, SessionKind::Screen);
    EXPECT_EQ(l[0].width, 1920);
    EXPECT_EQ(l[1].line, 4);
    EXPECT_EQ(l[1].phase, TouchPhase::Began);
    // A touch line without an id means finger 0.
    EXPECT_EQ(l[1].finger, 0);
    EXPECT_EQ(l[2].finger, 2);
    EXPECT_EQ(l[2].point, glm::vec2(10.5f, 20));
    EXPECT_EQ(l[3].path, "Canvas/MainPanel/Form/playBtn");
    EXPECT_EQ(l[4].key, Key::LeftShift);
    EXPECT_TRUE(l[4].down);
    EXPECT_EQ(l[5].point, glm::vec2(-1, 0.25f));
    EXPECT_EQ(l[6].method, "ShowVideoResult");
    EXPECT_EQ(l[6].arg, std::optional<std::string>("true"));
    // A missing argument stays apart from an empty one, because the host can be called with no
    // argument at all.
    EXPECT_FALSE(l[7].arg);
    EXPECT_EQ(l[8].video, std::optional<std::string>("fail"));
    EXPECT_EQ((*l[8].channel)["safeSize"], 40);
    EXPECT_EQ(l[8].operate, std::optional<std::string>("Random props"));
    EXPECT_EQ(l[9].label, "after");
    EXPECT_EQ(l[10].kind, SessionKind::Clock);
    // The clock may go backwards, so a negative advance is valid although the times of the lines
    // themselves must not fall.
    EXPECT_EQ(l[10].advance, -90.5);
    EXPECT_EQ(l[11].kind, SessionKind::Quit);
    EXPECT_EQ(s.lastTime(), 4.0);
}

TEST(SessionParse, AStartLineNamesHowARecordingBegan) {
    const SessionScript s = SessionScript::parse(
        R"({"t": 0, "do": "start", "version": "0.1.0", "seed": 18446744073709551615, "level": 4, "w": 540, "h": 960}
{"t": 0, "do": "start", "scene": "MainMenu", "seed": null, "autoplay": true})");
    EXPECT_EQ(s.errors(), 0);
    ASSERT_EQ(s.lines().size(), 2u);
    const SessionLine& a = s.lines()[0];
    EXPECT_EQ(a.kind, SessionKind::Start);
    EXPECT_EQ(a.version, "0.1.0");
    // The largest 64-bit value: reading it as a signed number or through a double would change it.
    EXPECT_EQ(a.seed, std::optional<std::uint64_t>(18446744073709551615ull));
    EXPECT_EQ(a.level, std::optional<int>(4));
    EXPECT_EQ(a.width, 540);
    EXPECT_EQ(a.height, 960);
    const SessionLine& b = s.lines()[1];
    EXPECT_EQ(b.scene, "MainMenu");
    // A seed of null counts the same as a seed left out.
    EXPECT_FALSE(b.seed);
    EXPECT_FALSE(b.level);
    EXPECT_FALSE(a.autoplay);
    EXPECT_TRUE(b.autoplay);
}

TEST(SessionParse, BadLinesAreReportedWithTheirNumberAndSkipped) {
    // Each row pairs a bad line with a piece of the message it must cause. The width 4294968376 is
    // 2^32 + 1080, so cutting it to 32 bits would turn it into a believable 1080 instead of an
    // error.
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"{\"t\": 1, \"do\": \"touch\"", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {"{\"do\": \"quit\"}", "missing field 't'"},
        {"{\"t\": \"soon\", \"do\": \"quit\"}", "'t' must be a number"},
        {"{\"t\": 1}", "missing field 'do'"},
        {"{\"t\": 1, \"do\": \"dance\"}", "unknown action 'dance'"},
        {"{\"t\": 0.5, \"do\": \"quit\"}", "comes before the previous line"},
        {"{\"t\": 1, \"do\": \"touch\", \"phase\": \"hover\", \"x\": 1, \"y\": 1}", "'hover'"},
        {"{\"t\": 1, \"do\": \"touch\", \"phase\": \"down\", \"x\": 1}", "missing field 'y'"},
        {"{\"t\": 1, \"do\": \"key\", \"key\": \"hyper\", \"down\": true}", "unknown key"},
        {"{\"t\": 1, \"do\": \"key\", \"key\": \"a\", \"down\": 1}", "true or false"},
        {"{\"t\": 1, \"do\": \"stick\", \"x\": 2, \"y\": 0}", "-1..1"},
        {"{\"t\": 1, \"do\": \"screen\", \"w\": 0, \"h\": 10}", "1..16384"},
        // A whole number too big for its field is refused, not cut to its low bits.
        {"{\"t\": 1, \"do\": \"screen\", \"w\": 4294968376, \"h\": 10}", "'w' is out of range"},
        {"{\"t\": 1, \"do\": \"touch\", \"phase\": \"up\", \"id\": -9999999999, \"x\": 1, "
         "\"y\": 1}",
         "'id' is out of range"},
        {"{\"t\": 1, \"do\": \"touch\", \"phase\": \"up\", \"x\": 1e300, \"y\": 1}",
         "'x' is out of range"},
        {"{\"t\": 1e12, \"do\": \"quit\"}", "'t' is out of range"},
        {"{\"t\": 1, \"do\": \"hostauto\", \"video\": \"maybe\"}", "'maybe'"},
        {"{\"t\": 1, \"do\": \"hostauto\", \"channel\": 3}", "object or null"},
        {"{\"t\": 1, \"do\": \"click\", \"path\": \"\"}", "empty"},
        {"{\"t\": 1, \"do\": \"click\", \"path\": \"A/b\", \"find\": \"b\"}", "not both"},
        {"{\"t\": 1, \"do\": \"start\", \"seed\": -3}", "'seed' must be a whole number"},
        {"{\"t\": 1, \"do\": \"clock\"}", "missing field 'advance'"},
        {"{\"t\": 1, \"do\": \"clock\", \"advance\": \"1h\"}", "'advance' must be a number"},
        {"{\"t\": 1, \"do\": \"start\", \"level\": \"one\"}", "'level' must be a whole number"},
    };
    for (const Case& c : cases) {
        // Emptied for each row, because the size check below counts the messages of this row
        // alone.
        Log::drain();
        const std::string text = std::string("{\"t\": 1, \"do\": \"quit\"}\n") + c.line +
                                 "\n{\"t\": 2, \"do\": \"quit\"}";
        const SessionScript s = SessionScript::parse(text, "s.jsonl");
        EXPECT_EQ(s.errors(), 1) << c.line;
        EXPECT_EQ(s.lines().size(), 2u) << c.line;
        const auto log = Log::drain();
        // One message for a bad line, with no follow-up errors from the same line.
        ASSERT_EQ(log.size(), 1u) << c.line;
        EXPECT_NE(log[0].find("s.jsonl:2:"), std::string::npos) << log[0];
        EXPECT_NE(log[0].find(c.says), std::string::npos) << log[0];
    }
}

TEST(SessionParse, ALineNestedTooDeepIsRefusedAtParseTime) {
    // 150,000 levels overflow the stack when the parsed value is copied or freed.
    constexpr int kDepth = 150000;
    // The nesting sits in a field that a snapshot has no use for, so the depth has to be checked
    // for the whole line and not just for the fields that are read.
    std::string line = "{\"t\": 1, \"do\": \"snapshot\", \"label\": \"x\", \"deep\": ";
    line.append(kDepth, '[');
    // As many closing as opening brackets keep the JSON well formed, which leaves the depth as the
    // reason to refuse it.
    line.append(kDepth, ']');
    line += "}";
    Log::drain();
    const SessionScript s =
        SessionScript::parse(line + "\n{\"t\": 2, \"do\": \"quit\"}", "d.jsonl");
    EXPECT_EQ(s.errors(), 1);
    // The quit line after it is still read.
    ASSERT_EQ(s.lines().size(), 1u);
    EXPECT_TRUE(Log::contains("d.jsonl:1: nested deeper than 128 levels"));
}

class SessionRun : public ::testing::Test {
protected:
    ScriptedInputSource& play(std::string_view text) {
        auto src = std::make_unique<ScriptedInputSource>(
            SessionScript::parse(text, "run.jsonl"),
            [this](const SessionLine& l) { handed.push_back(l.kind); });
        // The input owns the source after the move. The reference is for use until the next play,
        // which sets another source.
        ScriptedInputSource& ref = *src;
        world.service<Input>().setSource(std::move(src));
        return ref;
    }
    void run(float seconds, float dt = 0.02f) {
        // Rounds up to whole steps: 0.45 seconds at 0.02 makes 23 of them, since 22 reach just
        // 0.44.
        for (float t = 0; t < seconds; t += dt) world.step(dt);
    }
    World world;
    std::vector<SessionKind> handed;
};

TEST_F(SessionRun, ScriptedTouchesAndClicksReachTheUi) {
    Entity& canvas = uitest::canvas(world);
    Entity& panel = uitest::element(world, canvas, "MainPanel", {600, 600}).entity();
    int clicks = 0;
    Button& play = uitest::button(world, panel, "playBtn", {200, 100}, clicks, {0, -200});
    // The touch lines need screen coordinates, so the button's real centre is asked for and
    // written into the script.
    const glm::vec2 at = play.getComponent<RectTransform>()->screenCenter();
    ScriptedInputSource& session = this->play(fmt::format(R"(
{{"t": 0.1, "do": "touch", "phase": "down", "x": {0}, "y": {1}}}
{{"t": 0.2, "do": "touch", "phase": "up", "x": {0}, "y": {1}}}
{{"t": 0.5, "do": "click", "path": "Canvas/MainPanel/playBtn"}}
{{"t": 0.6, "do": "click", "path": "Canvas/MainPanel/nothing"}}
{{"t": 0.7, "do": "quit"}})",
                                                          at.x, at.y));
    Log::drain();
    run(0.45f);
    // This click comes from the touch pair: down at 0.1 and up at 0.2 on the same spot.
    EXPECT_EQ(clicks, 1);
    world.step(0.1f); // 0.54 s: pressed
    EXPECT_EQ(clicks, 1) << "a click lifts on the frame after it pressed";
    // The lift follows in the next frame and completes the click, just as a finger would.
    world.step(0.02f);
    EXPECT_EQ(clicks, 2);
    run(0.2f);
    EXPECT_TRUE(Log::contains("run.jsonl:5: click: no UI element at 'Canvas/MainPanel/nothing'"));
    EXPECT_TRUE(session.finished());
    EXPECT_TRUE(session.quitRequested());
    // Touches and clicks are dealt with by the source itself, so the quit line alone reaches the
    // callback.
    EXPECT_EQ(handed, (std::vector<SessionKind>{SessionKind::Quit}));

    // A hidden element gets its own message, apart from a path that leads nowhere, and isn't
    // pressed.
    play.entity().setActive(false);
    Log::drain();
    this->play(R"({"t": 0, "do": "click", "path": "Canvas/MainPanel/playBtn"})");
    run(0.1f);
    EXPECT_TRUE(Log::contains("'Canvas/MainPanel/playBtn' is hidden"));
    EXPECT_EQ(clicks, 2);
}

// A click by name takes the first active, interactable match, breadth first, passing by what
// the skip test names; a match drawn under something else still gets a real touch there.
TEST_F(SessionRun, ClicksByNameFindTheFirstUsableElementBreadthFirst) {
    Entity& canvas = uitest::canvas(world);
    Entity& hiding = uitest::element(world, canvas, "HidingPanel", {1000, 1000}).entity();
    Entity& panel = uitest::element(world, canvas, "Panel", {1000, 1000}).entity();
    Entity& deep = uitest::element(world, panel, "Row", {400, 400}, {0, 300}).entity();
    // One counter a button, so the sums at the end tell which of the buttons named "go" was hit.
    int hidden = 0, skipped = 0, locked = 0, shallow = 0, nested = 0, day = 0;
    // HidingPanel comes before Panel, so breadth first this "go" would be met ahead of Panel's
    // own; the skip test is what rules it out.
    uitest::button(world, hiding, "go", {100, 100}, skipped, {-300, 0});
    uitest::button(world, panel, "off", {100, 100}, hidden, {300, 0}).entity().setActive(false);
    uitest::button(world, deep, "go", {100, 100}, nested);
    // Same depth as the wanted button but earlier in the row, so the search has to pass by one
    // that isn't interactable.
    uitest::button(world, panel, "go", {100, 100}, locked, {0, -300}).setInteractable(false);
    uitest::button(world, panel, "go", {100, 100}, shallow, {300, -300});
    Entity& day3 = uitest::element(world, panel, "Day3", {200, 200}, {-300, -300}).entity();
    uitest::button(world, day3, "Sign", {100, 100}, day);
    // The test is static and captures a local by reference, so it has to be taken off again before
    // this function ends.
    ScriptedInputSource::setSkipTest([&](const Entity& e) { return &e == &hiding; });

    // Panel's children are Row, "off", the locked "go", the usable "go" and Day3, which puts the
    // wanted one at index 3.
    EXPECT_EQ(ScriptedInputSource::findElement(world, "go"), panel.children()[3])
        << "the shallow, interactable one, not the hiding panel's or the nested one";
    // Under one entity: the same rules, within it only.
    EXPECT_EQ(ScriptedInputSource::findElementIn(panel, "go"), panel.children()[3]);
    // Row holds the nested "go", so a search that starts there finds what the wider search passed
    // over.
    EXPECT_EQ(ScriptedInputSource::findElementIn(deep, "go"), deep.children()[0]);
    EXPECT_EQ(ScriptedInputSource::findElementIn(hiding, "go"), nullptr)
        << "a root the skip test names holds nothing to click";
    EXPECT_EQ(ScriptedInputSource::findElementIn(panel, "Day3/Sign"), day3.children()[0]);
    // "Sign" hangs under Day3, which is a sibling of Row and so outside this search.
    EXPECT_EQ(ScriptedInputSource::findElementIn(deep, "Sign"), nullptr);
    this->play(R"({"t": 0, "do": "click", "find": "go"}
{"t": 0.1, "do": "click", "find": "Day3/Sign"}
{"t": 0.2, "do": "click", "find": "off"}
{"t": 0.3, "do": "click", "find": "ay3/Sign"})");
    Log::drain();
    run(0.5f);
    EXPECT_EQ(shallow, 1);
    EXPECT_EQ(day, 1);
    // None of the hidden, skipped, locked or nested buttons may have been pressed on the way.
    EXPECT_EQ(hidden + skipped + locked + nested, 0);
    EXPECT_TRUE(Log::contains("run.jsonl:3: click: no active, interactable UI element 'off'"));
    EXPECT_TRUE(Log::contains("run.jsonl:4: click: no active, interactable UI element 'ay3/Sign'"))
        << "a suffix matches whole names only";

    // Something drawn over the element takes the touch, with a warning.
    int cover = 0;
    // Added last to the canvas, so it is drawn over everything before it, "Sign" included.
    uitest::button(world, canvas, "Cover", {1080, 1920}, cover);
    this->play(R"({"t": 0, "do": "click", "find": "Sign"})");
    Log::drain();
    run(0.1f);
    // The element is found by name, but the press lands on whatever lies on top: "Sign" stays at 1
    // and the cover gets the click.
    EXPECT_EQ(day, 1);
    EXPECT_EQ(cover, 1);
    EXPECT_TRUE(Log::contains("run.jsonl:1: click: 'Sign' is covered by 'Canvas/Cover'"));
    // Takes off the static test set above, which refers to an entity of this test's world.
    ScriptedInputSource::setSkipTest({});
}

TEST_F(SessionRun, LinesRunOnTheFirstFrameAtOrPastTheirTime) {
    play(R"({"t": 0, "do": "screen", "w": 800, "h": 600}
{"t": 0.05, "do": "key", "key": "escape", "down": true}
{"t": 0.1, "do": "screen", "w": 10, "h": 10}
{"t": 0.1, "do": "host", "method": "M"}
{"t": 0.1, "do": "hostauto", "video": "none"}
{"t": 0.1, "do": "snapshot", "label": "x"})");
    Log::drain();
    world.step(0.04f);
    EXPECT_EQ(world.service<RenderSettings>().screenWidth(), 800);
    // The time is 0.04 here, so the key line at 0.05 isn't due yet.
    EXPECT_FALSE(world.service<Input>().getKey(Key::Escape));
    world.step(0.04f); // 0.08 s
    EXPECT_TRUE(world.service<Input>().getKeyDown(Key::Escape));
    EXPECT_TRUE(handed.empty());
    // At 0.12 the four lines for 0.1 are due in the same frame; the callback gets its three in the
    // order of the text.
    world.step(0.04f);
    EXPECT_EQ(handed, (std::vector<SessionKind>{SessionKind::Host, SessionKind::HostAuto,
                                                SessionKind::Snapshot}));
    // The late screen line changed nothing: the height is still the 600 from the first one.
    EXPECT_EQ(world.service<RenderSettings>().screenHeight(), 600);
    EXPECT_TRUE(Log::contains("run.jsonl:3: the screen size can only be set before the first"));
}

TEST_F(SessionRun, StickHoldsOnTheMoveBarUntilTheNextStick) {
    Entity& canvas = uitest::canvas(world);
    // The script starts before there is any joystick, so the first value has nowhere to go yet.
    play(R"({"t": 0, "do": "stick", "x": 1, "y": 0}
{"t": 0.1, "do": "stick", "x": 0, "y": -0.5})");
    Log::drain();
    world.step(0.02f);
    // The missing stick is reported, but the value isn't lost; the check after the next step
    // depends on that.
    EXPECT_TRUE(Log::contains("no joystick on an entity tagged 'MoveBar'"));
    // The stick appears later (a battle scene loads): it takes the held value.
    Entity& bar = uitest::element(world, canvas, "bar", {200, 200}).entity();
    bar.setTag("MoveBar");
    auto& stick = bar.addComponent<Joystick>();
    // The stick line ran a frame ago and isn't run again, so this step has to apply the held value
    // to the new stick.
    world.step(0.02f);
    EXPECT_EQ(stick.value(), glm::vec2(1, 0));
    // Carries the time past 0.1, where the second stick line replaces the held value.
    run(0.1f);
    EXPECT_EQ(stick.value(), glm::vec2(0, -0.5f));
}

} // namespace
