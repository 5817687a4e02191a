// SPDX-License-Identifier: MIT
#include "platform/render/painter.h"

#include <cmath>

namespace irorov {

void Painter::fillRect(Rect r, Color c) {
    // Two triangles sharing the diagonal from top left to bottom right.
    triangles(nullptr, {{{r.x, r.y}, c, {0, 0}},
                        {{r.x + r.w, r.y}, c, {1, 0}},
                        {{r.x + r.w, r.y + r.h}, c, {1, 1}},
                        {{r.x, r.y}, c, {0, 0}},
                        {{r.x + r.w, r.y + r.h}, c, {1, 1}},
                        {{r.x, r.y + r.h}, c, {0, 1}}});
}

void Painter::fillCircle(Vec2 o, float radius, Color c, int segments) {
    std::vector<Vertex> v;
    v.reserve(segments * 3);
    for (int i = 0; i < segments; ++i) {
        // Both angles come from the index rather than a running sum, so each slice ends exactly
        // where the next one starts and no gap opens.
        float a0 = 6.2831853f * i / segments, a1 = 6.2831853f * (i + 1) / segments;
        v.push_back({o, c, {0.5f, 0.5f}});
        v.push_back({{o.x + radius * std::cos(a0), o.y + radius * std::sin(a0)}, c, {0, 0}});
        v.push_back({{o.x + radius * std::cos(a1), o.y + radius * std::sin(a1)}, c, {0, 0}});
    }
    triangles(nullptr, v);
}

void Painter::ring(Vec2 o, float radius, float thickness, Color c, int segments) {
    std::vector<Vertex> v;
    // The thickness straddles the radius: radius 10 and thickness 4 fill from 8 to 12.
    float r0 = radius - thickness * 0.5f, r1 = radius + thickness * 0.5f;
    for (int i = 0; i < segments; ++i) {
        float a0 = 6.2831853f * i / segments, a1 = 6.2831853f * (i + 1) / segments;
        Vec2 p0{o.x + r0 * std::cos(a0), o.y + r0 * std::sin(a0)},
            p1{o.x + r1 * std::cos(a0), o.y + r1 * std::sin(a0)};
        Vec2 p2{o.x + r1 * std::cos(a1), o.y + r1 * std::sin(a1)},
            p3{o.x + r0 * std::cos(a1), o.y + r0 * std::sin(a1)};
        v.insert(v.end(), {{p0, c, {}}, {p1, c, {}}, {p2, c, {}}, {p0, c, {}}, {p2, c, {}}, {p3, c, {}}});
    }
    triangles(nullptr, v);
}

void Painter::line(Vec2 a, Vec2 b, float width, Color c) {
    Vec2 d = b - a;
    float len = d.length();
    // A line without length has no direction, and the division below would be by zero.
    if (len <= 0) return;
    // The line's normal, half the width long: from (0, 0) to (10, 0) with width 4 it is (0, 2), so
    // the corners lie 2 to either side.
    Vec2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
    triangles(
        nullptr,
        {{a + n, c, {}}, {b + n, c, {}}, {b - n, c, {}}, {a + n, c, {}}, {b - n, c, {}}, {a - n, c, {}}});
}

void Painter::image(const Texture& t, Rect dst, Color tint, float angle, Rect src) {
    // An empty source stands for the whole texture; this must come before the division into 0-1
    // coordinates.
    if (src.w <= 0 || src.h <= 0) src = {0, 0, float(t.width()), float(t.height())};
    float u0 = src.x / t.width(), v0 = src.y / t.height();
    float u1 = (src.x + src.w) / t.width(), v1 = (src.y + src.h) / t.height();
    Vec2 c{dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f};
    float a = angle * 0.017453292f, cs = std::cos(a), sn = std::sin(a);
    // Turns a corner's offset about the centre. As y grows downwards, a positive angle looks
    // clockwise: 90 degrees takes (1, 0) to (0, 1).
    auto at = [&](float dx, float dy) { return Vec2{c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs}; };
    float hw = dst.w * 0.5f, hh = dst.h * 0.5f;
    Vertex tl{at(-hw, -hh), tint, {u0, v0}}, tr{at(hw, -hh), tint, {u1, v0}};
    Vertex br{at(hw, hh), tint, {u1, v1}}, bl{at(-hw, hh), tint, {u0, v1}};
    triangles(&t, {tl, tr, br, tl, br, bl});
}

void Painter::radialImage(const Texture* t, Rect dst, float fill, Color tint, bool clockwise, int segments) {
    if (fill <= 0) return;
    // More than a full turn would draw over the start of the pie again, which would show with a
    // translucent tint.
    if (fill > 1) fill = 1;
    Vec2 c{dst.x + dst.w * 0.5f, dst.y + dst.h * 0.5f};
    // Slices in proportion to the fill, so the edge stays equally smooth: 64 segments at 0.25 give
    // 16.
    int n = std::max(1, int(std::ceil(segments * fill)));
    std::vector<Vertex> v;
    auto point = [&](float turn) {
        float a = (clockwise ? turn : -turn) * 6.2831853f;
        // Turn 0 is the top, (0, -0.5); a quarter turn clockwise is the right, (0.5, 0). The same
        // offset places the vertex and picks its texture point, so the image stays still while the
        // fill changes, and a dst that is not square gives an ellipse.
        float ux = std::sin(a) * 0.5f, uy = -std::cos(a) * 0.5f;
        return Vertex{{c.x + ux * dst.w, c.y + uy * dst.h}, tint, {0.5f + ux, 0.5f + uy}};
    };
    for (int i = 0; i < n; ++i) {
        float f0 = fill * i / n, f1 = fill * (i + 1) / n;
        v.push_back({c, tint, {0.5f, 0.5f}});
        v.push_back(point(f0));
        v.push_back(point(f1));
    }
    triangles(t, v);
}

}  // namespace irorov
