#pragma once
// What an object looks like in the board world: a textured disc (pieces, strikers) or a quad
// (the board) lying in the x-z plane, with its own material.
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
    enum class Shape { Disc, Quad };
    Shape shape = Shape::Disc;
    Vec2 size{1, 1};  // world units along x and z before the object's scale (disc: diameter)
    Material material;
    int sortingOrder = 0;  // lower draws first; then lower world y first
    bool visible = true;

    // Half size along x and z of what is drawn, in world units.
    Vec3 boundsExtents() const;
    virtual void draw(Painter& painter, const Camera& camera) const;
};

}  // namespace irorov
