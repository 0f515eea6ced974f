#include "platform/input/ScriptedInputSource.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Joystick.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform {

ScriptedInputSource::ScriptedInputSource(SessionScript script, Handler handler)
    : script_(std::move(script)), handler_(std::move(handler)) {}

Entity* ScriptedInputSource::findPath(World& world, std::string_view path) {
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
        if (Joystick* j = Joystick::find(world)) j->setExternalValue(*stick_);
    }
}

void ScriptedInputSource::run(World& world, Input& input, const SessionLine& line,
                              bool firstFrame) {
    switch (line.kind) {
    case SessionKind::Screen:
        if (!firstFrame) {
            Log::error("{}:{}: the screen size can only be set before the first frame; ignored",
                       script_.source(), line.line);
            return;
        }
        world.service<RenderSettings>().setScreenSize(line.width, line.height);
        return;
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
    case SessionKind::Quit:
        quit_ = true;
        break;
    case SessionKind::Host:
    case SessionKind::HostAuto:
    case SessionKind::Snapshot:
        break;
    }
    if (handler_)
        handler_(line);
    else if (line.kind != SessionKind::Quit)
        Log::warn("{}:{}: nothing handles '{}' lines", script_.source(), line.line,
                  enumNames(line.kind)[static_cast<std::size_t>(line.kind)]);
}

void ScriptedInputSource::click(World& world, Input& input, const SessionLine& line) {
    Entity* e = findPath(world, line.path);
    if (!e) {
        Log::warn("{}:{}: click: no UI element at '{}'", script_.source(), line.line, line.path);
        return;
    }
    if (!e->activeInHierarchy()) {
        Log::warn("{}:{}: click: '{}' is hidden", script_.source(), line.line, line.path);
        return;
    }
    const RectTransform* rt = e->getComponent<RectTransform>();
    if (!rt) {
        Log::warn("{}:{}: click: '{}' is not a UI element", script_.source(), line.line, line.path);
        return;
    }
    world.service<UiSystem>().refreshLayout();
    const glm::vec2 at = rt->screenCenter();
    if (releaseAt_ || input.findTouch(kClickFinger)) input.touchUp(kClickFinger, at);
    input.touchDown(kClickFinger, at);
    releaseAt_ = at;
}

} // namespace platform
