/*
 * Builds small UI scenes in a World so that a test can set up pointer targets in a line or two.
 * The root canvas is made first, elements or buttons are hung under it, and results are read from
 * the caller's click counter or from the one log that all PointerLog components share.
 */
#pragma once

#include "platform/core/World.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

#include <string>
#include <vector>

namespace uitest {

// A root canvas filling a screen of the given size (no scaler: one unit per pixel).
inline platform::Entity& canvas(platform::World& w, glm::vec2 screen = {1080, 1920}) {
    // The size is set on the world's render settings, so it holds for the whole world and not just
    // this canvas. Fractions are cut off by the conversion to int.
    w.service<platform::RenderSettings>().setScreenSize(int(screen.x), int(screen.y));
    platform::Entity& c = w.createEntity("Canvas");
    c.addComponent<platform::Canvas>();
    return c;
}

// A centred element of a size, offset from the parent's centre.
inline platform::RectTransform& element(platform::World& w, platform::Entity& parent,
                                        const std::string& name, glm::vec2 size,
                                        glm::vec2 offset = {0, 0}) {
    platform::Entity& e = w.createEntity(name, &parent);
    auto& rt = e.addComponent<platform::RectTransform>();
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(offset);
    return rt;
}

// An element with an image that catches pointers and a button counting its clicks.
inline platform::Button& button(platform::World& w, platform::Entity& parent,
                                const std::string& name, glm::vec2 size, int& clicks,
                                glm::vec2 offset = {0, 0}) {
    platform::Entity& e = element(w, parent, name, size, offset).entity();
    e.addComponent<platform::Image>();
    auto& b = e.addComponent<platform::Button>();
    // The listener keeps a reference to the caller's counter, so that int must outlive any click
    // the button can still receive.
    b.onClick().addListener([&clicks] { ++clicks; });
    return b;
}

// Writes "<entity>:<event>" for every pointer event it answers.
class PointerLog : public platform::Component, public platform::PointerHandler {
    TANK_COMPONENT(PointerLog)
public:
    // One list serves all instances in call order, so a test can compare the order of events
    // across entities. It lasts until the process ends; a test that needs an empty log must clear
    // it first.
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    // Public so that a test can narrow the events one entity asks for.
    unsigned mask = platform::kPointerDown | platform::kPointerUp | platform::kPointerClick |
                    platform::kPointerEnter | platform::kPointerExit | platform::kPointerDrag;
    unsigned pointerEvents() const override { return mask; }
    void onPointerDown(const platform::PointerEvent&) override { note("down"); }
    void onPointerUp(const platform::PointerEvent&) override { note("up"); }
    void onPointerClick(const platform::PointerEvent&) override { note("click"); }
    void onPointerEnter(const platform::PointerEvent&) override { note("enter"); }
    void onPointerExit(const platform::PointerEvent&) override { note("exit"); }
    void onPointerDrag(const platform::PointerEvent&) override { note("drag"); }

private:
    void note(const char* what) { lines().push_back(entity().name() + ":" + what); }
};

// Half of the default 1080 by 1920 screen.
constexpr glm::vec2 kCentre{540, 960};

} // namespace uitest
