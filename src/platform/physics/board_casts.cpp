// SPDX-License-Identifier: MIT
#include "platform/physics/board_world_impl.h"

namespace irorov::physics {

// The world-space outlines of the live colliders, rebuilt after anything moved or changed.
void BoardWorld::Impl::rebuildCache() const {
    cache.clear();
    for (std::uint32_t i = 0; i < colliders.size(); ++i) {
        const ColliderSlot& c = colliders[i];
        if (!active(c)) continue;
        const b2Transform& xf = host(c)->GetTransform();
        const ColliderDef& d = c.def;
        CastShape q;
        q.collider = i;
        q.body = c.body;
        // One bit per layer, to be tested against a cast's layerMask: layer 3 gives 8. The layer
        // must be below 32, or the shift is undefined.
        q.layerBit = 1u << d.layer;
        q.kind = d.kind;
        q.trigger = d.trigger;
        // Box2D knows only the horizontal plane, so the vertical extent is worked out apart: base
        // 0, centre 0.5 and height 1 span 0 to 1.
        float yc = baseY(c) + d.center.y;
        q.ymin = yc - d.height * 0.5f;
        q.ymax = yc + d.height * 0.5f;
        // Box2D's y is the world's z.
        b2Vec2 off(d.center.x, d.center.z);
        auto plane = [](b2Vec2 v) { return Vec2(v.x, v.y); };
        switch (d.kind) {
            case ShapeKind::Cylinder:
                q.c = plane(b2Mul(xf, off));
                q.r = d.radius;
                break;
            case ShapeKind::Box: {
                q.c = plane(b2Mul(xf, off));
                // The body's turn and the box's own add up: 30 and 15 degrees make 45. Stored as
                // cosine and sine, so casts need no trigonometry per box.
                b2Rot rot = b2Mul(xf.q, b2Rot(d.angle));
                q.cs = rot.c;
                q.sn = rot.s;
                q.hx = d.halfExtents.x;
                q.hz = d.halfExtents.z;
                break;
            }
            case ShapeKind::Segment:
                // The ends are relative to the collider's centre, which is why the offset is added
                // before the body's transform.
                q.p1 = plane(b2Mul(xf, off + b2Vec2(d.a.x, d.a.y)));
                q.p2 = plane(b2Mul(xf, off + b2Vec2(d.b.x, d.b.y)));
                break;
        }
        cache.push_back(q);
    }
    cacheDirty = false;
    // These selections were built from the old cache and would no longer match its entries.
    castLists.clear();
}

// One selection is kept for each pair of mask and trigger flag, and built on first use. The
// reference points into castLists, so it must not be held across a rebuild, which clears them.
const CastSelection& BoardWorld::Impl::castList(std::uint32_t layerMask, bool includeTriggers) const {
    for (const CastList& l : castLists)
        if (l.layerMask == layerMask && l.includeTriggers == includeTriggers) return l.shapes;
    CastList& l = castLists.emplace_back(CastList{layerMask, includeTriggers, {}});
    l.shapes.build(cache, layerMask, includeTriggers);
    return l.shapes;
}

// `h.shape` is an index into the cache, so the cache must not be rebuilt between the cast and this
// call. A collider without a body gives an empty BodyId.
Hit BoardWorld::Impl::hitOf(const CastHit& h) const {
    const CastShape& q = cache[h.shape];
    BodyId body = q.body == kNoSlot ? BodyId{} : bodyId(q.body);
    return Hit{colliderId(q.collider), body, h.point, h.normal, h.distance};
}

std::optional<Hit> BoardWorld::rayCast(Vec3 origin, Vec3 direction, float maxDistance,
                                       std::uint32_t layerMask, bool includeTriggers) const {
    const auto& shapes = impl_->castShapes();
    auto h = castRay(shapes, origin, direction, maxDistance, layerMask, includeTriggers);
    if (!h) return std::nullopt;
    return impl_->hitOf(*h);
}

std::optional<Hit> BoardWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                          std::uint32_t layerMask, bool includeTriggers) const {
    // Fetched before castList(), which builds its selection from the cache as it stands.
    const auto& shapes = impl_->castShapes();
    auto h = castCircle(shapes, origin, radius, direction, maxDistance, layerMask, includeTriggers,
                        &impl_->castList(layerMask, includeTriggers));
    if (!h) return std::nullopt;
    return impl_->hitOf(*h);
}

}  // namespace irorov::physics
