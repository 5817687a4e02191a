// SPDX-License-Identifier: MIT
#pragma once
// A carrom board world: rigid bodies sliding in the x-z plane (solved by Box2D) plus our own small
// vertical axis y, used only for falling into pocket holes and for the vertical extent of volumes.
// Units: world units, seconds, mass units; angles about the vertical axis in radians, positive
// from +x towards +z. The board surface is the plane of the pieces; y is up.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/vec.h"

namespace irorov::physics {

// Ids name a slot and the generation of its occupant: a destroyed body's slot is taken again,
// and its old ids are then stale. Using a dead or stale id is a programmer error caught in every
// build (the assert hook, then an exception, never a dead body).
struct BodyId {
    static constexpr std::uint32_t kNone = 0xffffffffu;
    std::uint32_t index = kNone;
    std::uint32_t generation = 0;
    constexpr bool valid() const { return index != kNone; }
    constexpr bool operator==(const BodyId&) const = default;
};

struct ColliderId {
    static constexpr std::uint32_t kNone = 0xffffffffu;
    std::uint32_t index = kNone;
    std::uint32_t generation = 0;
    constexpr bool valid() const { return index != kNone; }
    constexpr bool operator==(const ColliderId&) const = default;
};

enum class BodyType : std::uint8_t { Dynamic, Static, Kinematic };

// Continuous force: velocity += force * step / mass once, in the next step.
// Impulse: velocity += impulse / mass at once.
enum class ForceMode : std::uint8_t { Force, Impulse };

// Per-axis constraints, combined as bit flags.
namespace freeze {
constexpr std::uint8_t kNone = 0;
constexpr std::uint8_t kPosX = 1 << 0;
constexpr std::uint8_t kPosY = 1 << 1;
constexpr std::uint8_t kPosZ = 1 << 2;
constexpr std::uint8_t kRotX = 1 << 3;
constexpr std::uint8_t kRotY = 1 << 4;
constexpr std::uint8_t kRotZ = 1 << 5;
constexpr std::uint8_t kRotation = kRotX | kRotY | kRotZ;
constexpr std::uint8_t kPosition = kPosX | kPosY | kPosZ;
constexpr std::uint8_t kAll = kPosition | kRotation;
}  // namespace freeze

constexpr std::uint32_t kAllLayers = 0xffffffffu;
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

struct BodyDef {
    BodyType type = BodyType::Dynamic;
    Vec3 position;
    float angle = 0;  // radians about y
    float mass = 1;
    float linearDrag = 0;   // 1/s; velocity *= 1 / (1 + step * drag) each step
    float angularDrag = 0;  // 1/s
    // Met by the board's frame while its centre is over a hole, it is stopped there and drops in
    // (the pocket's back wall); otherwise the frame throws it back as anywhere else.
    bool dropsAtBackWall = true;
    std::uint8_t constraints = freeze::kNone;
    bool enabled = true;
    void* user = nullptr;
};

enum class ShapeKind : std::uint8_t { Cylinder, Box, Segment };

// Restitution of a contact is the smaller of the two colliders' values, friction the geometric mean.
struct Material {
    float friction = 0.2f;
    float restitution = 0;
};

struct ColliderDef {
    ShapeKind kind = ShapeKind::Cylinder;
    float radius = 0.5f;                 // cylinder
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box; y is half the height
    float angle = 0;                     // box: radians about y, relative to the body
    Vec2 a, b;                           // segment end points in the plane (x, z), relative to the body
    float height = 1;                    // cylinder and segment height
    // Centre relative to the body (rotated with it), or in the world for a collider without body.
    // Its y is the centre of the vertical extent.
    Vec3 center;
    bool trigger = false;
    // A trigger's overlaps are tracked at every step only while it is watched (see setWatched).
    bool watched = true;
    bool enabled = true;
    Material material;
    int layer = 0;                           // 0..31
    std::uint32_t collideMask = kAllLayers;  // layers this collider meets
    void* user = nullptr;

    static ColliderDef cylinder(float radius, float height);
    static ColliderDef box(Vec3 halfExtents, float angle = 0);
    static ColliderDef segment(Vec2 a, Vec2 b, float height);
};

struct WorldSettings {
    float step = 1.0f / 120.0f;          // fixed physics step, seconds
    float gravity = 50;                  // units/s^2, for the board's friction and for falling
    float boardFriction = 0.2f;          // Coulomb coefficient between bodies and the board
    float restitutionThreshold = 0.05f;  // slower hits than this (units/s) do not bounce
    float captureDepth = 0.05f;          // a body that has dropped this far into a hole cannot come out
    int velocityIterations = 8;
    int positionIterations = 3;
    // Runs of the solver end at first touches of two discs (board_touch.cpp); off, a step is one
    // run, which lets fast discs pass through one another: only for measuring what they cost.
    bool firstTouches = true;
};

enum class EventType : std::uint8_t { TriggerEnter, TriggerLeave, ContactBegin };

// An event between two colliders. For contacts, point and normal (from a to b) are the first contact
// point and relativeSpeed is the closing speed along the normal before the impact; the bodies'
// velocities read after the step are those after the impact.
struct Event {
    EventType type;
    ColliderId a, b;
    BodyId bodyA, bodyB;  // invalid for a collider without body
    Vec3 point;
    Vec3 normal;
    float relativeSpeed = 0;
    Vec3 relativeVelocity;  // velocity of b minus that of a at the point, before the impact
};

struct Hit {
    ColliderId collider;
    BodyId body;
    Vec3 point;   // on the collider's surface
    Vec3 normal;  // the surface normal at the point
    float distance = 0;
};

class BoardWorld {
  public:
    explicit BoardWorld(const WorldSettings& settings = {});
    ~BoardWorld();
    BoardWorld(const BoardWorld&) = delete;
    BoardWorld& operator=(const BoardWorld&) = delete;

    const WorldSettings& settings() const;
    void setBoardFriction(float mu);
    void setGravity(float g);

    void setStep(float seconds);
    void setRestitutionThreshold(float speed);
    void setCaptureDepth(float depth);

    // Pocket holes: a body whose centre is over a hole falls into it; see captureDepth and
    // BodyDef::dropsAtBackWall. Removing a hole puts the bodies in it back on the board.
    int addHole(float x, float z, float radius, float depth);
    void removeHole(int hole);
    void clearHoles();

    // Bodies. A destroyed body's ids stay dead (see BodyId).
    BodyId createBody(const BodyDef& def);
    void destroyBody(BodyId body);
    bool alive(BodyId body) const;
    void* user(BodyId body) const;
    void setUser(BodyId body, void* user);
    BodyType type(BodyId body) const;
    void setType(BodyId body, BodyType type);
    float mass(BodyId body) const;
    void setMass(BodyId body, float mass);
    void setDrag(BodyId body, float linear, float angular);
    float linearDrag(BodyId body) const;
    float angularDrag(BodyId body) const;
    bool dropsAtBackWall(BodyId body) const;
    void setDropsAtBackWall(BodyId body, bool drops);
    std::uint8_t constraints(BodyId body) const;
    void setConstraints(BodyId body, std::uint8_t flags);
    bool enabled(BodyId body) const;
    // A disabled body takes no part at all. Its trigger overlaps are forgotten without leave events,
    // so enabling it again inside a volume enters it anew.
    void setEnabled(BodyId body, bool enabled);

    Vec3 position(BodyId body) const;
    // Moves the body at once. Inside the hole it is falling into it keeps falling; elsewhere it stands on
    // the board at the given height.
    void setPosition(BodyId body, Vec3 position);
    float angle(BodyId body) const;
    void setAngle(BodyId body, float radians);
    // Whether the body is enabled, and then its position and angle: what the system reads back
    // after every step, in one look-up.
    bool pose(BodyId body, Vec3& position, float& radians) const;
    Vec3 velocity(BodyId body) const;  // x, z in the plane; y the fall speed
    // A y speed is kept only while the body is over a hole; on the board it rests on the surface.
    void setVelocity(BodyId body, Vec3 velocity);
    float angularVelocity(BodyId body) const;  // radians/s about y
    void setAngularVelocity(BodyId body, float radiansPerSecond);
    void addForce(BodyId body, Vec3 force, ForceMode mode = ForceMode::Force);
    bool falling(BodyId body) const;  // centre over a hole, not resting on the board
    bool inHole(BodyId body) const;   // dropped past the capture depth: it stays in that hole

    // Colliders: on a body, or without body (static, placed in the world). Trigger events need at
    // least one of the two colliders on a dynamic or kinematic body.
    ColliderId createCollider(BodyId body, const ColliderDef& def);
    ColliderId createStaticCollider(const ColliderDef& def);
    void destroyCollider(ColliderId collider);
    bool alive(ColliderId collider) const;
    BodyId bodyOf(ColliderId collider) const;
    void* user(ColliderId collider) const;
    void setUser(ColliderId collider, void* user);
    const ColliderDef& def(ColliderId collider) const;
    bool isTrigger(ColliderId collider) const;
    void setTrigger(ColliderId collider, bool trigger);
    bool enabled(ColliderId collider) const;
    void setEnabled(ColliderId collider, bool enabled);  // as for bodies, no leave events
    // A trigger that is not watched takes no part in trigger tracking: no events and no cost at a
    // step. Watched again, whatever overlapped it at the end of the last step counts as entered
    // already (no enter events for it): from then on it goes on exactly as if it had been watched
    // all along. Unwatching forgets its overlaps without leave events.
    void setWatched(ColliderId trigger, bool watched);
    // The colliders a watched trigger overlaps, as of the last step (or of setWatched).
    std::vector<ColliderId> overlapping(ColliderId trigger) const;
    void setMaterial(ColliderId collider, const Material& material);
    void setLayer(ColliderId collider, int layer, std::uint32_t collideMask);
    void setVerticalExtent(ColliderId collider, float centerY, float height);

    // A standalone copy of this world (board_clone.cpp): the same settings, holes, bodies and
    // colliders under the same ids and user data, and the same trigger overlaps, so that its first
    // step sends no events for what already overlapped. Its contacts are found anew.
    std::unique_ptr<BoardWorld> clone() const;

    // One fixed step of settings().step seconds. The engine's frame decides how many to run.
    void stepOnce();
    std::uint64_t stepCount() const;
    // Solver runs so far: a step with a first touch of two discs in it runs several (see
    // board_touch.cpp), so this measures the work done.
    std::uint64_t solverStepCount() const;

    // Events of the steps run so far, in order; taking them empties the queue.
    std::vector<Event> takeEvents();
    const std::vector<Event>& pendingEvents() const;

    // A 3D ray against the colliders' volumes. Colliders containing the origin are not reported.
    std::optional<Hit> rayCast(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                               std::uint32_t layerMask = kAllLayers, bool includeTriggers = true) const;
    // A circle of the given radius swept in the plane (the direction's y is ignored). Colliders that
    // already overlap the circle at the origin are not reported; vertical extents play no part.
    std::optional<Hit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance = kUnlimited,
                                  std::uint32_t layerMask = kAllLayers, bool includeTriggers = true) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace irorov::physics
