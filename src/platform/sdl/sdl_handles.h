// SPDX-License-Identifier: MIT
#pragma once
// Owners of SDL resources, so that every way out of a set-up (a window that fails to open, a
// renderer that cannot be made) releases what was taken, in the reverse order.
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace irorov::sdl {

// An SDL subsystem taken for the handle's lifetime.
class Subsystem {
  public:
    Subsystem() = default;
    ~Subsystem() { release(); }
    Subsystem(const Subsystem&) = delete;
    Subsystem& operator=(const Subsystem&) = delete;
    // False (with SDL's error) when the subsystem does not start.
    bool init(Uint32 flags) {
        release();
        if (SDL_InitSubSystem(flags) != 0) return false;
        flags_ = flags;
        return true;
    }
    void release() {
        if (flags_) SDL_QuitSubSystem(flags_);
        flags_ = 0;
    }

  private:
    Uint32 flags_ = 0;
};

// SDL_ttf, started for the handle's lifetime (it counts its users).
class Fonts {
  public:
    Fonts() = default;
    ~Fonts() {
        if (on_) TTF_Quit();
    }
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;
    bool init() {
        if (!on_) on_ = TTF_Init() == 0;
        return on_;
    }

  private:
    bool on_ = false;
};

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Window = std::unique_ptr<SDL_Window, WindowDeleter>;
using Renderer = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace irorov::sdl
