// epoxy must come before any SDL or GL header.
#include <epoxy/gl.h>

#include "platform/desktop/DesktopLoop.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/desktop/DesktopSettings.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/FontLocator.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/MixerAudioBackend.h"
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
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace platform::desktop {
namespace {

bool matches(const std::vector<SDL_Scancode>& keys, SDL_Scancode s) {
    return std::find(keys.begin(), keys.end(), s) != keys.end();
}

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
    long frames = 0;

    void add(double frameWork, double frameInterval) {
        work += frameWork;
        interval += frameInterval;
        worstWork = std::max(worstWork, frameWork);
        worstInterval = std::max(worstInterval, frameInterval);
        ++frames;
    }
};

} // namespace

std::optional<int> DesktopLoop::run(const Options& o, const Hooks& hooks) {
    const bool screenshotMode = !o.screenshot.empty();
    // A screenshot needs no screen: without a display, draw off screen (EGL, no X server).
    if (screenshotMode && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");

    const std::filesystem::path configDir = XdgDirs::config(o.app);
    const std::filesystem::path stateDir = XdgDirs::state(o.app);
    const std::filesystem::path settingsFile = configDir / "settings.json";
    DesktopSettings settings = DesktopSettings::load(settingsFile);

    DesktopWindow::Config wc;
    wc.title = o.title;
    wc.width = settings.windowWidth;
    wc.height = settings.windowHeight;
    if (const auto size = parseSize(o.size)) {
        wc.width = size->x;
        wc.height = size->y;
    } else if (!o.size.empty()) {
        Log::error("--size '{}' is not WxH; the saved size is used", o.size);
    }
    wc.fullscreen = (settings.fullscreen || o.fullscreen) && !screenshotMode;
    wc.vsync = settings.vsync && !o.noVsync && !screenshotMode;
    std::optional<SessionScript> script;
    if (!o.session.empty()) {
        script = SessionScript::load(o.session);
        if (!script) return 1;
        // The window takes the recorded screen size, so touches land where they did.
        for (const SessionLine& line : script->lines())
            if (line.kind == SessionKind::Screen && line.t <= 0.0) {
                wc.width = line.width;
                wc.height = line.height;
            }
    }

    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        Log::warn("SDL does not start: {}", SDL_GetError());
        return std::nullopt;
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
    const bool explicitDriver = screenshotMode || std::getenv("SDL_VIDEODRIVER");
    if (!explicitDriver && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy") {
            Log::info("no display (SDL offers only its '{}' video driver)", driver);
            SDL_Quit();
            return std::nullopt;
        }
    }
    auto window = DesktopWindow::open(wc);
    if (!window) {
        SDL_Quit();
        if (screenshotMode) {
            Log::error("screenshot: no window, so no picture (SDL_VIDEODRIVER=offscreen needs "
                       "no display)");
            return 1;
        }
        return std::nullopt;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::warn("gamepads are not available: {}", SDL_GetError());
    SdlInputSource::loadMappings(configDir / "gamecontrollerdb.txt");

    int exitCode = 0;
    {
        // Torn down in reverse: the world, then the GL objects (the window outlives both).
        Log::setFile(stateDir / (o.app + ".log"));
        Log::info("settings: {}", settingsFile.string());
        Log::info("log: {}", (stateDir / (o.app + ".log")).string());
        Log::info("game store: {}", o.dataDir);
        Log::info("window: video driver '{}', {}", SDL_GetCurrentVideoDriver(),
                  window->glDescription());

        GlRenderer renderer(FontLocator::defaultFont());
        renderer.ui().setFocusSprite(o.focusSprite);
        World world;
        world.service<UiSystem>().setTextMeasurer(renderer.makeTextMeasurer());

        MixerAudioBackend* audio = nullptr; // owned by the world's audio system
        if (auto backend = MixerAudioBackend::open()) {
            audio = backend.get();
            world.service<AudioSystem>().setBackend(std::move(backend));
        }
        bool focused = true;
        auto applyMute = [&] {
            if (audio) audio->setMuted(settings.mute || !focused);
        };
        applyMute();

        std::unique_ptr<DesktopShell> shell = hooks.shell ? hooks.shell(world) : nullptr;
        if (!shell) shell = std::make_unique<DesktopShell>();

        auto ownedInput = std::make_unique<SdlInputSource>();
        SdlInputSource& input = *ownedInput;
        input.setJoystickKeys(settings.joystickKeys());
        if (!o.record.empty()) input.setRecorder(SessionRecorder::create(o.record));
        ScriptedInputSource* replay = nullptr;
        if (script) {
            auto s = std::make_unique<ScriptedInputSource>(
                std::move(*script), [&shell](const SessionLine& l) { shell->sessionLine(l); });
            replay = s.get();
            input.setInner(std::move(s));
            Log::info("session: replaying {}", o.session);
        }
        world.service<Input>().setSource(std::move(ownedInput));

        const auto fullscreenKeys = DesktopSettings::scancodes(settings.keys.fullscreen);
        const auto muteKeys = DesktopSettings::scancodes(settings.keys.mute);
        const int maxFps = o.maxFps >= 0 ? o.maxFps : settings.maxFps;

        if (hooks.start) hooks.start(world);

        const double frequency = double(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        FrameClock clock;
        bool running = true;
        bool sessionDone = false;
        long loopFrames = 0; // the first performs the start hook's scene load
        while (running) {
            const Uint64 frameStart = SDL_GetPerformanceCounter();
            const double realDelta = std::clamp(double(frameStart - last) / frequency, 0.0, 0.25);
            last = frameStart;

            const glm::ivec2 drawable = window->drawableSize();
            const glm::vec2 screen(drawable);
            const glm::vec2 pixelScale = window->pixelScale();
            input.setViewport(window->windowSize(), drawable);
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) {
                    running = false;
                    continue;
                }
                if (e.type == SDL_WINDOWEVENT) {
                    const auto ev = e.window.event;
                    if (ev == SDL_WINDOWEVENT_FOCUS_LOST || ev == SDL_WINDOWEVENT_FOCUS_GAINED) {
                        focused = ev == SDL_WINDOWEVENT_FOCUS_GAINED;
                        applyMute();
                        if (!focused) input.releaseAll();
                        shell->focusChanged(focused);
                    } else if (ev == SDL_WINDOWEVENT_SIZE_CHANGED && !window->fullscreen()) {
                        settings.windowWidth = e.window.data1;
                        settings.windowHeight = e.window.data2;
                    }
                    continue;
                }
                if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                    const SDL_Scancode s = e.key.keysym.scancode;
                    const bool altEnter =
                        (s == SDL_SCANCODE_RETURN || s == SDL_SCANCODE_KP_ENTER) &&
                        (e.key.keysym.mod & KMOD_ALT);
                    if (altEnter || matches(fullscreenKeys, s)) {
                        window->toggleFullscreen();
                        settings.fullscreen = window->fullscreen();
                        settings.saveIfChanged(settingsFile);
                        continue;
                    }
                    if (matches(muteKeys, s)) {
                        settings.mute = !settings.mute;
                        applyMute();
                        settings.saveIfChanged(settingsFile);
                        Log::info("sound {}", settings.mute ? "muted" : "on");
                        continue;
                    }
                    if (s == SDL_SCANCODE_ESCAPE && shell->back()) continue;
                }
                // The shell's screen sits over the game and takes the pointer while it is up.
                if (shell->blocksPointer()) {
                    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID) {
                        shell->pointerDown({float(e.button.x) * pixelScale.x,
                                            screen.y - float(e.button.y) * pixelScale.y},
                                           screen);
                        continue;
                    }
                    if (e.type == SDL_FINGERDOWN) {
                        shell->pointerDown(
                            {e.tfinger.x * screen.x, (1.0f - e.tfinger.y) * screen.y}, screen);
                        continue;
                    }
                    if (e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERMOTION) continue;
                }
                input.handle(e);
            }

            world.service<RenderSettings>().setScreenSize(drawable.x, drawable.y);
            // Screenshots and measured runs step a fixed 1/60 s, so the picture at a game time
            // and the battle played in N frames are always alike, however fast the drawing.
            const float step = screenshotMode || o.frames > 0 ? 1.0f / 60.0f : float(realDelta);
            world.step(step);
            shell->update(step);
            if (shell->quitRequested()) running = false;
            if (replay && !sessionDone && replay->finished()) {
                sessionDone = true;
                Log::info("session: every line has run; the window stays open");
            }
            if (replay && replay->quitRequested()) running = false;

            renderer.render(world, drawable);
            UiRenderer& painter = renderer.ui();
            painter.begin(drawable);
            if (input.focusVisible())
                if (const auto r = input.focusHighlight()) painter.focusMark(world, *r);
            shell->draw(painter, screen, world.time().realTime);
            painter.end();

            const double shotClock = o.atRealTime ? world.time().realTime : world.time().time;
            if (screenshotMode && shotClock + 1e-9 >= o.at) {
                exitCode = Screenshot::capture(drawable).writePng(o.screenshot) ? 0 : 1;
                running = false;
            }
            window->swap();
            // Measuring: wait for the drawing itself, which a driver may still be doing.
            if (o.frames > 0) glFinish();

            const Uint64 frameEnd = SDL_GetPerformanceCounter();
            if (!window->vsync() && maxFps > 0 && !screenshotMode) {
                const double budget = 1.0 / double(maxFps);
                const double spent = double(frameEnd - frameStart) / frequency;
                if (spent + 0.001 < budget) SDL_Delay(Uint32((budget - spent) * 1000.0));
            }
            if (o.frames > 0) {
                if (++loopFrames > 1)
                    clock.add(double(frameEnd - frameStart) / frequency,
                              double(SDL_GetPerformanceCounter() - frameStart) / frequency);
                if (clock.frames >= o.frames) running = false;
            }
        }

        if (o.frames > 0 && clock.frames > 0) {
            const double interval = clock.interval / double(clock.frames) * 1000.0;
            const double work = clock.work / double(clock.frames) * 1000.0;
            const glm::ivec2 size = window->drawableSize();
            const nlohmann::json report = {{"mode", "window"},
                                           {"scene", world.sceneName()},
                                           {"frames", clock.frames},
                                           {"size", {size.x, size.y}},
                                           {"vsync", window->vsync()},
                                           {"max_fps", window->vsync() ? 0 : maxFps},
                                           {"mean_frame_ms", interval},
                                           {"mean_work_ms", work},
                                           {"worst_frame_ms", clock.worstInterval * 1000.0},
                                           {"worst_work_ms", clock.worstWork * 1000.0},
                                           {"scene_draw_calls", renderer.scene().stats().drawCalls},
                                           {"scene_instances", renderer.scene().stats().instances},
                                           {"ui_draw_calls", renderer.ui().canvasDrawCalls()},
                                           {"renderer", window->glDescription()}};
            std::cout << report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                      << std::endl;
            Log::info("mean frame time {:.2f} ms ({:.2f} ms of work) over {} frames", interval,
                      work, clock.frames);
        }
        if (SessionRecorder* rec = input.recorder()) rec->quit();
        settings.saveIfChanged(settingsFile);
        shell.reset();
    }
    window.reset();
    SDL_Quit();
    return exitCode;
}

} // namespace platform::desktop
