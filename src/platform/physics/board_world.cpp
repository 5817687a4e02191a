#include "platform/physics/board_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace irorov::physics {

ColliderDef ColliderDef::cylinder(float radius, float height) {
    ColliderDef d;
    d.kind = ShapeKind::Cylinder;
    d.radius = radius;
    d.height = height;
    return d;
}

ColliderDef ColliderDef::box(Vec3 halfExtents, float angle) {
    ColliderDef d;
    d.kind = ShapeKind::Box;
    d.halfExtents = halfExtents;
    d.angle = angle;
    d.height = 2 * halfExtents.y;
    return d;
}

ColliderDef ColliderDef::segment(Vec2 a, Vec2 b, float height) {
    ColliderDef d;
    d.kind = ShapeKind::Segment;
    d.a = a;
    d.b = b;
    d.height = height;
    return d;
}

namespace {

constexpr std::uint32_t kNone = 0xffffffffu;

struct Hole {
    float x, z, radius, depth;
    bool alive = true;
};

struct BodySlot {
    b2Body* b2 = nullptr;
    bool alive = false;
    BodyType type = BodyType::Dynamic;
    std::uint8_t constraints = 0;
    float mass = 1;
    bool enabled = true;
    void* user = nullptr;
    // Our own vertical axis.
    float y = 0;
    float vy = 0;
    float supportY = 0;  // height on the board before the fall began
    int hole = -1;       // hole the centre is over, -1 on the board
    bool captured = false;
    bool atBottom = false;
    b2Vec2 pendingForce{0, 0};
    float pendingForceY = 0;
    float lockX = 0, lockZ = 0;  // held coordinates of a single frozen plane axis
    std::vector<std::uint32_t> colliders;
};

struct ColliderSlot {
    b2Fixture* fx = nullptr;
    bool alive = false;
    std::uint32_t body = kNone;
    ColliderDef def;
};

// World-space geometry of one collider, rebuilt lazily for queries.
struct QueryShape {
    std::uint32_t collider;
    std::uint32_t body;
    std::uint32_t layerBit;
    ShapeKind kind;
    bool trigger;
    b2Vec2 c;      // centre (cylinder, box)
    float r;       // cylinder radius
    float cs, sn;  // box axes: x axis (cs, sn), z axis (-sn, cs)
    float hx, hz;
    b2Vec2 p1, p2;  // segment
    float ymin, ymax;
};

float dot(b2Vec2 a, b2Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Constant deceleration dv, never reversing the velocity.
void coulomb(b2Vec2& v, float dv) {
    float s = v.Length();
    if (s <= dv) {
        v.SetZero();
    } else {
        v *= (s - dv) / s;
    }
}

void coulomb(float& w, float dw) {
    if (std::fabs(w) <= dw) {
        w = 0;
    } else {
        w -= w > 0 ? dw : -dw;
    }
}

// Entry of the ray o + t d (t >= 0) into a circle; the smallest t, or a negative value for a miss.
float rayCircle(b2Vec2 o, b2Vec2 d, b2Vec2 c, float r) {
    b2Vec2 f = o - c;
    float a = dot(d, d);
    float b = dot(f, d);
    float cc = dot(f, f) - r * r;
    if (b >= 0 || a <= 0) return -1;
    float disc = b * b - a * cc;
    if (disc < 0) return -1;
    return (-b - std::sqrt(disc)) / a;
}

}  // namespace

struct BoardWorld::Impl : public b2ContactListener, public b2ContactFilter {
    WorldSettings settings;
    std::unique_ptr<b2World> world;
    b2Body* ground = nullptr;
    std::vector<BodySlot> bodies;
    std::vector<ColliderSlot> colliders;
    std::vector<Hole> holes;
    std::vector<Event> events;
    std::vector<std::uint64_t> overlaps;  // trigger pairs overlapping after the last step
    std::vector<std::uint64_t> scratchPairs;
    std::vector<std::uint32_t> scratchFound;
    double accumulator = 0;
    std::uint64_t steps = 0;
    mutable std::vector<QueryShape> cache;
    mutable bool cacheDirty = true;

    explicit Impl(const WorldSettings& s) : settings(s) {
        world = std::make_unique<b2World>(b2Vec2(0, 0));
        world->SetAllowSleeping(false);
        world->SetContinuousPhysics(true);
        world->SetContactListener(this);
        world->SetContactFilter(this);
        b2BodyDef gd;
        gd.type = b2_staticBody;
        ground = world->CreateBody(&gd);
    }

    BodySlot& body(BodyId id) {
        assert(id.index < bodies.size() && bodies[id.index].alive && "dead or invalid body");
        return bodies[id.index];
    }
    const BodySlot& body(BodyId id) const {
        assert(id.index < bodies.size() && bodies[id.index].alive && "dead or invalid body");
        return bodies[id.index];
    }
    ColliderSlot& col(ColliderId id) {
        assert(id.index < colliders.size() && colliders[id.index].alive && "dead or invalid collider");
        return colliders[id.index];
    }
    const ColliderSlot& col(ColliderId id) const {
        assert(id.index < colliders.size() && colliders[id.index].alive && "dead or invalid collider");
        return colliders[id.index];
    }
    static std::uint32_t indexOf(b2Fixture* fx) {
        return static_cast<std::uint32_t>(fx->GetUserData().pointer - 1);
    }

    b2BodyType effectiveType(const BodySlot& s) const {
        switch (s.type) {
            case BodyType::Static:
                return b2_staticBody;
            case BodyType::Kinematic:
                return b2_kinematicBody;
            case BodyType::Dynamic:
                break;
        }
        // Frozen in the plane: an immovable obstacle.
        bool held = (s.constraints & freeze::kPosX) && (s.constraints & freeze::kPosZ);
        return held ? b2_kinematicBody : b2_dynamicBody;
    }
    bool dynamic(const BodySlot& s) const { return s.b2->GetType() == b2_dynamicBody; }
    bool yFree(const BodySlot& s) const {
        return s.type == BodyType::Dynamic && !(s.constraints & freeze::kPosY);
    }
    bool supported(const BodySlot& s) const { return s.hole < 0 || s.atBottom; }
    float spinRadius(const BodySlot& s) const {
        float r = 0;
        for (auto ci : s.colliders) {
            const auto& d = colliders[ci].def;
            if (d.kind == ShapeKind::Cylinder) r = std::max(r, d.radius);
        }
        return r;
    }

    void applyMass(BodySlot& s) {
        if (s.b2->GetType() != b2_dynamicBody) return;
        float area = 0, inertia = 0;
        for (auto ci : s.colliders) {
            b2MassData md;
            colliders[ci].fx->GetMassData(&md);
            area += md.mass;
            inertia += md.I;
        }
        b2MassData md;
        md.mass = s.mass;
        md.center.SetZero();
        md.I = area > 0 ? inertia * s.mass / area : 0.5f * s.mass * 0.0625f;
        s.b2->SetMassData(&md);
    }

    void applyType(BodySlot& s) {
        b2BodyType t = effectiveType(s);
        if (s.b2->GetType() != t) {
            s.b2->SetType(t);
            if (t != b2_dynamicBody) {
                s.b2->SetLinearVelocity(b2Vec2(0, 0));
                s.b2->SetAngularVelocity(0);
            }
        }
        s.b2->SetFixedRotation((s.constraints & freeze::kRotY) != 0);
        applyMass(s);
    }

    void refilter(BodySlot& s) {
        for (auto ci : s.colliders) colliders[ci].fx->Refilter();
    }

    int holeAt(b2Vec2 p) const {
        for (std::size_t i = 0; i < holes.size(); ++i) {
            if (!holes[i].alive) continue;
            float dx = p.x - holes[i].x, dz = p.y - holes[i].z;
            if (dx * dx + dz * dz < holes[i].radius * holes[i].radius) return static_cast<int>(i);
        }
        return -1;
    }

    void leaveHole(BodySlot& s) {
        bool wasCaptured = s.captured;
        s.hole = -1;
        s.captured = false;
        s.atBottom = false;
        s.vy = 0;
        if (wasCaptured) refilter(s);
    }

    // Fall into a hole, capture, the hole's bottom and its wall.
    void verticalStep(BodySlot& s, float h) {
        if (!yFree(s)) return;
        b2Vec2 p = s.b2->GetPosition();
        if (!s.captured) {
            int hole = holeAt(p);
            if (hole < 0) {
                if (s.hole >= 0) {  // skipped over the hole: back on the board
                    s.y = s.supportY;
                    leaveHole(s);
                }
                return;
            }
            if (s.hole != hole) {
                s.hole = hole;
                s.supportY = s.y;
                s.vy = 0;
                s.atBottom = false;
            }
        }
        const Hole& hl = holes[static_cast<std::size_t>(s.hole)];
        if (!s.atBottom) {
            s.vy -= settings.gravity * h;
            s.y += s.vy * h;
            float bottom = s.supportY - hl.depth;
            if (s.y <= bottom) {
                s.y = bottom;
                s.vy = 0;
                s.atBottom = true;
            }
        }
        if (!s.captured && (s.supportY - s.y >= settings.captureDepth || s.atBottom)) {
            s.captured = true;
            refilter(s);
        }
        if (s.captured) {
            // The hole's wall: the centre stays within the hole, and hitting the wall stops the slide.
            float dx = p.x - hl.x, dz = p.y - hl.z;
            float d2 = dx * dx + dz * dz;
            if (d2 > hl.radius * hl.radius) {
                float k = hl.radius / std::sqrt(d2) * 0.999f;
                s.b2->SetTransform(b2Vec2(hl.x + dx * k, hl.z + dz * k), s.b2->GetAngle());
                if (dynamic(s)) s.b2->SetLinearVelocity(b2Vec2(0, 0));
            }
        }
    }

    void frictionHalf(BodySlot& s, float h) {
        if (!dynamic(s) || !supported(s)) return;
        float mug = settings.boardFriction * settings.gravity;
        b2Vec2 v = s.b2->GetLinearVelocity();
        coulomb(v, mug * h * 0.5f);
        s.b2->SetLinearVelocity(v);
        float r = spinRadius(s);
        if (r > 0 && !(s.constraints & freeze::kRotY)) {
            // A disc spinning on the board: friction torque (2/3) mu m g r over inertia m r^2 / 2.
            float w = s.b2->GetAngularVelocity();
            coulomb(w, (4.0f / 3.0f) * mug / r * h * 0.5f);
            s.b2->SetAngularVelocity(w);
        }
    }

    void holdSingleAxes(BodySlot& s, bool restorePosition) {
        std::uint8_t c = s.constraints;
        bool fx = (c & freeze::kPosX) != 0, fz = (c & freeze::kPosZ) != 0;
        if (fx == fz || !dynamic(s)) return;  // none, or both (then the body is kinematic)
        b2Vec2 v = s.b2->GetLinearVelocity();
        if (fx) v.x = 0;
        if (fz) v.y = 0;
        s.b2->SetLinearVelocity(v);
        if (restorePosition) {
            b2Vec2 p = s.b2->GetPosition();
            if (fx) p.x = s.lockX;
            if (fz) p.y = s.lockZ;
            s.b2->SetTransform(p, s.b2->GetAngle());
        }
    }

    float baseY(const ColliderSlot& c) const { return c.body == kNone ? 0.0f : bodies[c.body].y; }
    b2Body* host(const ColliderSlot& c) const { return c.body == kNone ? ground : bodies[c.body].b2; }
    bool hostEnabled(const ColliderSlot& c) const { return c.body == kNone || bodies[c.body].enabled; }
    bool onRigidBody(const ColliderSlot& c) const {
        return c.body != kNone && bodies[c.body].type != BodyType::Static;
    }
    bool active(const ColliderSlot& c) const { return c.alive && c.def.enabled && hostEnabled(c); }

    static bool layersMeet(const ColliderDef& a, const ColliderDef& b) {
        return (a.collideMask & (1u << b.layer)) && (b.collideMask & (1u << a.layer));
    }

    // b2ContactFilter: solid contacts only; triggers are tracked by updateTriggers.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const ColliderSlot& a = colliders[indexOf(fa)];
        const ColliderSlot& b = colliders[indexOf(fb)];
        if (!a.def.enabled || !b.def.enabled || a.def.trigger || b.def.trigger) return false;
        if (!layersMeet(a.def, b.def)) return false;
        if (a.body != kNone && bodies[a.body].captured) return false;
        if (b.body != kNone && bodies[b.body].captured) return false;
        return true;
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        const ColliderSlot& a = colliders[indexOf(fa)];
        const ColliderSlot& b = colliders[indexOf(fb)];
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        b2Vec2 p = contact->GetManifold()->pointCount > 0 ? wm.points[0] : fa->GetBody()->GetPosition();
        b2Vec2 rel = fb->GetBody()->GetLinearVelocityFromWorldPoint(p) -
                     fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
        float vya = a.body == kNone ? 0.0f : bodies[a.body].vy,
              vyb = b.body == kNone ? 0.0f : bodies[b.body].vy;
        Event e;
        e.type = EventType::ContactBegin;
        e.a = ColliderId{indexOf(fa)};
        e.b = ColliderId{indexOf(fb)};
        e.bodyA = BodyId{a.body};
        e.bodyB = BodyId{b.body};
        e.point = Vec3(p.x, baseY(a) + a.def.center.y, p.y);
        e.normal = Vec3(wm.normal.x, 0, wm.normal.y);
        e.relativeSpeed = std::max(0.0f, -dot(rel, wm.normal));
        e.relativeVelocity = Vec3(rel.x, vyb - vya, rel.y);
        events.push_back(e);
    }

    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        const b2Fixture* fa = contact->GetFixtureA();
        const b2Fixture* fb = contact->GetFixtureB();
        contact->SetRestitution(std::min(fa->GetRestitution(), fb->GetRestitution()));
        contact->SetRestitutionThreshold(settings.restitutionThreshold);
    }

    struct Finder : public b2QueryCallback {
        std::vector<std::uint32_t>* out;
        bool ReportFixture(b2Fixture* fx) override {
            out->push_back(indexOf(fx));
            return true;
        }
    };

    bool overlap3d(const ColliderSlot& a, const ColliderSlot& b) const {
        float ya = baseY(a) + a.def.center.y, yb = baseY(b) + b.def.center.y;
        float ha = a.def.height * 0.5f, hb = b.def.height * 0.5f;
        if (!(ya - ha < yb + hb && yb - hb < ya + ha)) return false;
        const b2Transform& xa = host(a)->GetTransform();
        const b2Transform& xb = host(b)->GetTransform();
        const b2Shape* sa = a.fx->GetShape();
        const b2Shape* sb = b.fx->GetShape();
        if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_circle) {
            b2Vec2 ca = b2Mul(xa, static_cast<const b2CircleShape*>(sa)->m_p);
            b2Vec2 cb = b2Mul(xb, static_cast<const b2CircleShape*>(sb)->m_p);
            float r = sa->m_radius + sb->m_radius;
            return b2DistanceSquared(ca, cb) < r * r;
        }
        return b2TestOverlap(sa, 0, sb, 0, xa, xb);
    }

    void updateTriggers() {
        scratchPairs.clear();
        Finder finder;
        finder.out = &scratchFound;
        for (std::uint32_t i = 0; i < colliders.size(); ++i) {
            const ColliderSlot& t = colliders[i];
            if (!t.def.trigger || !active(t)) continue;
            scratchFound.clear();
            world->QueryAABB(&finder, t.fx->GetAABB(0));
            for (std::uint32_t j : scratchFound) {
                if (j == i) continue;
                const ColliderSlot& o = colliders[j];
                if (!active(o)) continue;
                if (!onRigidBody(t) && !onRigidBody(o)) continue;
                if (t.body == o.body) continue;
                if (!layersMeet(t.def, o.def)) continue;
                if (!overlap3d(t, o)) continue;
                std::uint32_t lo = std::min(i, j), hi = std::max(i, j);
                scratchPairs.push_back((std::uint64_t(lo) << 32) | hi);
            }
        }
        std::sort(scratchPairs.begin(), scratchPairs.end());
        scratchPairs.erase(std::unique(scratchPairs.begin(), scratchPairs.end()), scratchPairs.end());
        auto emit = [this](EventType type, std::uint64_t key) {
            Event e;
            e.type = type;
            e.a = ColliderId{std::uint32_t(key >> 32)};
            e.b = ColliderId{std::uint32_t(key & 0xffffffffu)};
            e.bodyA = BodyId{colliders[e.a.index].body};
            e.bodyB = BodyId{colliders[e.b.index].body};
            events.push_back(e);
        };
        // Leaves first, so that a body moving from one volume to the next leaves before it enters.
        {
            std::size_t i = 0, j = 0;
            while (i < overlaps.size()) {
                if (j < scratchPairs.size() && scratchPairs[j] < overlaps[i]) {
                    ++j;
                } else if (j < scratchPairs.size() && scratchPairs[j] == overlaps[i]) {
                    ++i, ++j;
                } else {
                    emit(EventType::TriggerLeave, overlaps[i++]);
                }
            }
        }
        {
            std::size_t i = 0, j = 0;
            while (j < scratchPairs.size()) {
                if (i < overlaps.size() && overlaps[i] < scratchPairs[j]) {
                    ++i;
                } else if (i < overlaps.size() && overlaps[i] == scratchPairs[j]) {
                    ++i, ++j;
                } else {
                    emit(EventType::TriggerEnter, scratchPairs[j++]);
                }
            }
        }
        overlaps.swap(scratchPairs);
    }

    void forgetPairs(std::uint32_t collider) {
        std::erase_if(overlaps, [collider](std::uint64_t k) {
            return std::uint32_t(k >> 32) == collider || std::uint32_t(k & 0xffffffffu) == collider;
        });
    }

    void step() {
        const float h = settings.step;
        for (auto& s : bodies) {
            if (!s.alive || !s.enabled || !dynamic(s)) {
                s.pendingForce.SetZero();
                s.pendingForceY = 0;
                continue;
            }
            b2Vec2 v = s.b2->GetLinearVelocity();
            v += (h / s.mass) * s.pendingForce;
            if (s.hole >= 0 && !s.atBottom && yFree(s)) s.vy += s.pendingForceY * h / s.mass;
            s.pendingForce.SetZero();
            s.pendingForceY = 0;
            s.b2->SetLinearVelocity(v);
            holdSingleAxes(s, false);
            frictionHalf(s, h);
        }
        world->Step(h, settings.velocityIterations, settings.positionIterations);
        for (auto& s : bodies) {
            if (!s.alive || !s.enabled || s.type == BodyType::Static) continue;
            verticalStep(s, h);
            holdSingleAxes(s, true);
            frictionHalf(s, h);
        }
        updateTriggers();
        ++steps;
        cacheDirty = true;
    }

    void rebuildCache() const {
        cache.clear();
        for (std::uint32_t i = 0; i < colliders.size(); ++i) {
            const ColliderSlot& c = colliders[i];
            if (!active(c)) continue;
            const b2Transform& xf = host(c)->GetTransform();
            const ColliderDef& d = c.def;
            QueryShape q{};
            q.collider = i;
            q.body = c.body;
            q.layerBit = 1u << d.layer;
            q.kind = d.kind;
            q.trigger = d.trigger;
            float yc = baseY(c) + d.center.y;
            q.ymin = yc - d.height * 0.5f;
            q.ymax = yc + d.height * 0.5f;
            b2Vec2 off(d.center.x, d.center.z);
            switch (d.kind) {
                case ShapeKind::Cylinder:
                    q.c = b2Mul(xf, off);
                    q.r = d.radius;
                    break;
                case ShapeKind::Box: {
                    q.c = b2Mul(xf, off);
                    b2Rot rot = b2Mul(xf.q, b2Rot(d.angle));
                    q.cs = rot.c;
                    q.sn = rot.s;
                    q.hx = d.halfExtents.x;
                    q.hz = d.halfExtents.z;
                    break;
                }
                case ShapeKind::Segment:
                    q.p1 = b2Mul(xf, off + b2Vec2(d.a.x, d.a.y));
                    q.p2 = b2Mul(xf, off + b2Vec2(d.b.x, d.b.y));
                    break;
            }
            cache.push_back(q);
        }
        cacheDirty = false;
    }
    const std::vector<QueryShape>& queryShapes() const {
        if (cacheDirty) rebuildCache();
        return cache;
    }
};

// ---------------------------------------------------------------------------------------------

BoardWorld::BoardWorld(const WorldSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}
BoardWorld::~BoardWorld() = default;

const WorldSettings& BoardWorld::settings() const {
    return impl_->settings;
}
void BoardWorld::setBoardFriction(float mu) {
    impl_->settings.boardFriction = mu;
}
void BoardWorld::setGravity(float g) {
    impl_->settings.gravity = g;
}

void BoardWorld::setStep(float seconds) {
    if (seconds > 0) impl_->settings.step = seconds;
}
void BoardWorld::setRestitutionThreshold(float speed) {
    impl_->settings.restitutionThreshold = speed;
    for (auto& c : impl_->colliders)
        if (c.alive) c.fx->SetRestitutionThreshold(speed);
}
void BoardWorld::setCaptureDepth(float depth) {
    impl_->settings.captureDepth = depth;
}

int BoardWorld::addHole(float x, float z, float radius, float depth) {
    impl_->holes.push_back(Hole{x, z, radius, depth});
    return static_cast<int>(impl_->holes.size() - 1);
}
void BoardWorld::removeHole(int hole) {
    auto& w = *impl_;
    if (hole < 0 || std::size_t(hole) >= w.holes.size()) return;
    w.holes[std::size_t(hole)].alive = false;
    for (auto& s : w.bodies) {
        if (s.alive && s.hole == hole) {
            s.y = s.supportY;
            w.leaveHole(s);
        }
    }
}
void BoardWorld::clearHoles() {
    impl_->holes.clear();
    for (auto& s : impl_->bodies) {
        if (s.alive && s.hole >= 0) impl_->leaveHole(s);
    }
}

BodyId BoardWorld::createBody(const BodyDef& def) {
    auto& w = *impl_;
    BodySlot s;
    s.alive = true;
    s.type = def.type;
    s.constraints = def.constraints;
    s.mass = def.mass > 0 ? def.mass : 1.0f;
    s.enabled = def.enabled;
    s.user = def.user;
    s.y = def.position.y;
    s.lockX = def.position.x;
    s.lockZ = def.position.z;
    b2BodyDef bd;
    bd.type = w.effectiveType(s);
    bd.position.Set(def.position.x, def.position.z);
    bd.angle = def.angle;
    bd.linearDamping = def.linearDrag;
    bd.angularDamping = def.angularDrag;
    bd.bullet = def.bullet;
    bd.fixedRotation = (def.constraints & freeze::kRotY) != 0;
    bd.enabled = def.enabled;
    bd.allowSleep = false;
    bd.userData.pointer = w.bodies.size() + 1;
    s.b2 = w.world->CreateBody(&bd);
    w.bodies.push_back(std::move(s));
    w.applyMass(w.bodies.back());
    w.cacheDirty = true;
    return BodyId{static_cast<std::uint32_t>(w.bodies.size() - 1)};
}

void BoardWorld::destroyBody(BodyId id) {
    auto& w = *impl_;
    BodySlot& s = w.body(id);
    for (auto ci : s.colliders) {
        w.forgetPairs(ci);
        w.colliders[ci].alive = false;
        w.colliders[ci].fx = nullptr;
    }
    s.colliders.clear();
    w.world->DestroyBody(s.b2);
    s.b2 = nullptr;
    s.alive = false;
    w.cacheDirty = true;
}

bool BoardWorld::alive(BodyId id) const {
    return id.index < impl_->bodies.size() && impl_->bodies[id.index].alive;
}
void* BoardWorld::user(BodyId id) const {
    return impl_->body(id).user;
}
void BoardWorld::setUser(BodyId id, void* user) {
    impl_->body(id).user = user;
}
BodyType BoardWorld::type(BodyId id) const {
    return impl_->body(id).type;
}

void BoardWorld::setType(BodyId id, BodyType type) {
    BodySlot& s = impl_->body(id);
    s.type = type;
    impl_->applyType(s);
    impl_->cacheDirty = true;
}

float BoardWorld::mass(BodyId id) const {
    return impl_->body(id).mass;
}
void BoardWorld::setMass(BodyId id, float mass) {
    BodySlot& s = impl_->body(id);
    s.mass = mass > 0 ? mass : s.mass;
    impl_->applyMass(s);
}

void BoardWorld::setDrag(BodyId id, float linear, float angular) {
    BodySlot& s = impl_->body(id);
    s.b2->SetLinearDamping(linear);
    s.b2->SetAngularDamping(angular);
}
float BoardWorld::linearDrag(BodyId id) const {
    return impl_->body(id).b2->GetLinearDamping();
}
float BoardWorld::angularDrag(BodyId id) const {
    return impl_->body(id).b2->GetAngularDamping();
}
void BoardWorld::setBullet(BodyId id, bool bullet) {
    impl_->body(id).b2->SetBullet(bullet);
}
std::uint8_t BoardWorld::constraints(BodyId id) const {
    return impl_->body(id).constraints;
}

void BoardWorld::setConstraints(BodyId id, std::uint8_t flags) {
    BodySlot& s = impl_->body(id);
    if (s.constraints == flags) return;
    s.constraints = flags;
    b2Vec2 p = s.b2->GetPosition();
    s.lockX = p.x;
    s.lockZ = p.y;
    if (flags & freeze::kPosY) s.vy = 0;
    impl_->applyType(s);
}

bool BoardWorld::enabled(BodyId id) const {
    return impl_->body(id).enabled;
}
void BoardWorld::setEnabled(BodyId id, bool enabled) {
    BodySlot& s = impl_->body(id);
    if (s.enabled == enabled) return;
    s.enabled = enabled;
    s.b2->SetEnabled(enabled);
    if (!enabled)
        for (auto ci : s.colliders) impl_->forgetPairs(ci);
    impl_->cacheDirty = true;
}

Vec3 BoardWorld::position(BodyId id) const {
    const BodySlot& s = impl_->body(id);
    b2Vec2 p = s.b2->GetPosition();
    return {p.x, s.y, p.y};
}

void BoardWorld::setPosition(BodyId id, Vec3 position) {
    auto& w = *impl_;
    BodySlot& s = w.body(id);
    b2Vec2 p(position.x, position.z);
    s.b2->SetTransform(p, s.b2->GetAngle());
    s.lockX = p.x;
    s.lockZ = p.y;
    int hole = w.holes.empty() ? -1 : w.holeAt(p);
    if (s.hole >= 0 && hole == s.hole) {
        // Still inside the same hole: the fall goes on from the new height.
        s.y = position.y;
        if (s.atBottom && s.y > s.supportY - w.holes[std::size_t(hole)].depth) s.atBottom = false;
    } else {
        if (s.hole >= 0) w.leaveHole(s);
        s.y = position.y;
        s.vy = 0;
    }
    w.cacheDirty = true;
}

float BoardWorld::angle(BodyId id) const {
    return impl_->body(id).b2->GetAngle();
}
void BoardWorld::setAngle(BodyId id, float radians) {
    BodySlot& s = impl_->body(id);
    s.b2->SetTransform(s.b2->GetPosition(), radians);
    impl_->cacheDirty = true;
}

Vec3 BoardWorld::velocity(BodyId id) const {
    const BodySlot& s = impl_->body(id);
    b2Vec2 v = s.b2->GetLinearVelocity();
    return {v.x, s.vy, v.y};
}

void BoardWorld::setVelocity(BodyId id, Vec3 velocity) {
    auto& w = *impl_;
    BodySlot& s = w.body(id);
    if (w.dynamic(s)) {
        s.b2->SetLinearVelocity(b2Vec2(velocity.x, velocity.z));
        w.holdSingleAxes(s, false);
    }
    if (s.hole >= 0 && w.yFree(s)) {
        s.vy = velocity.y;
        if (s.vy > 0) s.atBottom = false;
    }
}

float BoardWorld::angularVelocity(BodyId id) const {
    return impl_->body(id).b2->GetAngularVelocity();
}
void BoardWorld::setAngularVelocity(BodyId id, float radiansPerSecond) {
    BodySlot& s = impl_->body(id);
    if (impl_->dynamic(s)) s.b2->SetAngularVelocity(radiansPerSecond);
}

void BoardWorld::addForce(BodyId id, Vec3 force, ForceMode mode) {
    auto& w = *impl_;
    BodySlot& s = w.body(id);
    if (!w.dynamic(s) || !s.enabled) return;
    if (mode == ForceMode::Force) {
        s.pendingForce += b2Vec2(force.x, force.z);
        s.pendingForceY += force.y;
        return;
    }
    s.b2->SetLinearVelocity(s.b2->GetLinearVelocity() + (1.0f / s.mass) * b2Vec2(force.x, force.z));
    w.holdSingleAxes(s, false);
    if (s.hole >= 0 && !s.atBottom && w.yFree(s)) s.vy += force.y / s.mass;
}

bool BoardWorld::falling(BodyId id) const {
    const BodySlot& s = impl_->body(id);
    return s.hole >= 0 && !s.atBottom;
}
bool BoardWorld::inHole(BodyId id) const {
    return impl_->body(id).captured;
}

ColliderId BoardWorld::createCollider(BodyId bodyId, const ColliderDef& def) {
    auto& w = *impl_;
    assert(def.layer >= 0 && def.layer < 32 && "layer out of range");
    b2Body* hostBody = w.ground;
    if (bodyId.valid()) hostBody = w.body(bodyId).b2;
    ColliderSlot c;
    c.alive = true;
    c.body = bodyId.valid() ? bodyId.index : kNone;
    c.def = def;
    c.def.layer = std::clamp(def.layer, 0, 31);
    if (def.kind == ShapeKind::Box) c.def.height = 2 * def.halfExtents.y;

    b2CircleShape circle;
    b2PolygonShape poly;
    b2EdgeShape edge;
    b2FixtureDef fd;
    b2Vec2 off(def.center.x, def.center.z);
    switch (def.kind) {
        case ShapeKind::Cylinder:
            circle.m_p = off;
            circle.m_radius = def.radius;
            fd.shape = &circle;
            break;
        case ShapeKind::Box:
            poly.SetAsBox(def.halfExtents.x, def.halfExtents.z, off, def.angle);
            fd.shape = &poly;
            break;
        case ShapeKind::Segment:
            edge.SetTwoSided(off + b2Vec2(def.a.x, def.a.y), off + b2Vec2(def.b.x, def.b.y));
            fd.shape = &edge;
            break;
    }
    fd.friction = def.material.friction;
    fd.restitution = def.material.restitution;
    fd.restitutionThreshold = w.settings.restitutionThreshold;
    fd.density = 1;
    fd.isSensor = def.trigger;
    fd.userData.pointer = w.colliders.size() + 1;
    w.colliders.push_back(c);
    // The fixture's user data must be in place before Box2D asks the filter about it.
    w.colliders.back().fx = hostBody->CreateFixture(&fd);
    auto index = static_cast<std::uint32_t>(w.colliders.size() - 1);
    if (bodyId.valid()) {
        BodySlot& s = w.body(bodyId);
        s.colliders.push_back(index);
        w.applyMass(s);
    }
    w.cacheDirty = true;
    return ColliderId{index};
}

ColliderId BoardWorld::createStaticCollider(const ColliderDef& def) {
    return createCollider(BodyId{}, def);
}

void BoardWorld::destroyCollider(ColliderId id) {
    auto& w = *impl_;
    ColliderSlot& c = w.col(id);
    w.forgetPairs(id.index);
    w.host(c)->DestroyFixture(c.fx);
    c.fx = nullptr;
    c.alive = false;
    if (c.body != kNone) {
        BodySlot& s = w.bodies[c.body];
        std::erase(s.colliders, id.index);
        w.applyMass(s);
    }
    w.cacheDirty = true;
}

bool BoardWorld::alive(ColliderId id) const {
    return id.index < impl_->colliders.size() && impl_->colliders[id.index].alive;
}
BodyId BoardWorld::bodyOf(ColliderId id) const {
    return BodyId{impl_->col(id).body};
}
void* BoardWorld::user(ColliderId id) const {
    return impl_->col(id).def.user;
}
void BoardWorld::setUser(ColliderId id, void* user) {
    impl_->col(id).def.user = user;
}
const ColliderDef& BoardWorld::def(ColliderId id) const {
    return impl_->col(id).def;
}
bool BoardWorld::isTrigger(ColliderId id) const {
    return impl_->col(id).def.trigger;
}

void BoardWorld::setTrigger(ColliderId id, bool trigger) {
    ColliderSlot& c = impl_->col(id);
    if (c.def.trigger == trigger) return;
    c.def.trigger = trigger;
    c.fx->SetSensor(trigger);
    c.fx->Refilter();
    impl_->cacheDirty = true;
}

bool BoardWorld::enabled(ColliderId id) const {
    return impl_->col(id).def.enabled;
}
void BoardWorld::setEnabled(ColliderId id, bool enabled) {
    ColliderSlot& c = impl_->col(id);
    if (c.def.enabled == enabled) return;
    c.def.enabled = enabled;
    c.fx->Refilter();
    if (!enabled) impl_->forgetPairs(id.index);
    impl_->cacheDirty = true;
}

void BoardWorld::setMaterial(ColliderId id, const Material& material) {
    ColliderSlot& c = impl_->col(id);
    c.def.material = material;
    c.fx->SetFriction(material.friction);
    c.fx->SetRestitution(material.restitution);
}

void BoardWorld::setLayer(ColliderId id, int layer, std::uint32_t collideMask) {
    ColliderSlot& c = impl_->col(id);
    assert(layer >= 0 && layer < 32 && "layer out of range");
    c.def.layer = std::clamp(layer, 0, 31);
    c.def.collideMask = collideMask;
    c.fx->Refilter();
    impl_->cacheDirty = true;
}

void BoardWorld::setVerticalExtent(ColliderId id, float centerY, float height) {
    ColliderSlot& c = impl_->col(id);
    c.def.center.y = centerY;
    c.def.height = height;
    if (c.def.kind == ShapeKind::Box) c.def.halfExtents.y = height * 0.5f;
    impl_->cacheDirty = true;
}

int BoardWorld::advance(float frameTime, const std::function<void()>& afterStep) {
    auto& w = *impl_;
    if (!(frameTime > 0)) return 0;
    w.accumulator += frameTime;
    const double h = w.settings.step;
    int n = 0;
    // A small tolerance keeps frame times that are exact multiples of the step from losing one.
    while (w.accumulator + 1e-9 >= h && n < w.settings.maxStepsPerFrame) {
        w.step();
        w.accumulator -= h;
        ++n;
        if (afterStep) afterStep();
    }
    if (w.accumulator + 1e-9 >= h) w.accumulator = 0;  // too far behind: drop the backlog
    if (w.accumulator < 0) w.accumulator = 0;
    return n;
}

void BoardWorld::stepOnce() {
    impl_->step();
}
std::uint64_t BoardWorld::stepCount() const {
    return impl_->steps;
}

std::vector<Event> BoardWorld::takeEvents() {
    std::vector<Event> out;
    out.swap(impl_->events);
    return out;
}
const std::vector<Event>& BoardWorld::pendingEvents() const {
    return impl_->events;
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The interval of t in which the ray o + t d lies inside the shape's plane outline, with the outward
// normal at entry. False when the ray misses it.
bool planeInterval(const QueryShape& q, b2Vec2 o, b2Vec2 d, float& tIn, float& tOut, b2Vec2& nIn) {
    switch (q.kind) {
        case ShapeKind::Cylinder: {
            b2Vec2 f = o - q.c;
            float a = dot(d, d);
            float cc = dot(f, f) - q.r * q.r;
            if (a < 1e-12f) {
                if (cc > 0) return false;
                tIn = -kInf;
                tOut = kInf;
                nIn.SetZero();
                return true;
            }
            float b = dot(f, d);
            float disc = b * b - a * cc;
            if (disc < 0) return false;
            float sq = std::sqrt(disc);
            tIn = (-b - sq) / a;
            tOut = (-b + sq) / a;
            nIn = f + tIn * d;
            nIn.Normalize();
            return true;
        }
        case ShapeKind::Box: {
            b2Vec2 ex(q.cs, q.sn), ez(-q.sn, q.cs);
            b2Vec2 f = o - q.c;
            float lo[2] = {dot(f, ex), dot(f, ez)};
            float ld[2] = {dot(d, ex), dot(d, ez)};
            float he[2] = {q.hx, q.hz};
            tIn = -kInf;
            tOut = kInf;
            nIn.SetZero();
            for (int k = 0; k < 2; ++k) {
                if (std::fabs(ld[k]) < 1e-12f) {
                    if (lo[k] < -he[k] || lo[k] > he[k]) return false;
                    continue;
                }
                float t1 = (-he[k] - lo[k]) / ld[k], t2 = (he[k] - lo[k]) / ld[k];
                float sign = -1;
                if (t1 > t2) std::swap(t1, t2), sign = 1;
                if (t1 > tIn) {
                    tIn = t1;
                    nIn = sign * (k == 0 ? ex : ez);
                }
                tOut = std::min(tOut, t2);
                if (tIn > tOut) return false;
            }
            return true;
        }
        case ShapeKind::Segment: {
            b2Vec2 e = q.p2 - q.p1;
            float den = b2Cross(d, e);
            if (std::fabs(den) < 1e-12f) return false;
            b2Vec2 f = q.p1 - o;
            float t = b2Cross(f, e) / den;
            float u = b2Cross(f, d) / den;
            if (u < 0 || u > 1) return false;
            tIn = tOut = t;
            nIn = b2Vec2(-e.y, e.x);
            nIn.Normalize();
            if (dot(nIn, d) > 0) nIn = -nIn;
            return true;
        }
    }
    return false;
}

// First contact of a circle of radius r moving from o along unit d; negative for none, and
// `overlap` when the circle already touches the shape at o.
float sweepCircle(const QueryShape& q, b2Vec2 o, b2Vec2 d, float r, b2Vec2& point, b2Vec2& normal,
                  bool& overlap) {
    overlap = false;
    switch (q.kind) {
        case ShapeKind::Cylinder: {
            b2Vec2 f = o - q.c;
            float R = q.r + r;
            float cc = dot(f, f) - R * R;
            if (cc <= 0) {
                overlap = true;
                return -1;
            }
            float b = dot(f, d);
            if (b >= 0) return -1;
            float disc = b * b - cc;
            if (disc < 0) return -1;
            float t = -b - std::sqrt(disc);
            normal = (1.0f / R) * (f + t * d);
            point = q.c + q.r * normal;
            return t;
        }
        case ShapeKind::Box: {
            b2Vec2 ex(q.cs, q.sn), ez(-q.sn, q.cs);
            b2Vec2 f = o - q.c;
            b2Vec2 lo(dot(f, ex), dot(f, ez));
            b2Vec2 ld(dot(d, ex), dot(d, ez));
            b2Vec2 cl(std::clamp(lo.x, -q.hx, q.hx), std::clamp(lo.y, -q.hz, q.hz));
            if (b2DistanceSquared(lo, cl) <= r * r) {
                overlap = true;
                return -1;
            }
            float he[2] = {q.hx + r, q.hz + r};
            float lov[2] = {lo.x, lo.y}, ldv[2] = {ld.x, ld.y};
            float tIn = -kInf, tOut = kInf;
            int axis = -1;
            float sign = 0;
            for (int k = 0; k < 2; ++k) {
                if (std::fabs(ldv[k]) < 1e-12f) {
                    if (lov[k] < -he[k] || lov[k] > he[k]) return -1;
                    continue;
                }
                float t1 = (-he[k] - lov[k]) / ldv[k], t2 = (he[k] - lov[k]) / ldv[k];
                float s = -1;
                if (t1 > t2) std::swap(t1, t2), s = 1;
                if (t1 > tIn) tIn = t1, axis = k, sign = s;
                tOut = std::min(tOut, t2);
            }
            if (tIn > tOut || tOut < 0) return -1;
            b2Vec2 p = tIn > 0 ? lo + tIn * ld : lo;
            b2Vec2 ln, lp;
            float t;
            if (tIn <= 0 || (std::fabs(p.x) > q.hx && std::fabs(p.y) > q.hz)) {
                // Entering through a corner square: only the rounded corner can be met.
                b2Vec2 corner(p.x > 0 ? q.hx : -q.hx, p.y > 0 ? q.hz : -q.hz);
                t = rayCircle(lo, ld, corner, r);
                if (t < 0) return -1;
                ln = (1.0f / r) * (lo + t * ld - corner);
                lp = corner;
            } else {
                t = tIn;
                ln = axis == 0 ? b2Vec2(sign, 0) : b2Vec2(0, sign);
                lp = p - r * ln;
            }
            normal = ln.x * ex + ln.y * ez;
            point = q.c + lp.x * ex + lp.y * ez;
            return t;
        }
        case ShapeKind::Segment: {
            b2Vec2 e = q.p2 - q.p1;
            float len = e.Length();
            // Already touching?
            float u0 = len > 0 ? std::clamp(dot(o - q.p1, e) / (len * len), 0.0f, 1.0f) : 0.0f;
            if (b2DistanceSquared(o, q.p1 + u0 * e) <= r * r) {
                overlap = true;
                return -1;
            }
            float best = -1;
            auto consider = [&](float t, b2Vec2 n, b2Vec2 p) {
                if (t >= 0 && (best < 0 || t < best)) best = t, normal = n, point = p;
            };
            if (len > 0) {
                b2Vec2 ue = (1.0f / len) * e;
                b2Vec2 n(-ue.y, ue.x);
                float den = dot(d, n);
                if (std::fabs(den) > 1e-12f) {
                    float s = den < 0 ? 1.0f : -1.0f;  // the side the circle comes from
                    b2Vec2 base = q.p1 + (s * r) * n;
                    float t = dot(base - o, n) / den;
                    float proj = dot(o + t * d - q.p1, ue);
                    if (proj >= 0 && proj <= len) consider(t, s * n, q.p1 + proj * ue);
                }
            }
            for (b2Vec2 end : {q.p1, q.p2}) {
                float t = rayCircle(o, d, end, r);
                if (t >= 0) consider(t, (1.0f / r) * (o + t * d - end), end);
            }
            return best;
        }
    }
    return -1;
}

}  // namespace

std::optional<Hit> BoardWorld::rayCast(Vec3 origin, Vec3 direction, float maxDistance,
                                       std::uint32_t layerMask, bool includeTriggers) const {
    float len = direction.magnitude();
    if (!(len > 0)) return std::nullopt;
    Vec3 d = direction / len;
    b2Vec2 o2(origin.x, origin.z), d2(d.x, d.z);
    std::optional<Hit> best;
    float bestT = maxDistance;
    for (const QueryShape& q : impl_->queryShapes()) {
        if (!(q.layerBit & layerMask) || (q.trigger && !includeTriggers)) continue;
        float yIn = -kInf, yOut = kInf;
        if (std::fabs(d.y) < 1e-12f) {
            if (origin.y < q.ymin || origin.y > q.ymax) continue;
        } else {
            yIn = (q.ymin - origin.y) / d.y;
            yOut = (q.ymax - origin.y) / d.y;
            if (yIn > yOut) std::swap(yIn, yOut);
        }
        float pIn, pOut;
        b2Vec2 pn(0, 0);
        if (!planeInterval(q, o2, d2, pIn, pOut, pn)) continue;
        float tIn = std::max(yIn, pIn), tOut = std::min(yOut, pOut);
        if (tIn > tOut || tIn < 0 || tIn > bestT) continue;  // a miss, or the origin is inside
        if (best && tIn == bestT) continue;
        Vec3 n = yIn >= pIn ? Vec3(0, d.y > 0 ? -1.0f : 1.0f, 0) : Vec3(pn.x, 0, pn.y);
        bestT = tIn;
        best = Hit{ColliderId{q.collider}, BodyId{q.body}, origin + d * tIn, n, tIn};
    }
    return best;
}

std::optional<Hit> BoardWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                          std::uint32_t layerMask, bool includeTriggers) const {
    b2Vec2 d(direction.x, direction.z);
    float len = d.Length();
    if (!(len > 0)) return std::nullopt;
    d *= 1.0f / len;
    b2Vec2 o(origin.x, origin.z);
    std::optional<Hit> best;
    float bestT = maxDistance;
    for (const QueryShape& q : impl_->queryShapes()) {
        if (!(q.layerBit & layerMask) || (q.trigger && !includeTriggers)) continue;
        b2Vec2 p(0, 0), n(0, 0);
        bool overlap;
        float t = sweepCircle(q, o, d, radius, p, n, overlap);
        if (t < 0 || t > bestT || (best && t == bestT)) continue;
        bestT = t;
        best = Hit{ColliderId{q.collider}, BodyId{q.body}, Vec3(p.x, origin.y, p.y), Vec3(n.x, 0, n.y), t};
    }
    return best;
}

}  // namespace irorov::physics
