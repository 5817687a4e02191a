// SPDX-License-Identifier: MIT
#pragma once
// Stepwise routines as C++20 coroutines. A routine runs at once until its first wait; the engine
// resumes it when the wait is over. Waits are in game time. A routine may `co_await` another one:
// the inner routine runs in place and the outer one goes on in the same frame the inner one ends.
#include <coroutine>
#include <exception>
#include <utility>

namespace irorov {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        // An inner routine hands control back to the one awaiting it.
        std::coroutine_handle<> await_suspend(Handle self) noexcept {
            Handle outer = self.promise().outer;
            if (!outer) return std::noop_coroutine();
            outer.promise().inner = {};
            return outer;
        }
        void await_resume() const noexcept {}
    };
    struct promise_type {
        WaitKind kind = WaitKind::None;
        double seconds = 0;
        Handle outer{};  // the routine awaiting this one
        Handle inner{};  // the routine this one awaits
        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        std::exception_ptr error;
    };
    // The innermost routine that `h` is waiting on (h itself when it awaits none): the one whose
    // wait counts and which is resumed.
    static Handle innermost(Handle h) {
        while (h && h.promise().inner) h = h.promise().inner;
        return h;
    }

    struct InnerAwaiter {
        Handle inner;
        bool await_ready() const noexcept { return !inner || inner.done(); }
        std::coroutine_handle<> await_suspend(Handle outer) noexcept {
            inner.promise().outer = outer;
            outer.promise().inner = inner;
            return inner;
        }
        void await_resume() const {
            if (inner && inner.promise().error) std::rethrow_exception(inner.promise().error);
        }
    };
    // co_await other() inside a Routine: runs `other` to its end, with its waits.
    InnerAwaiter operator co_await() && noexcept { return {handle_}; }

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
