// SPDX-License-Identifier: MIT
#pragma once
// Where frames go: a real window (SDL) or nothing at all (headless, drawing only the frames
// that are captured). Both draw through a Painter.
#include <memory>
#include <string>

#include "platform/core/input_event.h"
#include "platform/render/painter.h"

namespace irorov {

struct VideoOptions {
    std::string title = "3V Irorov";
    std::string appId;                         // the launcher's name; the desktop groups windows by it
    std::string icon = "Icon/irorov_128.png";  // packaged picture
    // Window size in screen points when the display's usable area is unknown (the window
    // fits itself to that area); headless draws at 720 x 1280.
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
};

class Video {
  public:
    virtual ~Video() = default;
    virtual bool open(const VideoOptions& options, std::string& error) = 0;
    // Hands the window's pending events to the sink; sets `quit` when the window is closed.
    virtual void pollEvents(const EventSink& sink, bool& quit) = 0;
    // While the window is minimised or hidden: blocks on its events (handing them to the sink)
    // until it shows again or is closed. Returns whether it waited.
    virtual bool waitWhileHidden(const EventSink& /*sink*/, bool& /*quit*/) { return false; }
    virtual bool hidden() const { return false; }
    // Whether frames are drawn without being asked (a window) or only on request (headless).
    virtual bool drawsEveryFrame() const = 0;
    // Starts drawing a frame; the painter lives until present().
    virtual Painter* begin() = 0;
    virtual void present() = 0;
    // Saves the frame being drawn (call between begin and present) as a PNG.
    virtual bool capture(const std::string& file, std::string& error) = 0;
    virtual void toggleFullscreen() {}
    virtual bool isHeadless() const = 0;

    static std::unique_ptr<Video> createWindow();
    static std::unique_ptr<Video> createHeadless();
};

}  // namespace irorov
