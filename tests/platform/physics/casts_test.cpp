// SPDX-License-Identifier: MIT
// The cast geometry on its own, with shapes placed by hand (no world).
#include "platform/physics/casts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

namespace irorov::physics {
namespace {

CastShape circle(Vec2 c, float r) {
    CastShape q;
    q.kind = ShapeKind::Cylinder;
    q.c = c;
    q.r = r;
    q.ymin = -1;
    q.ymax = 1;
    return q;
}

CastShape box(Vec2 c, float hx, float hz, float radians = 0) {
    CastShape q;
    q.kind = ShapeKind::Box;
    q.c = c;
    q.hx = hx;
    q.hz = hz;
    q.cs = std::cos(radians);
    q.sn = std::sin(radians);
    q.ymin = -1;
    q.ymax = 1;
    return q;
}

CastShape segment(Vec2 a, Vec2 b) {
    CastShape q;
    q.kind = ShapeKind::Segment;
    q.p1 = a;
    q.p2 = b;
    q.ymin = -1;
    q.ymax = 1;
    return q;
}

TEST(CastGeometry, RayCircleEntersFromOutsideOnly) {
    EXPECT_FLOAT_EQ(rayCircle({-5, 0}, {1, 0}, {0, 0}, 1), 4);
    EXPECT_LT(rayCircle({-5, 2}, {1, 0}, {0, 0}, 1), 0);  // passes beside it
    EXPECT_LT(rayCircle({5, 0}, {1, 0}, {0, 0}, 1), 0);   // moving away
    EXPECT_LT(rayCircle({0, 0}, {1, 0}, {0, 0}, 1), 0);   // starts inside
}

// One row per shape and approach: where the swept circle first touches and the normal there.
struct SweepCase {
    const char* name;
    CastShape shape;
    Vec2 origin, direction;
    float distance;
    Vec2 point, normal;
};

TEST(CastGeometry, SweptCircleMeetsEachShapeAtItsSurface) {
    const float r = 0.5f;
    const float s = std::sqrt(0.5f);
    const SweepCase cases[] = {
        {"disc head on", circle({0, 0}, 1), {-5, 0}, {1, 0}, 3.5f, {-1, 0}, {-1, 0}},
        {"box face", box({0, 0}, 1, 2), {-5, 0}, {1, 0}, 3.5f, {-1, 0}, {-1, 0}},
        {"box from above", box({0, 0}, 1, 2), {0, 5}, {0, -1}, 2.5f, {0, 2}, {0, 1}},
        {"box corner", box({0, 0}, 1, 1), {-5, -5}, {s, s}, 4 * std::sqrt(2.0f) - r, {-1, -1}, {-s, -s}},
        {"segment middle", segment({0, -1}, {0, 1}), {-5, 0}, {1, 0}, 4.5f, {0, 0}, {-1, 0}},
        {"segment from the other side", segment({0, -1}, {0, 1}), {5, 0}, {-1, 0}, 4.5f, {0, 0}, {1, 0}},
        {"segment end", segment({0, 0}, {0, 1}), {0, -5}, {0, 1}, 4.5f, {0, 0}, {0, -1}},
    };
    for (const SweepCase& c : cases) {
        Vec2 p, n;
        bool overlap = true;
        float t = sweepCircle(c.shape, c.origin, c.direction, r, p, n, overlap);
        EXPECT_FALSE(overlap) << c.name;
        EXPECT_NEAR(t, c.distance, 1e-4f) << c.name;
        EXPECT_NEAR(p.x, c.point.x, 1e-4f) << c.name;
        EXPECT_NEAR(p.y, c.point.y, 1e-4f) << c.name;
        EXPECT_NEAR(n.x, c.normal.x, 1e-4f) << c.name;
        EXPECT_NEAR(n.y, c.normal.y, 1e-4f) << c.name;
    }
}

TEST(CastGeometry, SweptCircleAlreadyTouchingIsAnOverlapNotAHit) {
    for (const CastShape& q : {circle({0, 0}, 1), box({0, 0}, 1, 1, 0.3f), segment({0, -1}, {0, 1})}) {
        Vec2 p, n;
        bool overlap = false;
        EXPECT_LT(sweepCircle(q, {0.4f, 0}, {1, 0}, 0.5f, p, n, overlap), 0);
        EXPECT_TRUE(overlap);
    }
}

TEST(CastGeometry, RaysSkipShapesHoldingTheOriginAndTheEarlierShapeWinsATie) {
    std::vector<CastShape> shapes = {circle({0, 0}, 1), circle({4, 0}, 1), box({4, 0}, 1, 1)};
    for (std::uint32_t i = 0; i < shapes.size(); ++i) shapes[i].collider = i;
    auto hit = castRay(shapes, {0, 0, 0}, {1, 0, 0}, 100, ~0u, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->shape, 1u);  // the first disc holds the origin; the box ties with the second
    EXPECT_FLOAT_EQ(hit->distance, 3);
    EXPECT_FALSE(castRay(shapes, {0, 0, 0}, {1, 0, 0}, 2.5f, ~0u, true));  // out of reach
    shapes[1].layerBit = 2;
    hit = castRay(shapes, {0, 0, 0}, {1, 0, 0}, 100, ~2u, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->shape, 2u);  // the masked-out disc is passed over
    // Straight down onto the top of a disc: the normal is up.
    hit = castRay(shapes, {4, 5, 0}, {0, -1, 0}, 100, ~0u, true);
    ASSERT_TRUE(hit);
    EXPECT_FLOAT_EQ(hit->distance, 4);
    EXPECT_EQ(hit->normal, Vec3(0, 1, 0));
}

// The circle cast looks at the discs several at a time and in batches; it must find exactly what
// one look at each shape in turn finds: the nearest within reach, the earlier shape on a tie.
std::optional<CastHit> oneByOne(const std::vector<CastShape>& shapes, Vec2 o, float r, Vec2 d, float reach,
                                std::uint32_t mask) {
    d = d * (1.0f / d.length());  // as the cast makes its direction unit length
    std::optional<CastHit> best;
    float bestT = reach;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (!(shapes[i].layerBit & mask)) continue;
        Vec2 p, n;
        bool overlap;
        float t = sweepCircle(shapes[i], o, d, r, p, n, overlap);
        if (t < 0 || t > bestT || (best && t == bestT)) continue;
        bestT = t;
        best = CastHit{i, Vec3(p.x, 0, p.y), Vec3(n.x, 0, n.y), t};
    }
    return best;
}

TEST(CastGeometry, CircleCastsFindWhatALookAtEachShapeInTurnFinds) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-6, 6), size(0.1f, 0.6f), turn(0, 6.2831853f);
    int hits = 0;
    for (int board = 0; board < 40; ++board) {
        // Up to 70 discs (three batches), rims, and a twin of an earlier disc further on.
        std::vector<CastShape> shapes;
        const int discs = 1 + board * 7 % 70;
        for (int k = 0; k < discs; ++k) {
            shapes.push_back(circle({across(rng), across(rng)}, size(rng)));
            shapes.back().layerBit = k % 5 == 4 ? 2 : 1;
            if (k % 9 == 3)
                shapes.push_back(box({across(rng), across(rng)}, size(rng), size(rng), turn(rng)));
        }
        shapes.push_back(segment({-7, -7}, {7, -7}));
        shapes.push_back(shapes[std::size_t(discs / 2)]);
        for (int cast = 0; cast < 50; ++cast) {
            Vec2 o(across(rng), across(rng));
            float a = turn(rng), r = size(rng);
            Vec2 d(std::cos(a), std::sin(a));
            float reach = cast % 3 == 0 ? 4.0f : 1000.0f;
            for (std::uint32_t mask : {1u, ~0u}) {
                auto want = oneByOne(shapes, o, r, d, reach, mask);
                CastSelection among;
                among.build(shapes, mask, false);
                const CastSelection* selections[] = {nullptr, &among};
                for (const CastSelection* sel : selections) {
                    auto got = castCircle(shapes, {o.x, 0, o.y}, r, {d.x, 0, d.y}, reach, mask, false, sel);
                    ASSERT_EQ(bool(got), bool(want)) << "board " << board << " cast " << cast;
                    if (!want) continue;
                    ++hits;
                    EXPECT_EQ(got->shape, want->shape);
                    EXPECT_EQ(got->distance, want->distance);
                    EXPECT_EQ(got->point, want->point);
                    EXPECT_EQ(got->normal, want->normal);
                }
            }
        }
    }
    EXPECT_GT(hits, 1000);
}

}  // namespace
}  // namespace irorov::physics
