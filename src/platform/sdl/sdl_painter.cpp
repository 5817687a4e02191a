// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_painter.h"

#include <cmath>

#include "platform/core/log.h"

namespace irorov {

// Draws triangles and text on a borrowed SDL renderer. Triangle batches go through upload(), which
// keeps one SDL texture per Texture, and then to the renderer as geometry. Strings go through
// font() and renderText(), which keep a white picture of each string that text() tints and places.
// The cached textures and fonts are freed only in the destructor or when replaced, so the painter
// must go before the renderer and before SDL_ttf is shut down.
SdlPainter::SdlPainter(SDL_Renderer* r) : renderer_(r) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    size_ = {float(w), float(h)};
}

SdlPainter::~SdlPainter() {
    for (auto& [k, u] : uploads_) SDL_DestroyTexture(u.texture);
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
}

void SdlPainter::clear(Color c) {
    SDL_SetRenderDrawColor(renderer_, Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), Uint8(c.a * 255));
    SDL_RenderClear(renderer_);
}

// The Texture's address finds the entry and its version tells whether the pixels changed: one
// uploaded at version 1 and now at 2 is destroyed and made anew. A failure returns null and is not
// cached, so the next call tries again.
SDL_Texture* SdlPainter::upload(const Texture& t) {
    auto it = uploads_.find(&t);
    if (it != uploads_.end() && it->second.version == t.version()) return it->second.texture;
    if (it != uploads_.end()) {
        SDL_DestroyTexture(it->second.texture);
        uploads_.erase(it);
    }
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         t.width(), t.height());
    if (!tex) return nullptr;
    SDL_UpdateTexture(tex, nullptr, t.pixels().data(), t.width() * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    uploads_[&t] = {tex, t.version()};
    return tex;
}

// Clamps before scaling, since the cast would wrap: 0.5 gives 128, 1.2 gives 255 and -0.3 gives 0.
static Uint8 u8(float v) {
    return Uint8(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255));
}

void SdlPainter::triangles(const Texture* texture, const std::vector<Vertex>& v) {
    if (v.empty()) return;
    SDL_Texture* tex = texture ? upload(*texture) : nullptr;
    scratch_.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const Vertex& s = v[i];
        scratch_[i] = {{s.position.x, s.position.y},
                       {u8(s.color.r), u8(s.color.g), u8(s.color.b), u8(s.color.a)},
                       {s.uv.x, s.uv.y}};
    }
    // With no index list, every three vertices in a row form one triangle.
    SDL_RenderGeometry(renderer_, tex, scratch_.data(), int(scratch_.size()), nullptr, 0);
}

// A failed open is cached as null too, so a missing font costs one attempt per size.
TTF_Font* SdlPainter::font(int px) {
    auto it = fonts_.find(px);
    if (it != fonts_.end()) return it->second;
    const std::string& path = findFont().file;
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), px);
    if (!f) logOnce("font", "no font found: text is not drawn");
    fonts_[px] = f;
    return f;
}

SdlPainter::TextEntry* SdlPainter::renderText(const std::string& s, int px) {
    auto key = std::make_pair(s, px);
    auto it = texts_.find(key);
    if (it != texts_.end()) return &it->second;
    // The whole cache is dropped at once, which also ends the life of any TextEntry pointer handed
    // out earlier; text() uses its pointer before asking for another.
    if (texts_.size() > 400) {
        for (auto& [k, t] : texts_) SDL_DestroyTexture(t.texture);
        texts_.clear();
    }
    TTF_Font* f = font(px);
    if (!f || s.empty()) return nullptr;
    // Rendered in white because the colour modulation in text() multiplies: one texture serves
    // every colour.
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
    TextEntry e{tex, surf->w, surf->h};
    SDL_FreeSurface(surf);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return &(texts_[key] = e);
}

void SdlPainter::text(const std::string& s, Vec2 pos, float pixelSize, Color c, TextAlign align) {
    int px = std::max(4, int(std::lround(pixelSize)));
    TextEntry* e = renderText(s, px);
    if (!e) return;
    float x = pos.x;
    // pos.y is the top edge, while pos.x is the left edge, the middle or the right edge: a string
    // 100 wide centred at 300 starts at 250.
    if (align == TextAlign::Center) x -= e->w * 0.5f;
    if (align == TextAlign::Right) x -= e->w;
    SDL_SetTextureColorMod(e->texture, u8(c.r), u8(c.g), u8(c.b));
    SDL_SetTextureAlphaMod(e->texture, u8(c.a));
    SDL_FRect dst{x, pos.y, float(e->w), float(e->h)};
    SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
}

Vec2 SdlPainter::measureText(const std::string& s, float pixelSize) {
    // Rounded just as in text(), so that the measured size is the drawn one: 17.6 becomes 18 and 2
    // becomes 4.
    int px = std::max(4, int(std::lround(pixelSize)));
    TTF_Font* f = font(px);
    if (!f || s.empty()) return {0, float(px)};
    int w = 0, h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return {float(w), float(h)};
}

}  // namespace irorov
