// SPDX-License-Identifier: MIT
#include "platform/device/toast.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/core/engine.h"
#include "platform/core/worker.h"
#include "platform/render/camera.h"
#include "platform/render/painter.h"
#include "platform/render/render_system.h"

namespace irorov {

// Provides a task thread that stands for the phone's UI thread, and a toast queue that the main
// thread draws from. Tasks run one at a time in posting order, with the worker's mutex guarding
// the queue and its flags. Toasts have a separate mutex: show() may add from any thread, and
// ToastLayer takes the next one when the current one has run out. Each shown text also goes into a
// record that takeShown() empties independently of drawing.
struct Activity::Worker {
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<std::function<void()>> tasks;
    bool running = false;  // a task is being run
    bool stop = false;
    // Declared last because members are built in order: the thread enters loop() at once and needs
    // the mutex, conditions, queue and flags ready.
    std::thread thread;

    Worker() : thread([this] { loop(); }) {}
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Set under the mutex so that the thread cannot miss it between testing its condition
            // and going to sleep.
            stop = true;
        }
        wake.notify_all();
        thread.join();
    }
    void loop() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            // Stopping does not discard work: with tasks still queued the loop goes on and returns
            // only once the queue is empty.
            wake.wait(lock, [this] { return stop || !tasks.empty(); });
            if (tasks.empty()) return;  // stopping, nothing left
            auto task = std::move(tasks.front());
            tasks.pop_front();
            // Set before unlocking, so a waiter that finds the queue empty still knows the last
            // task is in progress.
            running = true;
            // The task runs unlocked, so it can post further tasks without deadlock.
            lock.unlock();
            try {
                task();
            } catch (...) {
                // A failing task must not take the thread down with it.
            }
            lock.lock();
            running = false;
            if (tasks.empty()) idle.notify_all();
        }
    }
};

Activity* Activity::current() {
    static Activity a;
    return &a;
}

Activity::~Activity() {
    delete worker_;
}

Activity::Worker* Activity::worker() {
    // Made on the main thread by the first hand-over.
    if (!worker_) worker_ = new Worker();
    return worker_;
}

void Activity::runOnUiThread(std::function<void()> task) {
    // Without threads (a page that is not cross-origin isolated) the main thread stands in.
    if (!irorov::Worker::threads()) {
        try {
            task();
        } catch (...) {
        }
        return;
    }
    Worker* w = worker();
    {
        std::lock_guard<std::mutex> lock(w->mutex);
        w->tasks.push_back(std::move(task));
    }
    w->wake.notify_one();
}

void Activity::waitForUiThread() {
    if (!worker_) return;
    std::unique_lock<std::mutex> lock(worker_->mutex);
    // Call this from outside the UI thread: during a task `running` stays true until that task
    // returns.
    worker_->idle.wait(lock, [this] { return worker_->tasks.empty() && !worker_->running; });
}

std::thread::id Activity::uiThreadId() const {
    return worker_ ? worker_->thread.get_id() : std::thread::id{};
}

bool Activity::onUiThread() const {
    return worker_ && std::this_thread::get_id() == worker_->thread.get_id();
}

namespace {

struct Pending {
    std::string text;
    double seconds;
};

struct ToastQueue {
    std::mutex mutex;
    std::deque<Pending> pending;
    std::vector<std::string> record;
};
ToastQueue& queue() {
    static ToastQueue q;
    return q;
}

// Shows one toast at a time, each for its length, over everything else.
class ToastLayer : public EngineSystem {
  public:
    void drawImmediate(Engine& engine) override {
        double now = engine.time().unscaledTime;
        // Expiry is tested before the queue, so the next toast can start in the same frame the
        // last one ends.
        if (showing_ && now - since_ >= current_.seconds) showing_ = false;
        if (!showing_) {
            std::lock_guard<std::mutex> lock(queue().mutex);
            if (!queue().pending.empty()) {
                // Copied out under the lock, so the drawing below needs none.
                current_ = queue().pending.front();
                queue().pending.pop_front();
                showing_ = true;
                since_ = now;
            }
        }
        RenderSystem* rs = engine.system<RenderSystem>();
        Painter* p = rs ? rs->painter() : nullptr;
        if (!showing_ || !p) return;
        float k = Screen::referenceScale();
        float size = 28 * k;
        Vec2 t = p->measureText(current_.text, size);
        float padX = 28 * k, padY = 16 * k;
        Vec2 centre = Screen::referenceToWindow({360, 1060});
        Rect box{centre.x - t.x * 0.5f - padX, centre.y - t.y * 0.5f - padY, t.x + 2 * padX, t.y + 2 * padY};
        // Fades in and out over a fifth of a second.
        double age = now - since_, left = current_.seconds - age;
        // The smallest term wins: in a 2 s toast, age 0.05 gives 0.25, age 1 gives 1, and 0.1 s
        // before the end gives 0.5.
        float a = float(std::min({1.0, age / 0.2, left / 0.2}));
        p->fillRect(box, {0.16f, 0.16f, 0.16f, 0.9f * a});
        p->text(current_.text, {box.x + padX, box.y + padY}, size, {1, 1, 1, a});
    }

  private:
    Pending current_;
    bool showing_ = false;
    double since_ = 0;
};

}  // namespace

Toast Toast::makeText(Context*, const std::string& text, int duration) {
    Toast t;
    t.text_ = text;
    t.duration_ = duration;
    return t;
}

void Toast::show() const {
    std::lock_guard<std::mutex> lock(queue().mutex);
    // A duration other than LENGTH_LONG counts as short, 2 seconds.
    queue().pending.push_back({text_, seconds(duration_)});
    queue().record.push_back(text_);
}

std::vector<std::string> Toast::takeShown() {
    std::lock_guard<std::mutex> lock(queue().mutex);
    std::vector<std::string> out;
    // Swapping empties the record in the same step, so each text is handed out once; toasts still
    // waiting to be drawn are unaffected.
    out.swap(queue().record);
    return out;
}

void Toast::clearForTests() {
    std::lock_guard<std::mutex> lock(queue().mutex);
    // A toast already taken by the layer is not in this queue and plays to its end.
    queue().pending.clear();
    queue().record.clear();
}

void installToasts(Engine& engine) {
    engine.addSystem(std::make_unique<ToastLayer>());
}

}  // namespace irorov
