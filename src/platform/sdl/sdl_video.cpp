// SPDX-License-Identifier: MIT
// The desktop window: portrait, resizable, letterboxed, HiDPI, vsync, fullscreen on F11.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/device/display.h"
#include "platform/input/controls.h"
#include "platform/render/assets.h"
#include "platform/render/camera.h"
#include "platform/render/video.h"
#include "platform/sdl/sdl_handles.h"
#include "platform/sdl/sdl_painter.h"
#include "platform/sdl/sdl_recorded_frame.h"

namespace irorov {
namespace {

// How long a still frame waits for input before the next frame looks again: under the longest
// frame the game takes (1/20 s), so that waiting never slows its clock.
constexpr Uint32 kStillWaitMs = 40;
#ifdef __EMSCRIPTEN__
// A constant rather than an #ifdef inside present(), so that the waiting branch is compiled in
// both kinds of build.
constexpr bool kInPage = true;
#else
constexpr bool kInPage = false;
#endif

// Runs the game in an SDL window. open() builds everything in order of dependence, and the other
// calls rely on it having succeeded. In each frame begin() hands out an empty recording, the
// caller draws into it, and present() either replays it onto the renderer and shows it or, if
// nothing changed, skips it. Events come in through pollEvents() or waitWhileHidden(), both ending
// in handle(), which turns them into input and sets the hidden_ and stale_ flags that steer the
// frames.
class WindowVideo : public Video {
  public:
    // The controllers are closed here, while their subsystem is still up, because the members are
    // released only after this body. The recordings hold a pointer to the painter, so they go
    // before it.
    ~WindowVideo() override {
        for (SDL_GameController* c : pads_) SDL_GameControllerClose(c);
        drawing_.reset();
        shown_.reset();
        painter_.reset();
    }

    bool open(const VideoOptions& o, std::string& error) override {
        // X11's window class and Wayland's app id tie the window to its launcher and icon.
        setenv("SDL_VIDEO_X11_WMCLASS", o.appId.c_str(), 0);
        // Both variables must be set before the video subsystem starts, which is when SDL reads
        // them. The last argument, 0, keeps a value already present in the environment.
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", o.appId.c_str(), 0);
        if (!video_.init(SDL_INIT_VIDEO)) {
            error = SDL_GetError();
            return false;
        }
        // Game controllers are optional: without the subsystem the keys and the mouse still play.
        if (!pads_on_.init(SDL_INIT_GAMECONTROLLER))
            logOnce("pads", "no game controllers: " + std::string(SDL_GetError()));
        // The result is not checked: without SDL_ttf no font opens, and the painter then skips
        // text rather than stopping the game.
        fonts_.init();
        IMG_Init(IMG_INIT_PNG);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // A tall 9:16 window as large as the display's usable area allows, with room left for
        // the title bar and the panels.
        int w = o.width, h = o.height;
        // Height leads and width follows, in whole numbers: a usable 1920 x 1040 gives h = 936 and
        // w = 526. On a narrow 500 x 1000 the width would be 506, over the 450 allowed, so width
        // leads instead and gives 450 x 800. If SDL cannot tell the bounds, the size from the
        // options stays.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            h = usable.h * 9 / 10;
            w = h * 9 / 16;
            if (w > usable.w * 9 / 10) {
                w = usable.w * 9 / 10;
                h = w * 16 / 9;
            }
        }
        window_.reset(
            SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags));
        if (!window_) {
            error = SDL_GetError();
            return false;
        }
        // The smallest size keeps the same 9:16 shape.
        SDL_SetWindowMinimumSize(window_.get(), 180, 320);
        if (sdl::Surface icon{IMG_Load(Assets::path(o.icon).c_str())}) {
            SDL_SetWindowIcon(window_.get(), icon.get());
        } else {
            logOnce("icon", "no window icon: " + std::string(IMG_GetError()));
        }
        // The -1 lets SDL pick the first driver that has the wanted flags. If none does, the
        // software renderer is tried, without vsync, before open() gives up.
        renderer_.reset(SDL_CreateRenderer(
            window_.get(), -1, SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0)));
        if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        if (!renderer_) {
            error = SDL_GetError();
            return false;
        }
        painter_ = std::make_unique<SdlPainter>(renderer_.get());
        // Both recordings replay onto the same painter, so present() can swap them freely.
        drawing_ = std::make_unique<RecordedFrame>(*painter_);
        shown_ = std::make_unique<RecordedFrame>(*painter_);
        float hdpi = 0, vdpi = 0;
        // Zeros stand for an unknown density, as in the headless video.
        if (SDL_GetDisplayDPI(0, nullptr, &hdpi, &vdpi) != 0) hdpi = vdpi = 0;
        DisplayMetrics m = Display::referencePhone(hdpi, vdpi);
        Display::setMetrics(m);
        Screen::setDpi(float(m.densityDpi));
        // Comes last because it uses the window, the renderer and the painter.
        updateSize();
        return true;
    }

    // Brings everything that depends on the window's size up to date. SDL reports the mouse in
    // window units but draws in output pixels, and on a HiDPI display these differ: a window 400
    // wide with an output 800 wide gives scaleX_ = 2. A zero window size falls back to 1 to avoid
    // dividing by it. The frame is marked stale since the last shown picture no longer fits.
    void updateSize() {
        int ow = 0, oh = 0, ww = 0, wh = 0;
        SDL_GetRendererOutputSize(renderer_.get(), &ow, &oh);
        SDL_GetWindowSize(window_.get(), &ww, &wh);
        scaleX_ = ww > 0 ? float(ow) / ww : 1;
        scaleY_ = wh > 0 ? float(oh) / wh : 1;
        painter_->setSize({float(ow), float(oh)});
        Screen::setWindowSize({float(ow), float(oh)});
        stale_ = true;
    }

    void pollEvents(const EventSink& input, bool& quit) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e, input, quit);
    }

    // No frames while nobody can see them: sleep in SDL until an event comes.
    bool waitWhileHidden(const EventSink& input, bool& quit) override {
        // False tells the caller that nothing was waited for; true comes after a sleep ended by
        // the window's return or by a quit.
        if (!hidden_) return false;
        SDL_Event e;
        while (hidden_ && !quit)
            if (SDL_WaitEvent(&e)) handle(e, input, quit);
        return true;
    }

    // Sets quit but never clears it, so a request survives the events handled after it.
    void handle(const SDL_Event& e, const EventSink& input, bool& quit) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // One resize may send both events; a second updateSize() only sets the same
                    // values again.
                    case SDL_WINDOWEVENT_RESIZED:
                        updateSize();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        hidden_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_EXPOSED:
                        hidden_ = false;
                        stale_ = true;  // what the window shows may be gone
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) input({InputKind::Press, at(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    input({InputKind::Release, at(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                input({InputKind::Move, at(e.motion.x, e.motion.y)});
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Repeats are dropped, so a held key counts as one press until it is let go.
                if (e.key.repeat) break;
                bool down = e.type == SDL_KEYDOWN;
                // Play keys come first and end here, on press and release alike, since a control
                // held down needs to learn of its release. A and D therefore never arrive as
                // letters below. The remaining keys act on the press only.
                if (PlayKey k; playKeyOf(e.key.keysym, k)) {
                    playKey(k, down, input);
                    break;
                }
                if (!down) break;
                if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                    e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                    input({InputKind::Back, {}});
                if (e.key.keysym.scancode == SDL_SCANCODE_F11) toggleFullscreen();
                pushFocusKey(input, e.key.keysym);
                // SDL's codes for these keys are the ASCII letters, so the cast yields 'a' to 'z'.
                if (e.key.keysym.sym >= SDLK_a && e.key.keysym.sym <= SDLK_z)
                    input({InputKind::Key, {}, char(e.key.keysym.sym)});
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // On arrival, which is a device index, the number that opening takes; on removal
                // it is an instance id, hence the different lookup below.
                if (SDL_IsGameController(e.cdevice.which))
                    if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(c);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                for (auto it = pads_.begin(); it != pads_.end(); ++it)
                    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                        SDL_GameControllerClose(*it);
                        // Erasing invalidates the iterator, so the loop must end right after it.
                        pads_.erase(it);
                        break;
                    }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (PadButton b; padButtonOf(e.cbutton.button, b))
                    padButton(b, e.type == SDL_CONTROLLERBUTTONDOWN, input);
                break;
            case SDL_CONTROLLERAXISMOTION: {
                // Scales SDL's 16-bit range to about -1 to 1: 16384 gives 0.5. Full left is -32768
                // and lands just below -1. Triggers run from 0 up.
                float v = float(e.caxis.value) / 32767.0f;
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) padAxes_.move(PadAxis::LeftX, v, input);
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX) padAxes_.move(PadAxis::RightX, v, input);
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                    padAxes_.move(PadAxis::RightTrigger, v, input);
                break;
            }
            default:
                break;
        }
    }

    // From window units to output pixels, the units given to Screen: with a scale of 2, x = 150
    // becomes 300.
    Vec2 at(int x, int y) const { return {x * scaleX_, y * scaleY_}; }

    static void pushFocusKey(const EventSink& input, const SDL_Keysym& k) {
        switch (k.scancode) {
            case SDL_SCANCODE_TAB:
                input({(k.mod & KMOD_SHIFT) ? InputKind::Previous : InputKind::Next, {}});
                break;
            case SDL_SCANCODE_RETURN:
            case SDL_SCANCODE_KP_ENTER:
                input({InputKind::Submit, {}});
                break;
            default:
                break;
        }
    }

    // The arrows, Space, A and D hold play controls (the arrows also move the focus).
    static bool playKeyOf(const SDL_Keysym& k, PlayKey& out) {
        // Scancodes name the key's place and not its letter, so A and D stay side by side on any
        // layout: on a French keyboard the key marked Q acts as PlayKey::A.
        switch (k.scancode) {
            case SDL_SCANCODE_LEFT:
                // The comma stores the key and then returns true; in the default case out is left
                // untouched.
                return out = PlayKey::Left, true;
            case SDL_SCANCODE_RIGHT:
                return out = PlayKey::Right, true;
            case SDL_SCANCODE_UP:
                return out = PlayKey::Up, true;
            case SDL_SCANCODE_DOWN:
                return out = PlayKey::Down, true;
            case SDL_SCANCODE_SPACE:
                return out = PlayKey::Space, true;
            case SDL_SCANCODE_A:
                return out = PlayKey::A, true;
            case SDL_SCANCODE_D:
                return out = PlayKey::D, true;
            default:
                return false;
        }
    }

    // Buttons without a counterpart return false, and handle() then ignores them.
    static bool padButtonOf(Uint8 b, PadButton& out) {
        switch (b) {
            case SDL_CONTROLLER_BUTTON_A:
                return out = PadButton::A, true;
            case SDL_CONTROLLER_BUTTON_B:
                return out = PadButton::B, true;
            case SDL_CONTROLLER_BUTTON_X:
                return out = PadButton::X, true;
            case SDL_CONTROLLER_BUTTON_Y:
                return out = PadButton::Y, true;
            case SDL_CONTROLLER_BUTTON_START:
                return out = PadButton::Start, true;
            case SDL_CONTROLLER_BUTTON_BACK:
                return out = PadButton::Back, true;
            case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
                return out = PadButton::LeftShoulder, true;
            case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                return out = PadButton::RightShoulder, true;
            case SDL_CONTROLLER_BUTTON_DPAD_UP:
                return out = PadButton::Up, true;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                return out = PadButton::Down, true;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                return out = PadButton::Left, true;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                return out = PadButton::Right, true;
            default:
                return false;
        }
    }

    void toggleFullscreen() override {
        // The window's own flags are asked instead of a remembered state, so the switch stays
        // right when the window was opened in fullscreen.
        bool full = SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        updateSize();
    }

    bool hidden() const override { return hidden_; }
    bool drawsEveryFrame() const override { return true; }
    bool isHeadless() const override { return false; }
    // The caller gets the recorder, not the painter: nothing reaches the renderer until draw().
    Painter* begin() override {
        drawing_->restart();
        drawn_ = false;
        return drawing_.get();
    }

    // A frame that draws what the window already shows is neither drawn nor shown: the window
    // waits for input a while instead (a menu or a board at rest costs next to nothing).
    void present() override {
        // Skipping needs all three: the frame was not already drawn for a capture, the window
        // still holds its picture, and the calls match. The null event below leaves the input that
        // ends the wait in the queue for the next pollEvents().
        if (!drawn_ && !stale_ && drawing_->sameAs(*shown_)) {
            // A page must not wait here: its frames already wait for the browser's next one.
            if (!kInPage) SDL_WaitEventTimeout(nullptr, int(kStillWaitMs));
            return;
        }
        draw();
        SDL_RenderPresent(renderer_.get());
        // The frame just shown becomes the one to compare with, and the older recording is emptied
        // by the next begin().
        std::swap(drawing_, shown_);
        stale_ = false;
    }

    void draw() {
        // Both capture() and present() come here, so a captured frame is replayed once and not
        // twice.
        if (drawn_) return;
        drawing_->replay();
        drawn_ = true;
    }

    bool capture(const std::string& file, std::string& error) override {
        // The pixels are read back from the renderer, so the recorded calls must be carried out
        // first.
        draw();
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
        std::vector<uint32_t> px(size_t(w) * h);
        // The last argument is the row length in bytes, 4 per pixel with no gaps, which matches
        // px.
        if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0) {
            error = SDL_GetError();
            return false;
        }
        return writePng(file, w, h, px, error);
    }

  private:
    // Released in reverse order, whichever step of open() failed: the painter, the renderer, the
    // window, the fonts, then the video subsystem.
    sdl::Subsystem video_;
    // If it did not start, it holds no flags and its release does nothing.
    sdl::Subsystem pads_on_;
    sdl::Fonts fonts_;
    sdl::Window window_;
    sdl::Renderer renderer_;
    std::unique_ptr<SdlPainter> painter_;
    std::unique_ptr<RecordedFrame> drawing_, shown_;  // this frame's calls and the last shown one's
    bool drawn_ = false;                              // this frame's calls are on the renderer
    bool stale_ = true;                               // the window must be drawn again whatever the calls
    bool hidden_ = false;                             // minimised or hidden
    float scaleX_ = 1, scaleY_ = 1;
    std::vector<SDL_GameController*> pads_;  // the controllers plugged in, opened as they come
    // One state for all controllers: their axis events are not told apart.
    PadAxes padAxes_;
};

}  // namespace

// The window does not exist yet: open() must succeed before frames or events are asked for.
std::unique_ptr<Video> Video::createWindow() {
    return std::make_unique<WindowVideo>();
}

}  // namespace irorov
