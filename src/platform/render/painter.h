// SPDX-License-Identifier: MIT
#pragma once
// Drawing onto the game's frame, in target pixels (the letterboxed 9:16 view). Each backend
// provides one; headless draws only when a frame is captured.
#include <string>
#include <vector>

#include "platform/math/vec.h"
#include "platform/render/texture.h"

namespace irorov {

struct Vertex {
    Vec2 position;  // target pixels
    Color color;
    Vec2 uv;  // 0-1 texture coordinates
};

enum class TextAlign { Left, Center, Right };

class Painter {
  public:
    virtual ~Painter() = default;
    // Size of the drawing target in pixels.
    virtual Vec2 size() const = 0;
    virtual void clear(Color c) = 0;
    // Triangles, three vertices each; textured when `texture` is given.
    virtual void triangles(const Texture* texture, const std::vector<Vertex>& vertices) = 0;
    // Text in DejaVu Sans; `pos` is the top-left (Left), top-centre (Center) or top-right corner.
    virtual void text(const std::string& s, Vec2 pos, float pixelSize, Color c,
                      TextAlign align = TextAlign::Left) = 0;
    virtual Vec2 measureText(const std::string& s, float pixelSize) = 0;

    // Shapes built on triangles.
    void fillRect(Rect r, Color c);
    void fillCircle(Vec2 centre, float radius, Color c, int segments = 48);
    void ring(Vec2 centre, float radius, float thickness, Color c, int segments = 64);
    void line(Vec2 a, Vec2 b, float width, Color c);
    // A texture (or part of it, `src` in texture pixels; empty: whole) into `dst`, turned by
    // `angleDegrees` clockwise on screen about the centre of `dst`.
    void image(const Texture& t, Rect dst, Color tint = Color::white(), float angleDegrees = 0,
               Rect src = {});
    // A pie of the texture: `fill` 0-1 of a full turn, clockwise from the top.
    void radialImage(const Texture* t, Rect dst, float fill, Color tint, bool clockwise = true,
                     int segments = 64);
};

}  // namespace irorov
