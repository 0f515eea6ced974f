// What a picture arriving mid-game costs the frame that takes it: the native ad's 1000 x 524
// picture uploaded at once (rows turned, alpha scanned, mipmaps built and sent in one call),
// against the sliced upload the window uses, where the dearest frame is the largest slice.
// Counters: worst_frame_ms (the one frame's work, or the dearest pump's), frames (pumps until
// the picture is in), and the same in the thread's CPU time. Needs a GL context: SDL's
// offscreen driver (llvmpipe through EGL) gives one without a display.
#include <epoxy/gl.h>

#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/GlTextureCache.h"
#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace {

using platform::desktop::GlTextureCache;

constexpr int kWidth = 1000, kHeight = 524;
constexpr int kSliceTexels = 1 << 18; // the window's budget

platform::desktop::DesktopWindow* context() {
    static std::unique_ptr<platform::desktop::DesktopWindow> window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_Init(SDL_INIT_EVENTS);
        platform::desktop::DesktopWindow::Config c;
        c.width = c.height = 64;
        c.hidden = true;
        c.vsync = false;
        return platform::desktop::DesktopWindow::open(c);
    }();
    return window.get();
}

std::shared_ptr<platform::Texture> picture() {
    std::vector<std::uint8_t> rgba(std::size_t(kWidth) * kHeight * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = std::uint8_t(i * 31 + i / 4000);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return platform::Texture::fromPixels(kWidth, kHeight, std::move(rgba));
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// One frame's share of the upload, finished by the driver.
template <class F>
void timed(F&& f, double& wallMs, double& cpuMs) {
    const double cpu0 = threadCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    f();
    glFinish();
    wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    cpuMs = threadCpuMs() - cpu0;
}

void BM_PictureUpload(benchmark::State& state) {
    if (!context()) {
        state.SkipWithError("no GL context on the offscreen driver");
        return;
    }
    const bool sliced = state.range(0) != 0;
    const platform::Resources resources;
    double worstMs = 0.0, worstCpuMs = 0.0, frames = 0.0, totalMs = 0.0;
    for (auto _ : state) {
        const auto texture = picture();
        GlTextureCache cache;
        if (sliced) cache.setSliceBudget(kSliceTexels);
        double wall = 0.0, cpu = 0.0, sum = 0.0;
        int n = 0;
        timed([&] { cache.get(texture, resources, true); }, wall, cpu);
        worstMs = std::max(worstMs, wall);
        worstCpuMs = std::max(worstCpuMs, cpu);
        sum += wall;
        ++n;
        while (cache.pendingUploads() > 0) {
            timed([&] { cache.pump(); }, wall, cpu);
            worstMs = std::max(worstMs, wall);
            worstCpuMs = std::max(worstCpuMs, cpu);
            sum += wall;
            ++n;
        }
        state.SetIterationTime(sum / 1e3);
        frames += n;
        totalMs += sum;
    }
    const double iterations = double(state.iterations());
    state.counters["worst_frame_ms"] = worstMs;
    state.counters["worst_frame_cpu_ms"] = worstCpuMs;
    state.counters["frames"] = frames / iterations;
    state.counters["total_ms"] = totalMs / iterations;
}
BENCHMARK(BM_PictureUpload)
    ->ArgName("sliced")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
