/*
 * Sends pointer events straight into UiSystem and checks which element hears them. A screen point
 * is resolved to the topmost graphic, then the event goes to the element that answers for it.
 * Results are read from click counters, from PointerLog's lines, or from a button's state and
 * tint. The last tests destroy elements or listener owners during a click and check that later
 * clicks stay correct.
 */
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTestKit.h"

#include <gtest/gtest.h>

using namespace platform;
using uitest::kCentre;
using uitest::PointerLog;

namespace {

using Lines = std::vector<std::string>;

class PointerTest : public ::testing::Test {
protected:
    // The list is static and outlives the fixture, so lines from an earlier test would otherwise
    // turn up in these comparisons.
    void SetUp() override { PointerLog::lines().clear(); }
    void tap(glm::vec2 at, int id = 0) {
        ui.pointerDown(id, at);
        ui.pointerUp(id, at);
    }
    // Must stay ahead of root and ui: both are initialised from it, and members are built in
    // declaration order.
    World world;
    Entity& root = uitest::canvas(world);
    UiSystem& ui = world.service<UiSystem>();
};

TEST_F(PointerTest, TheLaterSiblingCoversTheOneBelow) {
    int below = 0, above = 0;
    Button& a = uitest::button(world, root, "below", {200, 200}, below);
    // Shifted 50 to the right, this button spans x from -50 to 150 about the centre and the lower
    // one from -100 to 100. So 60 hits both, -80 the lower one alone, 140 this one alone and 400
    // neither.
    uitest::button(world, root, "above", {200, 200}, above, {50, 0});
    tap(kCentre + glm::vec2(60, 0));  // where both overlap
    tap(kCentre + glm::vec2(-80, 0)); // only the lower one is here
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);
    a.entity().setAsLastSibling();
    tap(kCentre + glm::vec2(60, 0));
    EXPECT_EQ(below, 2);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(ui.raycast(kCentre + glm::vec2(140, 0))->name(), "above");
    EXPECT_EQ(ui.raycast(kCentre + glm::vec2(400, 0)), nullptr);
}

TEST_F(PointerTest, ClicksOnAChildGoToTheNearestAncestorThatAnswers) {
    int clicks = 0;
    Button& b = uitest::button(world, root, "btn", {300, 100}, clicks);
    Entity& caption = uitest::element(world, b.entity(), "caption", {200, 50}).entity();
    caption.addComponent<TextLabel>().setText("PLAY");
    // The raycast reports the graphic that was hit, here the caption; finding the button that
    // takes the click is a separate walk up the parents.
    EXPECT_EQ(ui.raycast(kCentre), &caption);
    tap(kCentre);
    EXPECT_EQ(clicks, 1);
    // A graphic that is not a raycast target lets the pointer through.
    caption.getComponent<TextLabel>()->setRaycastTarget(false);
    EXPECT_EQ(ui.raycast(kCentre), &b.entity());
}

TEST_F(PointerTest, AGroupThatIsNotInteractableBlocksClicksAndOneThatDoesNotBlockLetsThemThrough) {
    int below = 0, inside = 0;
    uitest::button(world, root, "below", {400, 400}, below);
    Entity& dialog = uitest::element(world, root, "dialog", {400, 400}).entity();
    auto& group = dialog.addComponent<AlphaGroup>();
    Button& ok = uitest::button(world, dialog, "ok", {200, 100}, inside);

    // The dialog still catches the pointer, and the button turns Disabled although its own flag
    // was not touched.
    group.setInteractable(false);
    tap(kCentre);
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(below, 0) << "the dialog still covers what lies below";
    EXPECT_EQ(ok.state(), Button::State::Disabled);

    // With blocking off the ray passes both the dialog and its button, so the same tap lands on
    // the button below.
    group.setBlocksRaycasts(false);
    tap(kCentre);
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(below, 1);

    group.setInteractable(true);
    group.setBlocksRaycasts(true);
    tap(kCentre);
    EXPECT_EQ(inside, 1);
    ok.setInteractable(false);
    tap(kCentre);
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(below, 1);
}

TEST_F(PointerTest, AHiddenElementGetsNothing) {
    int below = 0, hidden = 0;
    uitest::button(world, root, "below", {200, 200}, below);
    Button& top = uitest::button(world, root, "top", {200, 200}, hidden);
    top.entity().setActive(false);
    tap(kCentre);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(below, 1);
    root.setActive(false);
    tap(kCentre);
    EXPECT_EQ(below, 1);
    EXPECT_EQ(ui.raycast(kCentre), nullptr);
}

TEST_F(PointerTest, AClickIsDownAndUpOnTheSameElement) {
    Entity& a = uitest::element(world, root, "a", {100, 100}, {-100, 0}).entity();
    Entity& b = uitest::element(world, root, "b", {100, 100}, {100, 0}).entity();
    for (Entity* e : {&a, &b}) {
        e->addComponent<Image>();
        e->addComponent<PointerLog>();
    }
    // The elements span x from -150 to -50 and from 50 to 150, so the move carries the pointer
    // from one to the other. The press brings its own enter because no move came before it, and
    // the release ends with an exit from whatever is under the pointer.
    ui.pointerDown(3, kCentre + glm::vec2(-100, 0));
    ui.pointerMove(3, kCentre + glm::vec2(100, 0));
    ui.pointerUp(3, kCentre + glm::vec2(100, 0));
    EXPECT_EQ(PointerLog::lines(),
              (Lines{"a:enter", "a:down", "a:exit", "b:enter", "a:drag", "a:up", "b:exit"}))
        << "the press owner hears the drag and the up; nobody clicks";

    PointerLog::lines().clear();
    ui.pointerDown(3, kCentre + glm::vec2(100, 0));
    // A move of 10 stays inside b, so the press is both a drag and a click.
    ui.pointerMove(3, kCentre + glm::vec2(110, 10));
    ui.pointerUp(3, kCentre + glm::vec2(110, 10));
    EXPECT_EQ(PointerLog::lines(),
              (Lines{"b:enter", "b:down", "b:drag", "b:up", "b:click", "b:exit"}));
}

TEST_F(PointerTest, PointersAreTrackedApart) {
    Entity& a = uitest::element(world, root, "a", {100, 100}, {-100, 0}).entity();
    Entity& b = uitest::element(world, root, "b", {100, 100}, {100, 0}).entity();
    for (Entity* e : {&a, &b}) {
        e->addComponent<Image>();
        e->addComponent<PointerLog>().mask = kPointerDown | kPointerUp | kPointerClick;
    }
    ui.pointerDown(0, kCentre + glm::vec2(-100, 0));
    ui.pointerDown(1, kCentre + glm::vec2(100, 0));
    ui.pointerUp(0, kCentre + glm::vec2(-100, 0));
    // Cancelling sends the pressed element its up, but no click.
    ui.pointerCancel(1);
    EXPECT_EQ(PointerLog::lines(), (Lines{"a:down", "b:down", "a:up", "a:click", "b:up"}));
    EXPECT_FALSE(ui.isPointerDown(1));
}

TEST_F(PointerTest, ButtonTintFollowsItsState) {
    int clicks = 0;
    Button& b = uitest::button(world, root, "btn", {100, 100}, clicks);
    ColorBlock colors;
    colors.highlighted = {0.9f, 0.9f, 0.9f, 1};
    colors.pressed = {0.5f, 0.5f, 0.5f, 1};
    colors.disabled = {0.2f, 0.2f, 0.2f, 0.5f};
    b.setColors(colors);
    const Graphic& g = *b.targetGraphic();
    ui.pointerMove(7, kCentre); // a mouse hovering
    EXPECT_EQ(g.tint(), colors.highlighted);
    ui.pointerDown(7, kCentre);
    EXPECT_EQ(g.tint(), colors.pressed);
    // Passing false keeps the pointer on the button after the release, as with a mouse, so the
    // tint returns to highlighted and not to normal.
    ui.pointerUp(7, kCentre, false);
    EXPECT_EQ(g.tint(), colors.highlighted);
    ui.pointerMove(7, {0, 0});
    EXPECT_EQ(g.tint(), colors.normal);
    b.setInteractable(false);
    EXPECT_EQ(g.tint(), colors.disabled);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, AHandlerMayDestroyItsElementWhileHandlingAClick) {
    int clicks = 0;
    Button& b = uitest::button(world, root, "close", {100, 100}, clicks);
    // Runs after the counting listener, since listeners are called in the order they were added,
    // and destroys the button in the middle of its own click.
    b.onClick().addListener([&] { world.destroy(b.entity()); });
    tap(kCentre);
    world.step(0.02f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui.raycast(kCentre), nullptr);
    tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

// A listener bound to an owner never runs once the owner is destroyed: not when the button
// outlives it, not when an earlier listener of the same click destroys it.
TEST_F(PointerTest, OwnedListenersDieWithTheirOwner) {
    int clicks = 0;
    Button& b = uitest::button(world, root, "shared", {100, 100}, clicks);
    Entity& panelA = world.createEntity("PanelA");
    Entity& panelB = world.createEntity("PanelB");
    std::vector<std::string> heard;
    b.onClick().addListener(panelA, [&] {
        heard.push_back("A");
        world.destroy(panelB);
    });
    b.onClick().addListener(panelB, [&] { heard.push_back("B"); });
    EXPECT_EQ(b.onClick().listenerCount(), 3u);

    tap(kCentre);
    EXPECT_EQ(heard, (std::vector<std::string>{"A"})) << "B's owner died earlier in the click";
    EXPECT_EQ(b.onClick().listenerCount(), 2u);

    // No step comes before the next tap, so the listener must be skipped while its destroyed owner
    // has not yet been released.
    world.destroy(panelA);
    tap(kCentre);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(clicks, 2) << "the ownerless listener still runs";

    world.step(0.02f); // the owners' memory is gone now; their slots may be reused
    // May take over the slot of panelA or panelB; a listener bound to the old owner must not
    // mistake this entity for it.
    Entity& reused = world.createEntity("Reused");
    Entity& gone = world.createEntity("Gone");
    world.destroy(gone);
    // The owner is already destroyed but not yet released, so the reference is still valid; a
    // listener bound to it neither runs nor stays in the count.
    b.onClick().addListener(gone, [&] { heard.push_back("gone"); });
    b.onClick().addListener(reused, [&] { heard.push_back("reused"); });
    b.onClick().removeListeners(reused);
    tap(kCentre);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(b.onClick().listenerCount(), 1u);
}

} // namespace

TANK_REGISTER_COMPONENT(uitest::PointerLog)
