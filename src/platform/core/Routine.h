#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

using RoutineId = std::uint32_t;

// What a suspended routine waits for; read by the world's routine runner.
struct RoutineWait {
    enum class Kind { None, GameSeconds, RealSeconds, Frame, Until, Child };
    Kind kind = Kind::None;
    double until = 0.0;              // clock time at which the wait ends
    std::uint64_t frame = 0;         // frame after which a one-frame wait ends
    std::function<bool()> condition; // for Until
};

// A timed routine: a C++20 coroutine owned by a component and resumed by the world between the
// frame step and the scheduled calls. Start it with Component::startRoutine; it runs at once up
// to its first wait. Inside, co_await waitSeconds / waitRealSeconds / nextFrame / waitUntil, or
// another Routine to run it to its end first.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> parent; // the routine awaiting this one
        std::coroutine_handle<promise_type> child;  // the routine this one awaits

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        // Frames come from a size-class free list, so starting routines in a battle does not
        // reach the heap once the lists are warm.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    // Parks frames until `count` wait in every pooled size class up to `maxFrameBytes`, so
    // that a battle's peak of running routines does not reach the heap.
    static void reserveFrames(std::size_t count, std::size_t maxFrameBytes = 512);
    // Frames parked in the lists, for tests and benchmarks.
    static std::size_t parkedFrames();
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as a child: the parent resumes once the child has finished.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaitables. Game seconds follow the time scale; real seconds do not.
struct WaitAwaiter {
    RoutineWait::Kind kind;
    double seconds = 0.0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() noexcept {}
};

WaitAwaiter waitSeconds(double gameSeconds);
WaitAwaiter waitRealSeconds(double realSeconds);
WaitAwaiter nextFrame();
WaitAwaiter waitUntil(std::function<bool()> condition);

} // namespace platform
