#pragma once
// Stepwise routines as C++20 coroutines. A routine runs at once until its first wait; the engine
// resumes it when the wait is over. Waits are in game time.
#include <coroutine>
#include <exception>
#include <utility>

namespace irorov {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

class Routine {
  public:
    struct promise_type {
        WaitKind kind = WaitKind::None;
        double seconds = 0;
        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;
    };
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

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().kind = kind;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

// co_await waitSeconds(2) inside a Routine.
inline WaitAwaiter waitSeconds(double s) {
    return {WaitKind::Seconds, s};
}
inline WaitAwaiter nextFrame() {
    return {WaitKind::NextFrame, 0};
}
inline WaitAwaiter endOfFrame() {
    return {WaitKind::EndOfFrame, 0};
}

}  // namespace irorov
