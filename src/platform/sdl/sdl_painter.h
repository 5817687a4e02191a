// SPDX-License-Identifier: MIT
#pragma once
// A Painter on an SDL renderer; shared by the window and by headless captures.
#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/render/font.h"
#include "platform/render/painter.h"

namespace irorov {

// Carries out Painter calls on an SDL renderer and caches what is costly to make: uploaded
// textures by address and version, fonts by pixel size, rendered strings by text and pixel size.
// The renderer is borrowed and must outlive the painter, whose destructor still destroys textures
// on it.
class SdlPainter : public Painter {
  public:
    explicit SdlPainter(SDL_Renderer* renderer);
    ~SdlPainter() override;
    void setSize(Vec2 s) { size_ = s; }
    Vec2 size() const override { return size_; }
    void clear(Color c) override;
    void triangles(const Texture* texture, const std::vector<Vertex>& vertices) override;
    void text(const std::string& s, Vec2 pos, float pixelSize, Color c, TextAlign align) override;
    Vec2 measureText(const std::string& s, float pixelSize) override;

  private:
    struct Upload {
        SDL_Texture* texture;
        int version;
    };
    struct TextEntry {
        SDL_Texture* texture;
        int w, h;
    };
    SDL_Texture* upload(const Texture& t);
    TTF_Font* font(int px);
    TextEntry* renderText(const std::string& s, int px);

    SDL_Renderer* renderer_;
    Vec2 size_{};
    std::unordered_map<const Texture*, Upload> uploads_;
    // Null marks a size that could not be opened.
    std::map<int, TTF_Font*> fonts_;
    std::map<std::pair<std::string, int>, TextEntry> texts_;
    std::vector<SDL_Vertex> scratch_;
};

}  // namespace irorov
