#pragma once

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Sprite.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Canvas;
class Entity;
class TextMeasurer;
class World;

// The UI service of a world: keeps the canvases laid out on the screen (RenderSettings'
// size), hit-tests pointers and sends their events, and holds the text measurer and the
// sprite cache.
//
// Hit testing follows draw order: canvases by sortingOrder, and within one the hierarchy
// order, children over their parent and later siblings over earlier ones. The hit is the
// topmost active element with an enabled raycast-target graphic whose rectangle holds the
// point, outside alpha groups that do not block raycasts.
class UiSystem : public System {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    // After tweens, so the layout drawn is the frame's last.
    int order() const override { return 100; }
    void onLateFrame(World&) override { refreshLayout(); }

    glm::vec2 screenSize() const;

    void addCanvas(Canvas& canvas);
    void removeCanvas(const Canvas& canvas);
    // Active root canvases, bottom first. Valid until the next call.
    const std::vector<Canvas*>& canvases();
    // Fits every root canvas to the screen and lays out its elements, top down.
    void refreshLayout();

    // The topmost element under a screen point, or null.
    Entity* raycast(glm::vec2 screen);

    // Pointer input in screen pixels. A touch leaves the UI when it lifts (leave); a mouse
    // stays over what it hovers. A pointer that is not down still sends enter and exit.
    void pointerDown(int id, glm::vec2 position);
    void pointerMove(int id, glm::vec2 position);
    void pointerUp(int id, glm::vec2 position, bool leave = true);
    void pointerCancel(int id);
    bool isPointerDown(int id) const;
    // The element a pointer is over, or null.
    Entity* hovered(int id) const;

    const TextMeasurer& textMeasurer() const { return *measurer_; }
    void setTextMeasurer(std::unique_ptr<TextMeasurer> measurer);

    // The sprite at a resource path, loaded once; null (logged once) when missing.
    SpritePtr sprite(std::string_view path);

private:
    struct Pointer {
        int id = 0;
        bool down = false;
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        Ref<Entity> hovered;
        Ref<Entity> pressTarget; // gets up
        Ref<Entity> clickTarget; // gets click when released over the same handler
        Ref<Entity> dragTarget;
    };

    Pointer& pointer(int id);
    PointerEvent makeEvent(const Pointer& p, Entity* hit, glm::vec2 delta) const;
    void setHovered(Pointer& p, Entity* hit, glm::vec2 delta);

    World& world_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<Pointer> pointers_;
    std::unique_ptr<TextMeasurer> measurer_;
    // Looked up by view: the focus mark asks for its picture every frame.
    std::map<std::string, SpritePtr, std::less<>> sprites_;
};

} // namespace platform
