// SPDX-License-Identifier: MIT
#pragma once
// Work done beside the frames, one bounded slice at a time: on a thread of its own where the
// platform has threads, else between frames on the main thread. The same slices run in the same
// order either way, so what the work finds does not depend on where it ran.
#include <functional>
#include <memory>

namespace irorov {

class Worker {
  public:
    // Does one slice of the work; true once all of it is done.
    using Slice = std::function<bool()>;

    Worker() = default;
    explicit Worker(Slice slice);
    Worker(Worker&& other) noexcept;
    // Stops the work held before (between two slices) and takes the other's.
    Worker& operator=(Worker&& other) noexcept;
    ~Worker();

    // Returns once all the work is done, doing what is left here when it runs between frames.
    void join();

    // Whether workers get threads; picked at start-up with the other backends (default: yes).
    static void setThreads(bool available);
    static bool threads();
    // Runs slices of the waiting work, in turn, for about `seconds`; the frame loop calls it
    // each frame when there are no threads.
    static void runSlices(double seconds);

    struct State;

  private:
    void stop();
    std::shared_ptr<State> state_;
};

}  // namespace irorov
