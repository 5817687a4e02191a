#include "platform/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/log.h"
#include "platform/core/output_file.h"
#include "platform/render/assets.h"
#include "platform/render/picture_check.h"

namespace irorov {

Texture::Texture(std::string name, int width, int height, std::vector<uint32_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {}

Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    uint32_t p = pixels_[size_t(y) * width_ + x];
    return {((p >> 16) & 255) / 255.0f, ((p >> 8) & 255) / 255.0f, (p & 255) / 255.0f, (p >> 24) / 255.0f};
}

void Texture::setPixels(std::vector<uint32_t> rgba) {
    pixels_ = std::move(rgba);
    ++version_;
}

Sprite Sprite::whole(const Texture* t, float ppu) {
    Sprite s;
    s.texture = t;
    if (t) s.name = t->name();
    if (t) s.rect = {0, 0, float(t->width()), float(t->height())};
    s.pixelsPerUnit = ppu;
    return s;
}

namespace {
std::map<std::string, std::unique_ptr<Texture>>& cache() {
    static std::map<std::string, std::unique_ptr<Texture>> c;
    return c;
}
std::string baseName(const std::string& rel) {
    std::string n = rel;
    auto slash = n.find_last_of('/');
    if (slash != std::string::npos) n = n.substr(slash + 1);
    auto dot = n.find_last_of('.');
    if (dot != std::string::npos) n = n.substr(0, dot);
    return n;
}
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
constexpr int kMissingSize = 32;
// Magenta and black squares: no picture of the game looks like it.
std::vector<uint32_t> missingPicture() {
    std::vector<uint32_t> px(size_t(kMissingSize) * kMissingSize);
    for (int y = 0; y < kMissingSize; ++y)
        for (int x = 0; x < kMissingSize; ++x)
            px[size_t(y) * kMissingSize + x] = ((x / 8 + y / 8) % 2) ? 0xFF000000u : 0xFFFF00FFu;
    return px;
}
}  // namespace

bool readPng(const std::string& file, int& width, int& height, std::vector<uint32_t>& pixels,
             std::string& error) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    width = s->w;
    height = s->h;
    pixels.resize(size_t(width) * height);
    SDL_LockSurface(s);
    for (int y = 0; y < height; ++y) {
        auto row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch);
        std::copy(row, row + width, pixels.begin() + size_t(y) * width);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

bool writePng(const std::string& file, int width, int height, const std::vector<uint32_t>& pixels,
              std::string& error) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), width, height,
                                                        32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    // Encoded in memory, then written with every write and the close checked: SDL_image does not
    // report a full disk.
    std::string png;
    int rc = IMG_SavePNG_RW(s, memoryWriter(png), 1);
    SDL_FreeSurface(s);
    if (rc != 0) {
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

Texture* Textures::loadMutable(const std::string& relative) {
    std::string rel = relative;
    if (rel.size() < 4 || rel.substr(rel.size() - 4) != ".png") rel += ".png";
    auto& c = cache();
    auto it = c.find(rel);
    if (it != c.end()) return it->second.get();
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    std::string err;
    std::unique_ptr<Texture> t;
    std::string file = Assets::path(rel);
    if (checkPictureSize(file, err) && readPng(file, w, h, px, err)) {
        t = std::make_unique<Texture>(baseName(rel), w, h, std::move(px));
    } else {
        // Named once, and drawn as a loud checkerboard rather than a blank square.
        logOnce("picture:" + rel, "cannot load picture " + rel + ": " + err);
        t = std::make_unique<Texture>(baseName(rel), kMissingSize, kMissingSize, missingPicture());
    }
    Texture* out = t.get();
    c[rel] = std::move(t);  // a miss is remembered too
    return out;
}

const Texture* Textures::load(const std::string& relative) {
    return loadMutable(relative);
}

const Texture* Textures::make(const std::string& name, int width, int height, std::vector<uint32_t> rgba) {
    auto& c = cache();
    static int counter = 0;
    std::string key = "#" + name + "#" + std::to_string(++counter);
    c[key] = std::make_unique<Texture>(name, width, height, std::move(rgba));
    return c[key].get();
}

void Textures::clear() {
    cache().clear();
}

}  // namespace irorov
