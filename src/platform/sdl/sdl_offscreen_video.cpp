// SPDX-License-Identifier: MIT
// Headless frames: nothing is opened; SDL's software renderer on a memory surface draws only the
// frames that are captured.
#include <algorithm>
#include <memory>

#include "platform/device/display.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/render/video.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_painter.h"

namespace irorov {
namespace {

class OffscreenVideo : public Video {
  public:
    ~OffscreenVideo() override { painter_.reset(); }

    bool open(const VideoOptions&, std::string&) override {
        Screen::setWindowSize({kWidth, kHeight});
        DisplayMetrics m = Display::referencePhone(0, 0);  // no monitor behind it
        Display::setMetrics(m);
        Screen::setDpi(float(m.densityDpi));
        return true;
    }

    void pollEvents(const EventSink&, bool&) override {}
    bool drawsEveryFrame() const override { return false; }
    bool isHeadless() const override { return true; }

    Painter* begin() override {
        // The frame follows the window's size, so that a test may look at a wide window too.
        Vec2 size = Screen::windowSize();
        int w = std::max(1, int(size.x)), h = std::max(1, int(size.y));
        if (surface_ && (surface_->w != w || surface_->h != h)) {
            painter_.reset();
            renderer_.reset();
            surface_.reset();
        }
        if (!renderer_) {
            fonts_.init();
            surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
            if (!surface_) return nullptr;
            renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
            if (!renderer_) return nullptr;
            painter_ = std::make_unique<SdlPainter>(renderer_.get());
        }
        return painter_.get();
    }

    void present() override {}

    bool capture(const std::string& file, std::string& error) override {
        if (!surface_ || !renderer_) {
            error = "nothing drawn";
            return false;
        }
        SDL_Surface* s = surface_.get();
        SDL_RenderFlush(renderer_.get());
        std::vector<uint32_t> px(size_t(s->w) * s->h);
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            auto row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                         size_t(y) * s->pitch);
            std::copy(row, row + s->w, px.begin() + size_t(y) * s->w);
        }
        SDL_UnlockSurface(s);
        for (auto& p : px) p |= 0xFF000000u;  // the frame is opaque
        return writePng(file, s->w, s->h, px, error);
    }

  private:
    static constexpr float kWidth = 720, kHeight = 1280;
    // Released in reverse order: the painter, the renderer, the surface, then the fonts.
    sdl::Fonts fonts_;
    sdl::Surface surface_;
    sdl::Renderer renderer_;
    std::unique_ptr<SdlPainter> painter_;
};

}  // namespace

std::unique_ptr<Video> Video::createHeadless() {
    return std::make_unique<OffscreenVideo>();
}

}  // namespace irorov
