// The GL header must come before any SDL header.
#include "platform/desktop/GlApi.h"

#include "platform/desktop/DesktopLoop.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopSettings.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/FontLocator.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/MixerAudioBackend.h"
#include "platform/desktop/ProcessClock.h"
#include "platform/desktop/Screenshot.h"
#include "platform/desktop/SdlInputSource.h"
#include "platform/desktop/XdgDirs.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/locale/SystemLocale.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/UiSystem.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"

#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace platform::desktop {
namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kInBrowser = true;
#else
constexpr bool kInBrowser = false;
#endif
// In the browser a hidden tab (visibilitychange) pauses as a lost focus does.
constexpr bool kHiddenPauses = kInBrowser;

bool matches(const std::vector<SDL_Scancode>& keys, SDL_Scancode s) {
    return std::find(keys.begin(), keys.end(), s) != keys.end();
}

// Reads a size such as "1280x720" as 1280, 'x' and 720. Blanks around the x are skipped by the
// stream. An empty text, a zero or negative side, or a number too big for int gives nullopt, which
// the caller tells apart from an empty option.
std::optional<glm::ivec2> parseSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0;
    std::istringstream in(text);
    if (in >> w >> x >> h && (x == 'x' || x == 'X') && w > 0 && h > 0) return glm::ivec2(w, h);
    return std::nullopt;
}

// Sums and maxima over the measured frames (the loop's first, which loads the scene, is left
// out), in seconds.
struct FrameClock {
    double work = 0.0;     // events, step, drawing, swap
    double interval = 0.0; // the same plus the wait of the frame cap
    double worstWork = 0.0;
    double worstInterval = 0.0;
    // The worst once the first second is over: first draws of each kind of thing (the driver
    // compiling its shader variants) fall inside it.
    double worstSettled = 0.0;
    long frames = 0;
    long drawn = 0; // frames that were drawn, not left as they were on screen
    // Processor time of the whole process (every thread) over the measured frames.
    double cpuStart = -1.0;
    double cpu = 0.0;

    void add(double frameWork, double frameInterval) {
        work += frameWork;
        interval += frameInterval;
        worstWork = std::max(worstWork, frameWork);
        worstInterval = std::max(worstInterval, frameInterval);
        // The count goes up before the test, so frame 61 is the first that can set worstSettled; a
        // run of 60 measured frames or fewer leaves it at 0.
        if (++frames > kSettleFrames) worstSettled = std::max(worstSettled, frameInterval);
    }
    static constexpr long kSettleFrames = 60; // one second of fixed 1/60 s steps
};

constexpr int kSliceTexels = 1 << 18;

// One row of the frame log: the counter at the end of each phase of a frame.
struct FramePhases {
    std::uint64_t start, events, step, gather, draw, swap, finish, end;
    std::size_t glyphs; // in the atlas after the frame: a rise means glyphs were rasterised
    bool drawn;         // false: the frame repeated the picture on screen, nothing was sent
};

} // namespace

struct DesktopLoop::State {
    bool screenshotMode = false;
    std::filesystem::path configDir;
    std::filesystem::path stateDir;
    std::filesystem::path settingsFile;
    DesktopSettings settings;
    std::optional<SessionScript> script;
    std::vector<SDL_Scancode> fullscreenKeys;
    std::vector<SDL_Scancode> muteKeys;
    // Frames per second; 0 means no cap.
    int maxFps = 0;

    // Torn down in reverse: the shell, the world, the GL objects, then the window.
    std::unique_ptr<DesktopWindow> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<World> world;
    std::unique_ptr<DesktopShell> shell;
    MixerAudioBackend* audio = nullptr;    // owned by the world's audio system
    SdlInputSource* input = nullptr;       // owned by the world's input
    ScriptedInputSource* replay = nullptr; // owned by the input
    std::vector<SDL_Scancode> swallowed;   // keys whose press the shell took, until released

    bool focused = true;
    bool sessionDone = false;
    glm::ivec2 drawable{0};
    double frequency = 1.0;
    std::uint64_t last = 0;
    float step = 0.0f;
    FrameClock clock;
    std::uint64_t gathered = 0;      // the frame's draws gathered, before any reaches GL
    bool redraw = true;              // the window's picture may be lost: draw the next frame
    std::vector<FramePhases> phases; // reserved up front: logging must not add work to a frame
    long loopFrames = 0;             // the first performs the start hook's scene load
    double firstFrame = -1.0;        // seconds from the process start to the first frame's swap
    int exitCode = 0;

    // Where the start-up time goes, at debug level.
    static void mark(const char* what) {
        if (Log::level() == LogLevel::Debug)
            Log::debug("start-up: {} at {:.0f} ms", what, ProcessClock::sinceStart() * 1000.0);
    }

    // Joins the two reasons for silence, so call it after either changes. Losing focus leaves
    // settings.mute alone: the user's choice is what gets saved, and it holds again when focus
    // returns.
    void applyMute() {
        if (audio) audio->setMuted(settings.mute || !focused);
    }
};

// Options and hooks are kept by reference. That works because the loop is a local of run and ends
// before run's arguments do.
DesktopLoop::DesktopLoop(const Options& options, const Hooks& hooks)
    : o_(options), hooks_(hooks), s_(std::make_unique<State>()) {}

// Defined here because destroying the unique_ptr needs the complete State, which the header only
// declares.
DesktopLoop::~DesktopLoop() = default;

std::optional<int> DesktopLoop::run(const Options& options, const Hooks& hooks) {
#ifdef __EMSCRIPTEN__
    // The browser owns the frame loop: it calls back once per animation frame, and this call
    // never returns. Nothing of the caller's stack may be kept, so the loop holds copies.
    auto* kept = new std::pair<Options, Hooks>(options, hooks);
    auto* loop = new DesktopLoop(kept->first, kept->second);
    if (std::optional<int> result; !loop->openWindow(result)) return result;
    loop->begin();
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto* self = static_cast<DesktopLoop*>(arg);
            if (self->frame()) return;
            emscripten_cancel_main_loop();
            const int code = self->end();
            std::exit(code);
        },
        loop, 0, 1);
    return 0;
#else
    DesktopLoop loop(options, hooks);
    if (std::optional<int> result; !loop.openWindow(result)) return result;
    loop.begin();
    while (loop.frame()) {}
    return loop.end();
#endif
}

void DesktopLoop::begin() {
    setUpWorld();
    State& s = *s_;
    s.frequency = double(SDL_GetPerformanceFrequency());
    s.last = SDL_GetPerformanceCounter();
    if (o_.frames > 0 && !o_.frameLog.empty()) s.phases.reserve(std::size_t(o_.frames) + 1);
}

bool DesktopLoop::frame() {
    State& s = *s_;
    FramePhases p{};
    p.start = SDL_GetPerformanceCounter();
    bool running = handleEvents();
    p.events = SDL_GetPerformanceCounter();
    running = stepWorld() && running;
    p.step = SDL_GetPerformanceCounter();
    p.drawn = draw();
    p.gather = s.gathered;
    running = takeScreenshot() && running;
    p.draw = SDL_GetPerformanceCounter();
    if (p.drawn) s.window->swap();
    p.swap = SDL_GetPerformanceCounter();
    // Measuring: wait for the drawing itself, which a driver may still be doing.
    if (o_.frames > 0 && p.drawn) glFinish();
    p.finish = SDL_GetPerformanceCounter();
    if (s.firstFrame < 0.0) {
        s.firstFrame = ProcessClock::sinceStart();
        State::mark("first frame shown");
        openGamepads();
        if (hooks_.firstFrame) hooks_.firstFrame();
#ifdef __EMSCRIPTEN__
        web::firstFrameDrawn();
#endif
    }
    // Out of the frame's way: storage for bursts beyond what anything reserved.
    s.world->growAhead();
    pace(p.start, p.drawn);
    if (p.drawn && s.loopFrames > 0) ++s.clock.drawn;
    running = measure(p.start, p.finish) && running;
    p.end = SDL_GetPerformanceCounter();
    p.glyphs = s.renderer->ui().atlas().glyphCount();
    if (s.phases.size() < s.phases.capacity()) s.phases.push_back(p);
    return running;
}

int DesktopLoop::end() {
    writeFrameLog();
    reportTiming();
    tearDown();
    return s_->exitCode;
}

bool DesktopLoop::openWindow(std::optional<int>& result) {
    State& s = *s_;
    s.screenshotMode = !o_.screenshot.empty();
    // A screenshot needs no screen: without a display, draw off screen (EGL, no X server).
    if (!kInBrowser && s.screenshotMode && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");

    s.configDir = XdgDirs::config(o_.app);
    s.stateDir = XdgDirs::state(o_.app);
    s.settingsFile = s.configDir / "settings.json";
    s.settings = DesktopSettings::load(s.settingsFile);

    DesktopWindow::Config wc;
    wc.title = o_.title;
    wc.width = s.settings.windowWidth;
    wc.height = s.settings.windowHeight;
    if (const auto size = parseSize(o_.size)) {
        wc.width = size->x;
        wc.height = size->y;
    } else if (!o_.size.empty()) {
        Log::error("--size '{}' is not WxH; the saved size is used", o_.size);
    }
    wc.fullscreen = (s.settings.fullscreen || o_.fullscreen) && !s.screenshotMode;
    wc.vsync = s.settings.vsync && !o_.noVsync && !s.screenshotMode;
    if (!o_.session.empty()) {
        s.script = SessionScript::load(o_.session);
        if (!s.script) {
            result = 1;
            return false;
        }
        // The window takes the recorded screen size, so touches land where they did.
        for (const SessionLine& line : s.script->lines())
            if (line.kind == SessionKind::Screen && line.t <= 0.0) {
                wc.width = line.width;
                wc.height = line.height;
            }
    }

    State::mark("main");
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        Log::warn("SDL does not start: {}", SDL_GetError());
        return false;
    }
    // Consulted only when the locale variables say nothing.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            std::string first = locales[0].language;
            if (locales[0].country) first += std::string("_") + locales[0].country;
            SystemLocale::setDesktopPreferred(first);
        }
        SDL_free(locales);
    }
    // With no display SDL settles for a driver that shows nothing; only a screenshot or an
    // explicit SDL_VIDEODRIVER wants that.
    const bool explicitDriver = s.screenshotMode || std::getenv("SDL_VIDEODRIVER");
    if (!explicitDriver && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy") {
            Log::info("no display (SDL offers only its '{}' video driver)", driver);
            SDL_Quit();
            return false;
        }
    }
    State::mark("SDL started");
    s.window = DesktopWindow::open(wc);
    State::mark("window and GL context");
    if (!s.window) {
        SDL_Quit();
        if (s.screenshotMode) {
            Log::error("screenshot: no window, so no picture (SDL_VIDEODRIVER=offscreen needs "
                       "no display)");
            result = 1;
        }
        return false;
    }
    return true;
}

// Runs once, from run, after the first swap. A failure is only a warning, as the keyboard and
// pointer do not depend on it.
void DesktopLoop::openGamepads() {
    // Scanning the input devices takes a few milliseconds the first picture need not wait for;
    // the pads found announce themselves as events on the next frame.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::warn("gamepads are not available: {}", SDL_GetError());
    SdlInputSource::loadMappings(s_->configDir / "gamecontrollerdb.txt");
}

void DesktopLoop::setUpWorld() {
    State& s = *s_;
    const std::filesystem::path logFile = s.stateDir / (o_.app + ".log");
    if (!Log::setFile(logFile))
        Log::warn("the log file {} could not be opened; this run keeps none", logFile.string());
    // A log sent with a report says first which build wrote it.
    if (!o_.version.empty()) Log::info("{} {}", o_.app, o_.version);
    Log::info("settings: {}", s.settingsFile.string());
    Log::info("log: {}", logFile.string());
    Log::info("game store: {}", o_.dataDir);
    Log::info("window: video driver '{}', {}", SDL_GetCurrentVideoDriver(),
              s.window->glDescription());

    s.renderer = std::make_unique<GlRenderer>(FontLocator::defaultFont());
    s.renderer->ui().setFocusSprite(o_.focusSprite);
    // A picture arriving mid-game goes up a quarter of a megapixel a frame; a screenshot shows
    // every picture it was given.
    if (!s.screenshotMode) s.renderer->textures().setSliceBudget(kSliceTexels);
    State::mark("renderer");
    s.world = std::make_unique<World>();
    World& world = *s.world;
    world.service<UiSystem>().setTextMeasurer(s.renderer->makeTextMeasurer());
    // The real screen size from the start: the game's first frames (and a recording's first
    // line) see the window, not the headless default.
    s.drawable = s.window->drawableSize();
    world.service<RenderSettings>().setScreenSize(s.drawable.x, s.drawable.y);
    State::mark("world");
    setUpAudio();
    State::mark("audio");

    s.shell = hooks_.shell ? hooks_.shell(world) : nullptr;
    if (!s.shell) s.shell = std::make_unique<DesktopShell>();
    setUpInput();
    s.fullscreenKeys = DesktopSettings::scancodes(s.settings.keys.fullscreen);
    s.muteKeys = DesktopSettings::scancodes(s.settings.keys.mute);
    s.maxFps = o_.maxFps >= 0 ? o_.maxFps : s.settings.maxFps;

    State::mark("shell and input");
    if (hooks_.start) hooks_.start(world);
    State::mark("game started");
}

void DesktopLoop::setUpAudio() {
    State& s = *s_;
    if (auto backend = MixerAudioBackend::open()) {
        // The pointer is taken before the backend moves into the audio system. If none opens, it
        // stays null and applyMute does nothing.
        s.audio = backend.get();
        s.world->service<AudioSystem>().setBackend(std::move(backend));
    }
    // Applied at once, so that a saved mute already holds when the game starts.
    s.applyMute();
}

// Builds a chain from the inside out: the world's input owns the SDL source, which owns the replay
// if there is one. Plain pointers to both are kept before each move, for the frame code to use.
void DesktopLoop::setUpInput() {
    State& s = *s_;
    auto owned = std::make_unique<SdlInputSource>();
    s.input = owned.get();
    s.input->setViewport(s.window->windowSize(), s.drawable);
    s.input->setJoystickKeys(s.settings.joystickKeys());
    if (!o_.record.empty())
        s.input->setRecorder(SessionRecorder::create(o_.record, o_.recordStart));
    if (s.script) {
        // The callback holds a plain pointer, so the shell must exist before this runs, and no
        // session line may be played once tearDown has reset the shell.
        DesktopShell* shell = s.shell.get();
        auto replay = std::make_unique<ScriptedInputSource>(
            std::move(*s.script), [shell](const SessionLine& l) { shell->sessionLine(l); });
        // Moving the script out leaves the optional engaged with an emptied value; reset makes it
        // truly empty.
        s.script.reset();
        s.replay = replay.get();
        s.input->setInner(std::move(replay));
        Log::info("session: replaying {}", o_.session);
    }
    s.world->service<Input>().setSource(std::move(owned));
}

bool DesktopLoop::handleEvents() {
    State& s = *s_;
    s.drawable = s.window->drawableSize();
    const glm::vec2 screen(s.drawable);
    const glm::vec2 pixelScale = s.window->pixelScale();
    SdlInputSource& input = *s.input;
    input.setViewport(s.window->windowSize(), s.drawable);
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            running = false;
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            const auto ev = e.window.event;
            const bool hidden = kHiddenPauses && ev == SDL_WINDOWEVENT_HIDDEN;
            const bool shown = kHiddenPauses && ev == SDL_WINDOWEVENT_SHOWN;
            if (ev == SDL_WINDOWEVENT_FOCUS_LOST || ev == SDL_WINDOWEVENT_FOCUS_GAINED || hidden ||
                shown) {
                s.focused = ev == SDL_WINDOWEVENT_FOCUS_GAINED || shown;
                s.applyMute();
                if (!s.focused) input.releaseAll();
                s.shell->focusChanged(s.focused);
            } else if (ev == SDL_WINDOWEVENT_SIZE_CHANGED && !s.window->fullscreen()) {
                s.settings.windowWidth = e.window.data1;
                s.settings.windowHeight = e.window.data2;
            }
            // The window system may have lost what the window showed.
            if (ev == SDL_WINDOWEVENT_EXPOSED || ev == SDL_WINDOWEVENT_SHOWN ||
                ev == SDL_WINDOWEVENT_RESTORED || ev == SDL_WINDOWEVENT_SIZE_CHANGED)
                s.redraw = true;
            continue;
        }
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            const SDL_Scancode key = e.key.keysym.scancode;
            const bool altEnter = (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) &&
                                  (e.key.keysym.mod & KMOD_ALT);
            // The window's own keys act here and still reach the game, so a recording holds
            // both their down and their up.
            if (altEnter || matches(s.fullscreenKeys, key)) {
                s.window->toggleFullscreen();
                s.settings.fullscreen = s.window->fullscreen();
                s.settings.saveIfChanged(s.settingsFile);
            } else if (matches(s.muteKeys, key)) {
                s.settings.mute = !s.settings.mute;
                s.applyMute();
                s.settings.saveIfChanged(s.settingsFile);
                Log::info("sound {}", s.settings.mute ? "muted" : "on");
            } else if (key == SDL_SCANCODE_ESCAPE && s.shell->back()) {
                s.swallowed.push_back(key);
                continue;
            }
        }
        if (e.type == SDL_KEYUP && std::erase(s.swallowed, e.key.keysym.scancode) > 0) continue;
        // The shell's screen sits over the game and takes the pointer while it is up.
        if (s.shell->blocksPointer()) {
            if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID) {
                s.shell->pointerDown(
                    {float(e.button.x) * pixelScale.x, screen.y - float(e.button.y) * pixelScale.y},
                    screen);
                continue;
            }
            if (e.type == SDL_FINGERDOWN) {
                s.shell->pointerDown({e.tfinger.x * screen.x, (1.0f - e.tfinger.y) * screen.y},
                                     screen);
                continue;
            }
            if (e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERMOTION) continue;
        }
        input.handle(e);
    }
    return running;
}

bool DesktopLoop::stepWorld() {
    State& s = *s_;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    // After a stall, say 3 s spent dragging the window or loading, the world moves on by 0.25 s at
    // most instead of leaping.
    const double realDelta = std::clamp(double(now - s.last) / s.frequency, 0.0, 0.25);
    s.last = now;
    s.world->service<RenderSettings>().setScreenSize(s.drawable.x, s.drawable.y);
    // Screenshots and measured runs step a fixed 1/60 s, so the picture at a game time and the
    // battle played in N frames are always alike, however fast the drawing.
    s.step = s.screenshotMode || o_.frames > 0 ? 1.0f / 60.0f : float(realDelta);
    s.world->step(s.step);
    s.shell->update(s.step);
    bool running = !s.shell->quitRequested();
    // sessionDone keeps the message to one line. The end of the script does not close the window;
    // only a quit in the replay does, tested below.
    if (s.replay && !s.sessionDone && s.replay->finished()) {
        s.sessionDone = true;
        Log::info("session: every line has run; the window stays open");
    }
    if (s.replay && s.replay->quitRequested()) running = false;
    return running;
}

bool DesktopLoop::draw() {
    State& s = *s_;
    const glm::vec2 screen(s.drawable);
    s.renderer->prepare(*s.world, s.drawable);
    // The focus mark and the shell's overlay go in the canvases' pass: one upload, one draw.
    UiRenderer& painter = s.renderer->ui();
    if (s.input->focusVisible())
        if (const auto r = s.input->focusHighlight()) painter.focusMark(*s.world, *r);
    s.shell->draw(painter, screen, s.world->time().realTime);
    s.gathered = SDL_GetPerformanceCounter();
    // A screenshot reads the frame back, so it is always drawn.
    const bool drawn = s.renderer->present(s.redraw || s.screenshotMode);
    s.redraw = false;
    return drawn;
}

bool DesktopLoop::takeScreenshot() {
    State& s = *s_;
    const double clock = o_.atRealTime ? s.world->time().realTime : s.world->time().time;
    if (!s.screenshotMode || clock + 1e-9 < o_.at) return true;
    s.exitCode = Screenshot::capture(s.drawable).writePng(o_.screenshot) ? 0 : 1;
#ifdef __EMSCRIPTEN__
    // The page's hook takes the picture; the file stays in the module's memory.
    if (s.exitCode == 0) web::screenshotSaved(o_.screenshot);
#endif
    return false;
}

void DesktopLoop::pace(std::uint64_t frameStart, bool drawn) {
#ifdef __EMSCRIPTEN__
    // The browser's animation frames pace the loop; a wait here would only block the page.
    (void)frameStart, (void)drawn;
    return;
#else
    const State& s = *s_;
    if (s.screenshotMode) return;
    // Without a swap, vsync holds nothing back: an undrawn frame waits out a 60 Hz frame
    // (unless it is being measured).
    const bool capped = !s.window->vsync() && s.maxFps > 0;
    if (drawn ? !capped : (!capped && o_.frames > 0)) return;
    const double budget = 1.0 / double(capped ? s.maxFps : 60);
    const double spent = double(SDL_GetPerformanceCounter() - frameStart) / s.frequency;
    if (spent + 0.001 < budget) SDL_Delay(Uint32((budget - spent) * 1000.0));
#endif
}

bool DesktopLoop::measure(std::uint64_t frameStart, std::uint64_t workEnd) {
    State& s = *s_;
    if (o_.frames <= 0) return true;
    // The measured frames' processor time runs from the end of the first (the scene load).
    if (++s.loopFrames == 1) s.clock.cpuStart = ProcessClock::cpuSeconds();
    if (s.loopFrames > 1) {
        s.clock.add(double(workEnd - frameStart) / s.frequency,
                    double(SDL_GetPerformanceCounter() - frameStart) / s.frequency);
        if (s.clock.cpuStart >= 0.0) s.clock.cpu = ProcessClock::cpuSeconds() - s.clock.cpuStart;
    }
    return s.clock.frames < o_.frames;
}

void DesktopLoop::reportTiming() {
    const State& s = *s_;
    if (o_.frames <= 0 || s.clock.frames <= 0) return;
    const double interval = s.clock.interval / double(s.clock.frames) * 1000.0;
    const double work = s.clock.work / double(s.clock.frames) * 1000.0;
    const double cpu = s.clock.cpu / double(s.clock.frames) * 1000.0;
    const glm::ivec2 size = s.window->drawableSize();
    const nlohmann::json report = {{"mode", "window"},
                                   {"scene", s.world->sceneName()},
                                   {"frames", s.clock.frames},
                                   {"frames_drawn", s.clock.drawn},
                                   {"size", {size.x, size.y}},
                                   {"vsync", s.window->vsync()},
                                   {"max_fps", s.window->vsync() ? 0 : s.maxFps},
                                   {"mean_frame_ms", interval},
                                   {"mean_work_ms", work},
                                   {"worst_frame_ms", s.clock.worstInterval * 1000.0},
                                   {"worst_frame_after_1s_ms", s.clock.worstSettled * 1000.0},
                                   {"worst_work_ms", s.clock.worstWork * 1000.0},
                                   {"cpu_ms_per_frame", cpu},
                                   {"first_frame_s", s.firstFrame},
                                   {"scene_draw_calls", s.renderer->scene().stats().drawCalls},
                                   {"scene_instances", s.renderer->scene().stats().instances},
                                   {"ui_draw_calls", s.renderer->ui().canvasDrawCalls()},
                                   {"renderer", s.window->glDescription()}};
    (o_.report ? *o_.report : std::cout)
        << report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
    Log::info("mean frame time {:.2f} ms ({:.2f} ms of work, {:.2f} ms of processor time) over {} "
              "frames",
              interval, work, cpu, s.clock.frames);
}

void DesktopLoop::writeFrameLog() {
    const State& s = *s_;
    if (o_.frameLog.empty() || s.phases.empty()) return;
    std::ofstream out(o_.frameLog);
    const auto ms = [&s](std::uint64_t from, std::uint64_t to) {
        return double(to - from) / s.frequency * 1000.0;
    };
    out << "frame,start_ms,events_ms,step_ms,gather_ms,draw_ms,swap_ms,finish_ms,pace_ms,total_ms,"
           "glyphs,drawn\n";
    const std::uint64_t origin = s.phases.front().start;
    for (std::size_t i = 0; i < s.phases.size(); ++i) {
        const FramePhases& p = s.phases[i];
        out << fmt::format(
            "{},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{:.3f},{},{:d}\n", i,
            ms(origin, p.start), ms(p.start, p.events), ms(p.events, p.step), ms(p.step, p.gather),
            ms(p.gather, p.draw), ms(p.draw, p.swap), ms(p.swap, p.finish), ms(p.finish, p.end),
            ms(p.start, p.end), p.glyphs, int(p.drawn));
    }
    if (!out) Log::error("frame log '{}' could not be written", o_.frameLog);
}

void DesktopLoop::tearDown() {
    State& s = *s_;
    // The recorder is reached through the world's input, so it must be closed before the world
    // goes. It is null when nothing is recorded.
    if (SessionRecorder* rec = s.input->recorder()) rec->quit();
    s.settings.saveIfChanged(s.settingsFile);
    // Reset by hand rather than left to State's destructor, which would run after SDL_Quit, too
    // late for the GL objects and the window. From the world's reset on, the audio, input and
    // replay pointers dangle.
    s.shell.reset();
    s.world.reset();
    s.renderer.reset();
    s.window.reset();
    SDL_Quit();
}

} // namespace platform::desktop
