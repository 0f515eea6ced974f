#include "platform/input/ScriptedInputSource.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform {

ScriptedInputSource::ScriptedInputSource(SessionScript script, Handler handler)
    : script_(std::move(script)), handler_(std::move(handler)) {}

Entity* ScriptedInputSource::findPath(World& world, std::string_view path) {
    // Without a slash the whole path is the root's name; "HUD/Panel/Fire" looks for root "HUD" and
    // then "Panel/Fire" below it. Hidden entities are not filtered out here, so click checks for
    // them itself.
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // A root canvas of that name first, then any root of that name.
    Entity* root = nullptr;
    for (Entity* e : world.roots()) {
        if (e->isDestroying() || e->name() != rootName) continue;
        if (e->getComponent<Canvas>()) {
            root = e;
            break;
        }
        if (!root) root = e;
    }
    if (!root || slash == std::string_view::npos) return root;
    return root->find(path.substr(slash + 1));
}

namespace {

// One test for the whole process, shared by every source and world. An empty one skips nothing.
ScriptedInputSource::SkipTest& skipTest() {
    static ScriptedInputSource::SkipTest test;
    return test;
}

// An element without a Button passes on its rectangle alone; one with a Button must also have it
// enabled and interactable.
bool interactable(const Entity& e) {
    if (!e.activeInHierarchy() || !e.getComponent<RectTransform>()) return false;
    const Button* b = e.getComponent<Button>();
    return !b || (b->enabled() && b->isInteractable());
}

// A name with a slash matches the end of the path, but only at a segment border: "Panel/Fire" fits
// "HUD/Panel/Fire" and not "HUD/BigPanel/Fire".
bool matches(const Entity& e, std::string_view name) {
    if (name.find('/') == std::string_view::npos) return e.name() == name;
    const std::string path = e.path();
    if (path.size() < name.size()) return false;
    const std::string_view tail = std::string_view(path).substr(path.size() - name.size());
    return tail == name &&
           (path.size() == name.size() || path[path.size() - name.size() - 1] == '/');
}

// The root counts as within itself.
bool isWithin(const Entity* e, const Entity& root) {
    for (; e; e = e->parent())
        if (e == &root) return true;
    return false;
}

} // namespace

void ScriptedInputSource::setSkipTest(SkipTest test) { skipTest() = std::move(test); }

// Searches breadth first, so the match nearest a root canvas wins. A hidden, dying or skipped
// entity takes its whole subtree out of the search, while one that merely fails to match still has
// its children searched. Root canvases themselves are never returned.
Entity* ScriptedInputSource::findElement(World& world, std::string_view name) {
    std::vector<Entity*> queue;
    for (Entity* root : world.roots())
        if (!root->isDestroying() && root->activeInHierarchy() && root->getComponent<Canvas>())
            queue.push_back(root);
    const SkipTest& skip = skipTest();
    // Goes by index because push_back inside the loop may reallocate the queue and invalidate
    // iterators.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        Entity* e = queue[i];
        if (e->isDestroying() || !e->activeInHierarchy() || (skip && skip(*e))) continue;
        if (e->parent() && matches(*e, name) && interactable(*e)) return e;
        for (Entity* c : e->children()) queue.push_back(c);
    }
    return nullptr;
}

// The same search limited to what lies below root, which is itself never returned. If root is
// hidden or skipped, nothing in it is found.
Entity* ScriptedInputSource::findElementIn(Entity& root, std::string_view name) {
    const SkipTest& skip = skipTest();
    if (root.isDestroying() || !root.activeInHierarchy() || (skip && skip(root))) return nullptr;
    std::vector<Entity*> queue(root.children().begin(), root.children().end());
    for (std::size_t i = 0; i < queue.size(); ++i) {
        Entity* e = queue[i];
        if (e->isDestroying() || !e->activeInHierarchy() || (skip && skip(*e))) continue;
        if (matches(*e, name) && interactable(*e)) return e;
        for (Entity* c : e->children()) queue.push_back(c);
    }
    return nullptr;
}

void ScriptedInputSource::poll(World& world, Input& input) {
    const Time& time = world.time();
    bool firstFrame = false;
    if (!started_) {
        // The session began when the frame before this one ended.
        started_ = true;
        start_ = time.realTime - time.realFrameDelta;
        firstFrame = true;
    }
    now_ = time.realTime - start_;
    if (releaseAt_) {
        input.touchUp(kClickFinger, *releaseAt_);
        releaseAt_.reset();
    }
    const auto& lines = script_.lines();
    // A small tolerance keeps frame times summed in floating point from missing a line.
    while (next_ < lines.size() && lines[next_].t <= now_ + 1e-9) {
        const SessionLine& line = lines[next_++];
        run(world, input, line, firstFrame);
    }
    if (stick_) {
        if (Joystick* j = Joystick::find(world, joystick_)) j->setExternalValue(*stick_);
    }
}

void ScriptedInputSource::run(World& world, Input& input, const SessionLine& line,
                              bool firstFrame) {
    // Cases that return are finished here; those that break go on to the handler.
    switch (line.kind) {
    case SessionKind::Screen:
        if (!firstFrame) {
            Log::error("{}:{}: the screen size can only be set before the first frame; ignored",
                       script_.source(), line.line);
            return;
        }
        world.service<RenderSettings>().setScreenSize(line.width, line.height);
        return;
    // Phases other than Began and Moved all lift the finger.
    case SessionKind::Touch:
        if (line.phase == TouchPhase::Began)
            input.touchDown(line.finger, line.point);
        else if (line.phase == TouchPhase::Moved)
            input.touchMove(line.finger, line.point);
        else
            input.touchUp(line.finger, line.point);
        return;
    case SessionKind::Key:
        input.setKey(line.key, line.down);
        return;
    case SessionKind::Stick:
        stick_ = line.point;
        if (!Joystick::find(world))
            Log::warn("{}:{}: stick: no joystick on an entity tagged '{}' yet", script_.source(),
                      line.line, Joystick::kTag);
        return;
    case SessionKind::Click:
        click(world, input, line);
        return;
    case SessionKind::Start:
        return; // read by the program before the run begins
    // Sets quit_ and still reaches the handler. Without a handler it gives no warning, as the flag
    // alone records it.
    case SessionKind::Quit:
        quit_ = true;
        break;
    case SessionKind::Host:
    case SessionKind::HostAuto:
    case SessionKind::Snapshot:
    case SessionKind::Clock:
        break;
    }
    if (handler_)
        handler_(line);
    else if (line.kind != SessionKind::Quit)
        Log::warn("{}:{}: nothing handles '{}' lines", script_.source(), line.line,
                  enumNames(line.kind)[static_cast<std::size_t>(line.kind)]);
}

// An empty path means the line names its target by find. That search returns only active,
// interactable elements with a rectangle, so the checks for hidden and non-UI targets below matter
// for paths.
void ScriptedInputSource::click(World& world, Input& input, const SessionLine& line) {
    const bool byName = line.path.empty();
    const std::string_view what = byName ? std::string_view(line.find) : line.path;
    Entity* e = byName ? findElement(world, line.find) : findPath(world, line.path);
    if (!e) {
        if (byName)
            Log::warn("{}:{}: click: no active, interactable UI element '{}'", script_.source(),
                      line.line, what);
        else
            Log::warn("{}:{}: click: no UI element at '{}'", script_.source(), line.line, what);
        return;
    }
    if (!e->activeInHierarchy()) {
        Log::warn("{}:{}: click: '{}' is hidden", script_.source(), line.line, what);
        return;
    }
    const RectTransform* rt = e->getComponent<RectTransform>();
    if (!rt) {
        Log::warn("{}:{}: click: '{}' is not a UI element", script_.source(), line.line, what);
        return;
    }
    UiSystem& ui = world.service<UiSystem>();
    // Brings the layout up to date before the centre is read and the raycast made, so both use
    // current rectangles.
    ui.refreshLayout();
    const glm::vec2 at = rt->screenCenter();
    // A real touch: whatever is drawn over the element there gets it.
    if (const Entity* hit = ui.raycast(at); hit && !isWithin(hit, *e))
        Log::warn("{}:{}: click: '{}' is covered by '{}' at its centre; that gets the touch",
                  script_.source(), line.line, what, hit->path());
    if (releaseAt_ || input.findTouch(kClickFinger)) input.touchUp(kClickFinger, at);
    input.touchDown(kClickFinger, at);
    // The release is left to the next poll, so the press is not ended in the poll that queued it.
    releaseAt_ = at;
}

} // namespace platform
