// SPDX-License-Identifier: MIT
#pragma once
// Draws the board world each drawn frame and hands the painter to the UI; takes screenshots.
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/video.h"

namespace irorov {

class RenderSystem : public EngineSystem {
  public:
    explicit RenderSystem(std::unique_ptr<Video> video);
    Video& video() { return *video_; }
    // The painter of the frame being drawn, or null when this frame is not drawn.
    Painter* painter() const { return painter_; }
    Color background{0.10f, 0.07f, 0.05f, 1};
    // Saves the frame at game time `seconds` (the first frame at or after it) as a PNG.
    void captureAt(double seconds, const std::string& file);
    bool captureDone() const { return captureDone_; }
    bool captureFailed() const { return captureFailed_; }
    // Draw every frame even headless (tests that look at what is drawn).
    bool forceDraw = false;
    bool windowClosed() const { return closed_; }

    // Where the window's events go (the input system's queue).
    void setEventSink(EventSink sink) { sink_ = std::move(sink); }
    // Blocks while the window is minimised or hidden (see Video); returns whether it waited.
    bool waitWhileHidden(Engine& engine);

    void readInput(Engine& engine) override;
    void drawWorld(Engine& engine) override;
    void endFrame(Engine& engine) override;

  private:
    std::unique_ptr<Video> video_;
    EventSink sink_;
    Painter* painter_ = nullptr;
    double captureTime_ = -1;
    std::string captureFile_;
    bool captureDone_ = false, captureFailed_ = false, closed_ = false;
};

}  // namespace irorov
