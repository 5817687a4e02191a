// SPDX-License-Identifier: MIT
#include "platform/render/render_system.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace irorov {

// Turns the scene into frames on a video backend. drawWorld decides whether a frame is drawn at
// all and, if so, leaves the painter set once the world is on it, so that more can be drawn on top
// until endFrame saves a due screenshot, presents and drops the painter. A null painter thus marks
// a skipped frame. Window events go to the sink, and a quit reported with them marks the window
// closed and stops the engine.
RenderSystem::RenderSystem(std::unique_ptr<Video> video) : video_(std::move(video)) {}

void RenderSystem::captureAt(double seconds, const std::string& file) {
    captureTime_ = seconds;
    captureFile_ = file;
    captureDone_ = captureFailed_ = false;
}

void RenderSystem::readInput(Engine& engine) {
    if (!sink_) return;
    bool quit = false;
    video_->pollEvents(sink_, quit);
    if (quit) {
        closed_ = true;
        engine.requestQuit();
    }
}

bool RenderSystem::waitWhileHidden(Engine& engine) {
    if (!sink_) return false;
    bool quit = false;
    bool waited = video_->waitWhileHidden(sink_, quit);
    if (quit) {
        closed_ = true;
        engine.requestQuit();
    }
    return waited;
}

void RenderSystem::drawWorld(Engine& engine) {
    // The tolerance lets a clock that rounding left just short, such as 1.9999999999 for 2, count
    // as due. endFrame repeats this test, so the two must stay alike.
    bool captureNow = !captureFile_.empty() && !captureDone_ && engine.time().time + 1e-9 >= captureTime_;
    if (!video_->drawsEveryFrame() && !captureNow && !forceDraw) {
        painter_ = nullptr;
        return;
    }
    painter_ = video_->begin();
    if (!painter_) return;
    painter_->clear(Color::black());
    painter_->fillRect(Screen::view(), background);
    Camera* cam = Camera::main();
    // With no live camera the painter stays set, so the frame still goes out with the background
    // alone.
    if (!cam || !cam->isLive()) return;
    std::vector<Renderer*> list;
    for (Object* o : engine.sceneOrder()) {
        if (!o->activeInTree()) continue;
        for (Renderer* r : o->getAll<Renderer>())
            if (r->enabled() && r->visible) list.push_back(r);
    }
    // A stable sort keeps scene order for equal keys, so overlapping objects do not swap places
    // between frames.
    std::stable_sort(list.begin(), list.end(), [](const Renderer* a, const Renderer* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->object().position().y < b->object().position().y;
    });
    for (Renderer* r : list) r->draw(*painter_, *cam);
}

void RenderSystem::endFrame(Engine& engine) {
    if (!painter_) return;
    bool captureNow = !captureFile_.empty() && !captureDone_ && engine.time().time + 1e-9 >= captureTime_;
    if (captureNow) {
        std::string err;
        // Set before the attempt, so a failed capture is not tried again on later frames.
        captureDone_ = true;
        if (!video_->capture(captureFile_, err)) {
            captureFailed_ = true;
            Log::line("screenshot failed: " + captureFile_ + ": " + err);
        }
    }
    video_->present();
    painter_ = nullptr;
}

}  // namespace irorov
