#include "platform/render/renderer.h"

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/painter.h"

namespace irorov {

Vec3 Renderer::boundsExtents() const {
    Vec3 s = object().lossyScale();
    return {std::fabs(size.x * s.x) * 0.5f, 0, std::fabs(size.y * s.z) * 0.5f};
}

void Renderer::draw(Painter& p, const Camera& cam) const {
    Vec3 e = boundsExtents();
    Vec2 c = cam.worldToWindow(object().position());
    float k = cam.pixelsPerUnit();
    Rect dst{c.x - e.x * k, c.y - e.z * k, 2 * e.x * k, 2 * e.z * k};
    // Heading about the vertical axis turns the picture on screen.
    float heading = object().eulerAngles().y;
    Color tint = material.color;
    if (shape == Shape::Disc) {
        p.fillCircle({c.x + 0.06f * dst.w, c.y + 0.08f * dst.h}, dst.w * 0.5f, {0, 0, 0, 0.28f * tint.a});
    }
    if (material.mainTexture)
        p.image(*material.mainTexture, dst, tint, heading);
    else if (shape == Shape::Disc)
        p.fillCircle(c, dst.w * 0.5f, tint);
    else
        p.fillRect(dst, tint);
    if (material.metallic > 0 && shape == Shape::Disc) {
        // A sheen: a soft light crescent towards the top-left, stronger with the metallic factor.
        float m = material.metallic;
        p.fillCircle({c.x - dst.w * 0.16f, c.y - dst.h * 0.16f}, dst.w * 0.30f, {1, 1, 1, 0.22f * m * tint.a});
        p.fillCircle({c.x - dst.w * 0.20f, c.y - dst.h * 0.20f}, dst.w * 0.14f, {1, 1, 1, 0.35f * m * tint.a});
    }
}

}  // namespace irorov
