// SPDX-License-Identifier: MIT
// PNG files through SDL2_image, for the texture store and for screenshots.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "platform/core/output_file.h"
#include "platform/render/texture.h"
#include "platform/sdl/sdl_handles.h"

namespace irorov {

namespace {

// An SDL stream that appends to a string.
SDL_RWops* memoryWriter(std::string& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* r) -> Sint64 {
        return Sint64(static_cast<std::string*>(r->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
        auto& s = *static_cast<std::string*>(r->hidden.unknown.data1);
        // Only telling the position is needed: the encoder writes straight through.
        if (offset == 0 && whence != RW_SEEK_SET) return Sint64(s.size());
        return SDL_SetError("seeking in a PNG being encoded");
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* r, const void* p, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(r->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
        return n;
    };
    rw->close = [](SDL_RWops* r) -> int {
        SDL_FreeRW(r);
        return 0;
    };
    return rw;
}

}  // namespace

bool readPng(const std::string& file, int& width, int& height, std::vector<uint32_t>& pixels,
             std::string& error) {
    sdl::Surface raw(IMG_Load(file.c_str()));
    if (!raw) {
        error = IMG_GetError();
        return false;
    }
    sdl::Surface s(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    width = s->w;
    height = s->h;
    pixels.resize(size_t(width) * height);
    SDL_LockSurface(s.get());
    for (int y = 0; y < height; ++y) {
        auto row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch);
        std::copy(row, row + width, pixels.begin() + size_t(y) * width);
    }
    SDL_UnlockSurface(s.get());
    return true;
}

bool writePng(const std::string& file, int width, int height, const std::vector<uint32_t>& pixels,
              std::string& error) {
    sdl::Surface s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), width, height, 32,
                                                      width * 4, SDL_PIXELFORMAT_ARGB8888));
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    // Encoded in memory, then written with every write and the close checked: SDL_image does not
    // report a full disk.
    std::string png;
    if (IMG_SavePNG_RW(s.get(), memoryWriter(png), 1) != 0) {
        error = IMG_GetError();
        return false;
    }
    std::string why;
    if (!writeWholeFile(file, png, why)) {
        error = why.substr(why.find(": ") + 2);  // the caller names the file
        return false;
    }
    return true;
}

}  // namespace irorov
