// SPDX-License-Identifier: MIT
#include "platform/render/texture.h"

#include "platform/core/log.h"
#include "platform/render/assets.h"
#include "platform/render/picture_check.h"

namespace irorov {

// Keeps pictures as packed pixels in a process-wide cache that owns every texture handed out by
// the loader or made in code. A load looks in the cache first, then checks the header, decodes the
// file and stores the result; a failure stores a checkerboard in its place. Callers get plain
// pointers, which stay valid as the cache grows and dangle once it is cleared.
Texture::Texture(std::string name, int width, int height, std::vector<uint32_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {}

Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    // Row by row from the top: in a picture 10 wide, (3, 2) is entry 23. Only the coordinates are
    // checked, so the vector must hold width * height entries.
    uint32_t p = pixels_[size_t(y) * width_ + x];
    return {((p >> 16) & 255) / 255.0f, ((p >> 8) & 255) / 255.0f, (p & 255) / 255.0f, (p >> 24) / 255.0f};
}

void Texture::setPixels(std::vector<uint32_t> rgba) {
    // The size stays as it was, so the new pixels must fill the same width and height.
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
// Strips folders and the last extension: "Texture/p_1.png" gives "p_1".
std::string baseName(const std::string& rel) {
    std::string n = rel;
    auto slash = n.find_last_of('/');
    if (slash != std::string::npos) n = n.substr(slash + 1);
    auto dot = n.find_last_of('.');
    if (dot != std::string::npos) n = n.substr(0, dot);
    return n;
}
constexpr int kMissingSize = 32;
// Magenta and black squares: no picture of the game looks like it.
std::vector<uint32_t> missingPicture() {
    std::vector<uint32_t> px(size_t(kMissingSize) * kMissingSize);
    // Squares are 8 pixels wide, four to a side: pixel (0, 0) sums to 0 and is magenta, (8, 0)
    // sums to 1 and is black.
    for (int y = 0; y < kMissingSize; ++y)
        for (int x = 0; x < kMissingSize; ++x)
            px[size_t(y) * kMissingSize + x] = ((x / 8 + y / 8) % 2) ? 0xFF000000u : 0xFFFF00FFu;
    return px;
}
}  // namespace

Texture* Textures::loadMutable(const std::string& relative) {
    std::string rel = relative;
    // Names with and without the extension end up as one key, so they share one texture.
    if (rel.size() < 4 || rel.substr(rel.size() - 4) != ".png") rel += ".png";
    auto& c = cache();
    auto it = c.find(rel);
    if (it != c.end()) return it->second.get();
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    std::string err;
    std::unique_ptr<Texture> t;
    std::string file = Assets::path(rel);
    // The order matters: the header check keeps readPng from being run on a picture over the
    // limits.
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
    // The counter keeps two textures of the same name apart. A key made here ends in a number and
    // a loaded one in ".png", so the two kinds never collide.
    std::string key = "#" + name + "#" + std::to_string(++counter);
    c[key] = std::make_unique<Texture>(name, width, height, std::move(rgba));
    return c[key].get();
}

void Textures::clear() {
    cache().clear();
}

}  // namespace irorov
