// SPDX-License-Identifier: MIT
#pragma once
// The phone's UI thread, its activity and its toasts. The UI thread is a second thread of the
// process; work reaches it only through Activity::runOnUiThread. A toast is a short message
// drawn over the game near the bottom for a while; the main thread draws it.
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace irorov {

class Engine;

class Context {
  public:
    const std::string& packageName() const { return package_; }

  private:
    friend class Activity;
    std::string package_ = "com.irorov.carrom";
};

class Activity {
  public:
    // The one activity of the process.
    static Activity* current();
    // Runs `task` on the UI thread, after the tasks posted before it.
    void runOnUiThread(std::function<void()> task);
    Context* getApplicationContext() { return &context_; }
    // Blocks until every task posted so far has run (tests, shutdown).
    void waitForUiThread();
    std::thread::id uiThreadId() const;
    bool onUiThread() const;
    ~Activity();

  private:
    Activity() = default;
    struct Worker;
    Worker* worker();
    Worker* worker_ = nullptr;
    Context context_;
};

class Toast {
  public:
    static constexpr int LENGTH_SHORT = 0;  // 2 s
    static constexpr int LENGTH_LONG = 1;   // 3.5 s
    static Toast makeText(Context* context, const std::string& text, int duration);
    // Hands the toast to the screen; callable from any thread.
    void show() const;
    const std::string& text() const { return text_; }

    // The main thread's side: toasts shown since the last call, and drawing.
    static std::vector<std::string> takeShown();
    // Forgets toasts not yet drawn (tests start from an empty screen).
    static void clearForTests();
    static double seconds(int duration) { return duration == LENGTH_LONG ? 3.5 : 2.0; }

  private:
    std::string text_;
    int duration_ = LENGTH_SHORT;
};

// Draws the current toast over everything else, for its length of unscaled time.
void installToasts(Engine& engine);

}  // namespace irorov
