// SPDX-License-Identifier: MIT
#include "platform/core/worker.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/clock.h"

namespace irorov {

// Runs a job slice by slice, either on a thread that loops until the slice reports the end or a
// stop is requested, or from a list that runSlices works through on the main thread. The
// constructor picks the way once per worker. The list holds weak references, so dropping a worker
// is enough to retire its entry, and a stop takes effect only between two slices.
struct Worker::State {
    Slice slice;
    std::atomic<bool> stopRequested{false};
    bool done = false;  // between frames only
    std::thread thread;
};

namespace {
bool gThreads = true;
// The work waiting for frames, oldest first (main thread only).
std::vector<std::weak_ptr<Worker::State>>& waiting() {
    static std::vector<std::weak_ptr<Worker::State>> list;
    return list;
}
}  // namespace

Worker::Worker(Slice slice) : state_(std::make_shared<State>()) {
    state_->slice = std::move(slice);
    if (gThreads) {
        State* s = state_.get();
        s->thread = std::thread([s] {
            while (!s->stopRequested.load() && !s->slice()) {
            }
        });
    } else {
        waiting().push_back(state_);
    }
}

// The thread's raw pointer stays valid across a move, because only the owning pointer changes
// hands and the State stays where it is.
Worker::Worker(Worker&& other) noexcept : state_(std::move(other.state_)) {}

Worker& Worker::operator=(Worker&& other) noexcept {
    if (this != &other) {
        stop();
        state_ = std::move(other.state_);
    }
    return *this;
}

Worker::~Worker() {
    stop();
}

void Worker::stop() {
    if (!state_) return;
    state_->stopRequested = true;
    // The thread must have ended before the state it points to is released; a slice in progress is
    // waited for.
    if (state_->thread.joinable()) state_->thread.join();
    state_.reset();  // between frames: its weak entry expires
}

void Worker::join() {
    if (!state_) return;
    if (state_->thread.joinable()) {
        state_->thread.join();
        return;
    }
    while (!state_->done && !state_->stopRequested) state_->done = state_->slice();
}

void Worker::setThreads(bool available) {
    gThreads = available;
}

bool Worker::threads() {
    return gThreads;
}

void Worker::runSlices(double seconds) {
    auto& list = waiting();
    double until = wallSeconds() + seconds;
    bool ran = true;
    // The clock is read before each slice and never interrupts one: with 0.004 s and slices of 3
    // ms, slices start at 0 and 3 ms and the call returns after about 6 ms. A pass that runs
    // nothing ends the loop early.
    while (ran && wallSeconds() < until) {
        ran = false;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const std::weak_ptr<State>& w) {
                                      auto s = w.lock();
                                      return !s || s->done || s->stopRequested;
                                  }),
                   list.end());
        // A slice of each in turn; the list may grow while a slice runs.
        for (size_t i = 0; i < list.size() && wallSeconds() < until; ++i)
            if (auto s = list[i].lock(); s && !s->done && !s->stopRequested) {
                s->done = s->slice();
                ran = true;
            }
    }
}

}  // namespace irorov
