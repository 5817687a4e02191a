// SPDX-License-Identifier: MIT
#include "platform/render/renderer.h"

#include <algorithm>

#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/painter.h"

namespace irorov {
namespace {

constexpr float kTwoPi = 6.2831853f;
// Light comes from the top-left of the screen.
constexpr float kLightAngle = 3.9269908f;  // 225 degrees, y down

// A disc whose colour goes from `inner` at the centre to `outer` at the rim.
void gradientDisc(Painter& p, Vec2 c, float r, Color inner, Color outer, int segments = 40) {
    std::vector<Vertex> v;
    v.reserve(segments * 3);
    for (int i = 0; i < segments; ++i) {
        float a0 = kTwoPi * i / segments, a1 = kTwoPi * (i + 1) / segments;
        v.push_back({c, inner, {}});
        v.push_back({{c.x + r * std::cos(a0), c.y + r * std::sin(a0)}, outer, {}});
        v.push_back({{c.x + r * std::cos(a1), c.y + r * std::sin(a1)}, outer, {}});
    }
    p.triangles(nullptr, v);
}

// A band inside the rim, bright where it faces the light and faint on the far side.
void rimLight(Painter& p, Vec2 c, float r, float width, float strength, int segments = 64) {
    std::vector<Vertex> v;
    v.reserve(segments * 6);
    auto alphaAt = [&](float a) {
        float facing = std::cos(a - kLightAngle);
        return strength * (facing > 0 ? 0.15f + 0.85f * facing * facing : 0.12f);
    };
    for (int i = 0; i < segments; ++i) {
        float a0 = kTwoPi * i / segments, a1 = kTwoPi * (i + 1) / segments;
        Color o0{1, 1, 1, alphaAt(a0)}, o1{1, 1, 1, alphaAt(a1)}, in{1, 1, 1, 0};
        Vec2 p0{c.x + r * std::cos(a0), c.y + r * std::sin(a0)},
            p1{c.x + r * std::cos(a1), c.y + r * std::sin(a1)};
        float ri = r - width;
        Vec2 q0{c.x + ri * std::cos(a0), c.y + ri * std::sin(a0)},
            q1{c.x + ri * std::cos(a1), c.y + ri * std::sin(a1)};
        v.insert(v.end(),
                 {{p0, o0, {}}, {p1, o1, {}}, {q1, in, {}}, {p0, o0, {}}, {q1, in, {}}, {q0, in, {}}});
    }
    p.triangles(nullptr, v);
}

void rotatedRect(Painter& p, Vec2 c, float w, float h, float clockwiseDeg, Color tint) {
    float a = clockwiseDeg * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    auto at = [&](float dx, float dy) { return Vec2{c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs}; };
    Vertex tl{at(-w / 2, -h / 2), tint, {}}, tr{at(w / 2, -h / 2), tint, {}};
    Vertex br{at(w / 2, h / 2), tint, {}}, bl{at(-w / 2, h / 2), tint, {}};
    p.triangles(nullptr, {tl, tr, br, tl, br, bl});
}

}  // namespace

Vec3 Renderer::boundsExtents() const {
    Vec3 s = object().worldScale();
    if (shape == Shape::Sprite) return {std::fabs(size.x * s.x) * 0.5f, 0, std::fabs(size.y * s.y) * 0.5f};
    return {std::fabs(size.x * s.x) * 0.5f, 0, std::fabs(size.y * s.z) * 0.5f};
}

void Renderer::draw(Painter& p, const Camera& cam) const {
    Vec3 e = boundsExtents();
    Vec2 c = cam.worldToWindow(object().position());
    float k = cam.pixelsPerUnit();
    Rect dst{c.x - e.x * k, c.y - e.z * k, 2 * e.x * k, 2 * e.z * k};
    Color tint = material.color;
    if (tint.a <= 0 || dst.w <= 0 || dst.h <= 0) return;

    if (shape == Shape::Sprite) {
        // Counter-clockwise on screen, as UI elements turn.
        float angle = -object().localEulerDegrees().z;
        if (material.mainTexture)
            p.image(*material.mainTexture, dst, tint, angle);
        else
            rotatedRect(p, c, dst.w, dst.h, angle, tint);
        return;
    }

    // A heading about the vertical axis turns the picture on screen (clockwise seen from above).
    float heading = object().eulerDegrees().y;
    float r = dst.w * 0.5f;
    if (shape == Shape::Disc && shadow) {
        gradientDisc(p, {c.x + 0.10f * r, c.y + 0.14f * r}, r * 1.08f, {0, 0, 0, 0.42f * tint.a},
                     {0, 0, 0, 0});
    }
    if (material.mainTexture)
        p.image(*material.mainTexture, dst, tint, heading);
    else if (shape == Shape::Disc)
        p.fillCircle(c, r, tint);
    else
        p.fillRect(dst, tint);
    // A thin dark edge keeps light pieces apart from a light board.
    if (shape == Shape::Disc)
        p.ring(c, r * 0.97f, std::max(1.0f, r * 0.07f), {0.15f, 0.08f, 0.03f, 0.45f * tint.a});
    if (shape != Shape::Disc || material.metallic <= 0) return;

    // Metal: a specular spot towards the light and a rim light, both growing with the factor,
    // fixed on screen while the picture turns under them. A matte piece shows neither.
    float m = clampf(material.metallic, 0, 1) * tint.a;
    Vec2 spot{c.x - 0.34f * r, c.y - 0.36f * r};
    gradientDisc(p, spot, r * 0.48f, {1, 1, 1, 0.55f * m}, {1, 1, 1, 0});
    gradientDisc(p, spot, r * 0.16f, {1, 1, 1, 0.75f * m}, {1, 1, 1, 0});
    rimLight(p, c, r * 0.985f, r * 0.16f, 0.85f * m);
    // The side away from the light is a little darker on polished metal.
    gradientDisc(p, {c.x + 0.33f * r, c.y + 0.35f * r}, r * 0.5f, {0, 0, 0, 0.22f * m}, {0, 0, 0, 0});
}

}  // namespace irorov
