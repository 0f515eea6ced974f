/*
 * Turns raw pointer positions into events for UI elements, on a layout it refreshes from the root
 * canvases down. A raycast lays everything out, then walks canvases and children from the top for
 * the element hit. The pointer methods compare that hit with the hover and press targets kept per
 * pointer id, and send events to handlers found on it or its ancestors. Handlers run in the middle
 * of these methods and may call back in, so state is stored before sending and pointers are looked
 * up again afterwards.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/resources/Resources.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FixedAdvanceMeasurer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace platform {
namespace {

// The kind is matched as a mask, and a handler that is disabled does not count, which lets the
// search in handlerFor carry on to the parent.
bool answers(const Entity& e, unsigned kind) {
    for (std::size_t i = 0; i < e.componentCount(); ++i) {
        const Component* c = e.component(i);
        const auto* h = dynamic_cast<const PointerHandler*>(c);
        if (h && c->isActiveAndEnabled() && (h->pointerEvents() & kind) != 0) return true;
    }
    return false;
}

// The nearest entity from `from` up that answers the kind. Presses, clicks and drags stop
// there when it sits in a group that is not interactable.
Entity* handlerFor(Entity* from, unsigned kind) {
    for (Entity* e = from; e; e = e->parent()) {
        if (e->isDestroying() || !answers(*e, kind)) continue;
        const bool gated = (kind & (kPointerEnter | kPointerExit)) == 0;
        // A blocked handler ends the search with null instead of passing the event on, so a click
        // on a greyed-out button does not trigger a clickable panel around it.
        return !gated || AlphaGroup::interactableAt(*e) ? e : nullptr;
    }
    return nullptr;
}

// The kind must be a single flag here, since the switch compares whole values and a combined mask
// would reach no handler.
void send(Entity& e, unsigned kind, const PointerEvent& ev) {
    // Index loop: a handler may add components while it runs.
    for (std::size_t i = 0; i < e.componentCount(); ++i) {
        Component* c = e.component(i);
        auto* h = dynamic_cast<PointerHandler*>(c);
        // Tested again for each component, because a handler that has just run may have disabled
        // one further down the list.
        if (!h || !c->isActiveAndEnabled() || (h->pointerEvents() & kind) == 0) continue;
        switch (kind) {
        case kPointerDown:
            h->onPointerDown(ev);
            break;
        case kPointerUp:
            h->onPointerUp(ev);
            break;
        case kPointerClick:
            h->onPointerClick(ev);
            break;
        case kPointerEnter:
            h->onPointerEnter(ev);
            break;
        case kPointerExit:
            h->onPointerExit(ev);
            break;
        case kPointerDrag:
            h->onPointerDrag(ev);
            break;
        default:
            break;
        }
    }
}

Entity* raycastNode(Entity& e, glm::vec2 p, bool blocks) {
    if (e.isDestroying() || !e.activeInHierarchy()) return nullptr;
    for (std::size_t i = 0; i < e.componentCount(); ++i) {
        const auto* g = dynamic_cast<const AlphaGroup*>(e.component(i));
        if (!g || !g->enabled()) continue;
        // A group that ignores its parents replaces the inherited value; another can only narrow
        // it. Under a non-blocking parent, an ignoring group that blocks makes its subtree
        // hittable again, while a plain blocking group stays unhittable.
        blocks = g->ignoreParentGroups() ? g->blocksRaycasts() : blocks && g->blocksRaycasts();
    }
    const auto& children = e.children();
    // Later siblings are drawn on top, so they are tried first. Children come before the element's
    // own rectangle test, so a child that reaches outside its parent can still be hit.
    for (std::size_t i = children.size(); i-- > 0;)
        if (Entity* hit = raycastNode(*children[i], p, blocks)) return hit;
    // This must wait until the children have been tried, since a nested group may have turned
    // blocking back on for them.
    if (!blocks) return nullptr;
    const Graphic* graphic = e.getComponent<Graphic>();
    if (!graphic || !graphic->enabled() || !graphic->raycastTarget()) return nullptr;
    const RectTransform* rt = e.getComponent<RectTransform>();
    return rt && rt->containsScreenPoint(p) ? &e : nullptr;
}

// Top down with the parent's size at hand, so no element walks up to the canvas for it.
void layoutTree(Entity& e, glm::vec2 size, const Rect& rect) {
    for (Entity* child : e.children()) {
        if (child->isDestroying() || !child->activeInHierarchy()) continue;
        if (RectTransform* rt = child->getComponent<RectTransform>()) {
            rt->refresh(rect);
            const glm::vec2 childSize = rt->sizeIn(size);
            layoutTree(*child, childSize, rt->rectOfSize(childSize));
        } else {
            // An entity without a RectTransform has no rectangle to hand down, so its children are
            // laid out against a zero size.
            layoutTree(*child, glm::vec2(0.0f), Rect{});
        }
    }
}

} // namespace

// A measurer exists from the start because textMeasurer dereferences the pointer without a check.
UiSystem::UiSystem(World& world)
    : world_(world), measurer_(std::make_unique<FixedAdvanceMeasurer>()) {}

// Defined here because the header only forward-declares TextMeasurer, and destroying the
// unique_ptr needs the complete type.
UiSystem::~UiSystem() = default;

glm::vec2 UiSystem::screenSize() const {
    const RenderSettings& rs = world_.service<RenderSettings>();
    return {float(rs.screenWidth()), float(rs.screenHeight())};
}

void UiSystem::addCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    // Adding a canvas twice has no effect; a second entry would have it laid out and searched
    // twice.
    for (const Ref<Canvas>& c : canvases_)
        if (c.get() == &canvas) return;
    canvases_.emplace_back(canvas);
}

void UiSystem::removeCanvas(const Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

const std::vector<Canvas*>& UiSystem::canvases() {
    sorted_.clear();
    for (const Ref<Canvas>& ref : canvases_) {
        Canvas* c = ref.get();
        // Nested canvases are left out, as the walks from their root already reach them.
        if (c && c->isActiveAndEnabled() && c->isRootCanvas()) sorted_.push_back(c);
    }
    // A stable insertion sort: there are a handful of canvases, and std::stable_sort takes a
    // heap buffer every frame.
    for (std::size_t i = 1; i < sorted_.size(); ++i) {
        Canvas* c = sorted_[i];
        std::size_t j = i;
        // The strict comparison keeps equal orders in the order they were added. Canvases A, B, C
        // with orders 0, 5, 0 come out as A, C, B, so C lies above A.
        for (; j > 0 && sorted_[j - 1]->sortingOrder > c->sortingOrder; --j)
            sorted_[j] = sorted_[j - 1];
        sorted_[j] = c;
    }
    return sorted_;
}

void UiSystem::refreshLayout() {
    const glm::vec2 screen = screenSize();
    // Laying out calls no outside code, so the list stays valid.
    for (Canvas* c : canvases()) {
        c->refresh(screen);
        const RectTransform* rt = c->entity().getComponent<RectTransform>();
        const glm::vec2 size = rt ? rt->size() : glm::vec2(0.0f);
        layoutTree(c->entity(), size, rt ? rt->rectOfSize(size) : Rect{});
    }
}

Entity* UiSystem::raycast(glm::vec2 screen) {
    // Positions may have changed since the last late frame, so the hit test brings the layout up
    // to date first.
    refreshLayout();
    const std::vector<Canvas*>& list = canvases();
    for (std::size_t i = list.size(); i-- > 0;)
        if (Entity* hit = raycastNode(list[i]->entity(), screen, true)) return hit;
    return nullptr;
}

// -------------------------------------------------------------------------------- pointers

UiSystem::Pointer& UiSystem::pointer(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    // Growing the vector can move its elements, so a Pointer reference must not be used after
    // handlers have run; callers fetch it again by id.
    pointers_.push_back(Pointer{});
    pointers_.back().id = id;
    return pointers_.back();
}

bool UiSystem::isPointerDown(int id) const {
    for (const Pointer& p : pointers_)
        if (p.id == id) return p.down;
    return false;
}

Entity* UiSystem::hovered(int id) const {
    for (const Pointer& p : pointers_)
        if (p.id == id) return p.hovered.get();
    return nullptr;
}

PointerEvent UiSystem::makeEvent(const Pointer& p, Entity* hit, glm::vec2 delta) const {
    PointerEvent ev;
    ev.pointerId = p.id;
    ev.position = p.position;
    ev.pressPosition = p.pressPosition;
    ev.delta = delta;
    ev.hit = hit;
    ev.pressed = p.pressTarget;
    return ev;
}

void UiSystem::setHovered(Pointer& p, Entity* hit, glm::vec2 delta) {
    Entity* old = p.hovered.get();
    if (old == hit) return;
    // Exit from the old element up to the first ancestor shared with the new one, then enter
    // from the new element up to it.
    auto shares = [](const Entity* e, const Entity* other) {
        // The walk starts at the other element itself, so moving from a child to its parent sends
        // the parent no exit, and moving back sends it no second enter.
        for (const Entity* o = other; o; o = o->parent())
            if (o == e) return true;
        return false;
    };
    const PointerEvent ev = makeEvent(p, hit, delta);
    // Stored before any handler runs, so hovered() already gives the new element inside exit and
    // enter handlers. The event is a separate object, and p is not touched past this point.
    p.hovered = hit;
    // Moving between two buttons of one panel exits the first and enters the second, while the
    // panel hears nothing. With a null hit nothing is shared, and the exits run up to the root.
    for (Entity* e = old; e && !shares(e, hit); e = e->parent())
        if (!e->isDestroying()) send(*e, kPointerExit, ev);
    // Only enter asks for interactability. An element whose group was switched off while hovered
    // still gets its exit and can drop its highlight.
    for (Entity* e = hit; e && !shares(e, old); e = e->parent())
        if (!e->isDestroying() && AlphaGroup::interactableAt(*e)) send(*e, kPointerEnter, ev);
}

void UiSystem::pointerDown(int id, glm::vec2 position) {
    // A second press of a pointer already down counts as a move, which keeps the targets of the
    // first press.
    if (isPointerDown(id)) {
        pointerMove(id, position);
        return;
    }
    Entity* hit = raycast(position);
    Pointer& p = pointer(id);
    const glm::vec2 delta = position - p.position;
    p.position = position;
    p.pressPosition = position;
    setHovered(pointer(id), hit, delta);
    Pointer& q = pointer(id); // callbacks may have fed other pointers
    q.down = true;
    Entity* down = handlerFor(hit, kPointerDown);
    Entity* click = handlerFor(hit, kPointerClick);
    // An element that answers only clicks still becomes the press target, so events carry it as
    // pressed and it is the one sent the up. All targets are set before the down event goes out.
    q.pressTarget = down ? down : click;
    q.clickTarget = click;
    q.dragTarget = handlerFor(hit, kPointerDrag);
    const PointerEvent ev = makeEvent(q, hit, delta);
    if (down) send(*down, kPointerDown, ev);
}

void UiSystem::pointerMove(int id, glm::vec2 position) {
    Entity* hit = raycast(position);
    Pointer& p = pointer(id);
    const glm::vec2 delta = position - p.position;
    // A still pointer is skipped only while its hit is unchanged, so an element that slides under
    // it still gets its enter.
    if (delta == glm::vec2(0.0f) && p.hovered.get() == hit) return;
    p.position = position;
    setHovered(p, hit, delta);
    Pointer& q = pointer(id);
    if (!q.down) return;
    // Drags go to the target chosen at the press, even after the pointer has left it.
    if (Entity* drag = q.dragTarget.get()) send(*drag, kPointerDrag, makeEvent(q, hit, delta));
}

void UiSystem::pointerUp(int id, glm::vec2 position, bool leave) {
    if (!isPointerDown(id)) return;
    Entity* hit = raycast(position);
    Pointer& p = pointer(id);
    const glm::vec2 delta = position - p.position;
    p.position = position;
    // Built before the targets are cleared, so the up and click handlers still see what was
    // pressed.
    const PointerEvent ev = makeEvent(p, hit, delta);
    Ref<Entity> press = p.pressTarget;
    Ref<Entity> clickAt = p.clickTarget;
    // The press is over before any handler runs, so a handler that asks sees the pointer as up and
    // may start a new press.
    p.down = false;
    p.pressTarget = nullptr;
    p.clickTarget = nullptr;
    p.dragTarget = nullptr;
    if (Entity* e = press.get()) send(*e, kPointerUp, ev);
    Entity* click = handlerFor(hit, kPointerClick);
    // The handlers are compared, not the elements hit: pressing a button's label and releasing on
    // its icon still clicks. The lookup comes after the up event, so a group switched off by then
    // prevents the click.
    if (click && click == clickAt.get()) send(*click, kPointerClick, ev);
    setHovered(pointer(id), leave ? nullptr : hit, delta);
    // An entry that a handler pressed again in the meantime is kept.
    if (leave) std::erase_if(pointers_, [id](const Pointer& q) { return q.id == id && !q.down; });
}

// Ends a press without a click: the press target gets its up with a null hit, then the hovered
// elements get their exits.
void UiSystem::pointerCancel(int id) {
    if (!isPointerDown(id)) return;
    Pointer& p = pointer(id);
    const PointerEvent ev = makeEvent(p, nullptr, glm::vec2(0.0f));
    Ref<Entity> press = p.pressTarget;
    p.down = false;
    p.pressTarget = nullptr;
    p.clickTarget = nullptr;
    p.dragTarget = nullptr;
    if (Entity* e = press.get()) send(*e, kPointerUp, ev);
    setHovered(pointer(id), nullptr, glm::vec2(0.0f));
    std::erase_if(pointers_, [id](const Pointer& q) { return q.id == id && !q.down; });
}

// ------------------------------------------------------------------------- text and sprites

void UiSystem::setTextMeasurer(std::unique_ptr<TextMeasurer> measurer) {
    measurer_ = measurer ? std::move(measurer) : std::make_unique<FixedAdvanceMeasurer>();
}

SpritePtr UiSystem::sprite(std::string_view path) {
    auto it = sprites_.find(path);
    if (it != sprites_.end()) return it->second;
    SpritePtr s = Sprite::load(world_.resources(), path);
    // A null result is stored as well, so a missing path is not loaded again on each request.
    sprites_.emplace(std::string(path), s);
    return s;
}

} // namespace platform
