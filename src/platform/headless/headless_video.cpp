// Headless frames: nothing is opened; a software renderer on a memory surface draws only the
// frames that are captured.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <memory>

#include "platform/device/display.h"
#include "platform/render/camera.h"
#include "platform/render/video.h"
#include "platform/sdl/sdl_painter.h"

namespace irorov {
namespace {

// Gives the program a fixed-size screen without a window and draws into memory on demand. open()
// only sets the screen and display figures; the first begin() creates the surface, the renderer
// and the painter, and later calls return the same painter. capture() needs an earlier begin(),
// and reads the surface back into a PNG.
class HeadlessVideo : public Video {
  public:
    ~HeadlessVideo() override {
        // The painter uses the renderer and the renderer draws into the surface, so they go in
        // that order.
        painter_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        if (ttf_) TTF_Quit();
    }

    bool open(const VideoOptions&, std::string&) override {
        Screen::setWindowSize({kWidth, kHeight});
        DisplayMetrics m = Display::referencePhone(0, 0);  // no monitor behind it
        Display::setMetrics(m);
        // The density comes from the same metrics, so that Screen and Display agree.
        Screen::setDpi(float(m.densityDpi));
        return true;
    }

    void pollEvents(Input&, bool&) override {}
    bool drawsEveryFrame() const override { return false; }
    bool isHeadless() const override { return true; }

    Painter* begin() override {
        if (!renderer_) {
            // Noted only on success, so that the destructor quits just what was started.
            if (TTF_Init() == 0) ttf_ = true;
            surface_ =
                SDL_CreateRGBSurfaceWithFormat(0, int(kWidth), int(kHeight), 32, SDL_PIXELFORMAT_ARGB8888);
            if (!surface_) return nullptr;
            renderer_ = SDL_CreateSoftwareRenderer(surface_);
            if (!renderer_) return nullptr;
            painter_ = std::make_unique<SdlPainter>(renderer_);
        }
        return painter_.get();
    }

    void present() override {}

    bool capture(const std::string& file, std::string& error) override {
        if (!surface_) {
            error = "nothing drawn";
            return false;
        }
        // SDL may still hold queued draw calls; without the flush the pixels could lack the last
        // of them.
        SDL_RenderFlush(renderer_);
        std::vector<uint32_t> px(size_t(surface_->w) * surface_->h);
        SDL_LockSurface(surface_);
        for (int y = 0; y < surface_->h; ++y) {
            // Rows are found by pitch, in bytes, because a surface row may be longer than its
            // pixels; the copy in px is packed, 720 pixels to a row.
            auto row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                         size_t(y) * surface_->pitch);
            std::copy(row, row + surface_->w, px.begin() + size_t(y) * surface_->w);
        }
        SDL_UnlockSurface(surface_);
        // Alpha is the top byte in ARGB8888: 0x00123456 becomes 0xFF123456.
        for (auto& p : px) p |= 0xFF000000u;  // the frame is opaque
        return writePng(file, surface_->w, surface_->h, px, error);
    }

  private:
    static constexpr float kWidth = 720, kHeight = 1280;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlPainter> painter_;
    bool ttf_ = false;
};

}  // namespace

// Creates no SDL objects yet; that waits for the first begin().
std::unique_ptr<Video> Video::createHeadless() {
    return std::make_unique<HeadlessVideo>();
}

}  // namespace irorov
