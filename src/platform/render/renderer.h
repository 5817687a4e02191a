// SPDX-License-Identifier: MIT
#pragma once
// What an object looks like in the board world: a textured disc (pieces, strikers) or a quad
// (the board) lying in the x-z plane, or a flat sprite facing the camera, with its own material.
#include "platform/core/object.h"
#include "platform/render/texture.h"

namespace irorov {

class Camera;
class Painter;

struct Material {
    const Texture* mainTexture = nullptr;
    Color color = Color::white();
    float metallic = 0;  // 0 matte - 1 polished; drawn as a sheen
};

class Renderer : public Component {
  public:
    // Disc and Quad lie on the board and turn with the heading (Euler y). Sprite faces the camera:
    // `size` is scaled by the local scale x, y and turned counter-clockwise by the local Euler z.
    enum class Shape { Disc, Quad, Sprite };
    Shape shape = Shape::Disc;
    Vec2 size{1, 1};     // world units along x and z before the object's scale (disc: diameter)
    bool shadow = true;  // discs cast a soft shadow on the board
    Material material;
    int sortingOrder = 0;  // lower draws first; then lower world y first
    bool visible = true;

    // Half size along x and z of what is drawn, in world units.
    Vec3 boundsExtents() const;
    virtual void draw(Painter& painter, const Camera& camera) const;
};

}  // namespace irorov
