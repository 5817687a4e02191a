// SPDX-License-Identifier: MIT
// The engine glue: bodies and colliders on objects, events to behaviours, casts returning objects.
#include "platform/physics/physics_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "scenes/board_feel.h"
#include "support/headless.h"

namespace irorov {
namespace {

namespace feel = irorov::board_feel;

// Runs the physics through engine objects and checks what game code would see: events, positions
// and ray results. The fixture starts a headless engine, and its helpers add either a piece, with
// a body and a solid cylinder, or a spot, a trigger cylinder without a body. Both kinds carry a
// recorder, whose callbacks append to a log in order of arrival. The tests set a speed, a force or
// a transform, run frames or seconds, then read the logs, the objects and at times the physics
// world underneath.
struct Recorder : Behaviour {
    struct Entry {
        std::string what;
        Collider* other;
        Vec3 ownVelocity;
        Vec3 otherVelocity;
        Vec3 normal;
        Vec3 relativeVelocity;
    };
    std::vector<Entry> log;
    void onEnterTrigger(Collider& other) override { log.push_back({"enter", &other, {}, {}, {}, {}}); }
    void onLeaveTrigger(Collider& other) override { log.push_back({"exit", &other, {}, {}, {}, {}}); }
    void onContactBegin(const Collision& c) override {
        // Velocities are read while the callback runs, so the log keeps what a handler would see
        // at that moment, not what holds once the frame is over. A side without a body logs a
        // default Vec3.
        Vec3 own = object().get<RigidBody>() ? object().get<RigidBody>()->velocity() : Vec3();
        log.push_back(
            {"contact", c.collider, own, c.body ? c.body->velocity() : Vec3(), c.normal, c.relativeVelocity});
    }
    std::vector<std::string> whats() const {
        std::vector<std::string> out;
        for (auto& e : log) out.push_back(e.what);
        return out;
    }
};

struct Glue : ::testing::Test {
    testing::Headless h;
    // Must stay below h: members are initialised in the order they are declared, and this
    // reference comes from h.
    Engine& e = h.engine();

    Object& piece(const std::string& name, Vec3 pos, float radius = feel::kManRadius,
                  float mass = feel::kManMass) {
        Object& o = e.create(name);
        o.setPosition(pos);
        auto& rb = o.add<RigidBody>();
        rb.setMass(mass);
        auto& c = o.add<CylinderCollider>(radius, feel::kPieceHeight);
        c.material = {0.1f, 0.9f};
        o.add<Recorder>();
        return o;
    }
    Object& spot(const std::string& name, Vec3 pos, float radius) {
        Object& o = e.create(name);
        o.setPosition(pos);
        o.add<CylinderCollider>(radius, 0.2f).setTrigger(true);
        o.add<Recorder>();
        return o;
    }
};

TEST_F(Glue, TriggerEventsReachBothObjectsWithTheOtherCollider) {
    Object& s = spot("Spot", Vec3(0, 0.05f, 0), 0.3f);
    Object& p = piece("White", Vec3(-2, 0.05f, 0));
    p.get<RigidBody>()->setVelocity(Vec3(8, 0, 0));
    h.seconds(1.5);
    auto* sr = s.get<Recorder>();
    auto* pr = p.get<Recorder>();
    // Comparing whole lists also rules out repeats: a second "enter" while the piece is still
    // crossing, or a "contact" with the trigger, would fail here.
    EXPECT_EQ(sr->whats(), (std::vector<std::string>{"enter", "exit"}));
    EXPECT_EQ(pr->whats(), (std::vector<std::string>{"enter", "exit"}));
    ASSERT_EQ(sr->log.size(), 2u);
    EXPECT_EQ(sr->log[0].other, p.get<Collider>());
    EXPECT_EQ(pr->log[0].other, s.get<Collider>());
    // The body drove its object.
    EXPECT_GT(p.position().x, 0.5f);
    // Exact equality on purpose: the object has to carry the body's own position, not a smoothed
    // or rounded one.
    EXPECT_EQ(p.position(), PhysicsSystem::current()->world().position(p.get<RigidBody>()->bodyId()));
}

TEST_F(Glue, InactiveObjectsGetNothingAndReactivationEntersAnew) {
    Object& s = spot("Spot", Vec3(0, 0.05f, 0), 0.5f);
    // Placed inside the spot from the start, so the enter event has to come from the overlap
    // alone, without any movement.
    Object& p = piece("White", Vec3(0, 0.05f, 0));
    h.frames(2);
    auto* sr = s.get<Recorder>();
    ASSERT_EQ(sr->whats(), (std::vector<std::string>{"enter"}));
    p.setActive(false);
    h.frames(3);
    EXPECT_EQ(sr->whats(), (std::vector<std::string>{"enter"}));  // no exit on deactivation
    RaycastHit hit;
    // The ray leaves triggers out, so the spot, still standing at the origin, cannot be the hit.
    // Only the inactive piece could be.
    EXPECT_FALSE(Physics::raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), Physics::infinity, Physics::defaultLayers,
                                  false, hit));
    p.setActive(true);
    h.frames(2);
    EXPECT_EQ(sr->whats(), (std::vector<std::string>{"enter", "enter"}));
    // A disabled collider takes no part either.
    p.get<Collider>()->setEnabled(false);
    Object& q = piece("Black", Vec3(-1.5f, 0.05f, 0));
    q.get<RigidBody>()->setVelocity(Vec3(6, 0, 0));
    h.seconds(0.5);
    // A contact with the disabled p would show up in either case. The half second matters too: at
    // 6 units a second the piece covers at most 3, and the check allows it to have entered the
    // spot but not to have left it again.
    EXPECT_TRUE(q.get<Recorder>()->log.empty() ||
                q.get<Recorder>()->whats() == (std::vector<std::string>{"enter"}));
    EXPECT_GT(q.position().x, 0.0f);  // passed where p stands
}

TEST_F(Glue, AMovedObjectTeleportsItsBody) {
    Object& p = piece("White", Vec3(1, 0.05f, 1));
    Object& pocket = e.create("Pocket hole");
    pocket.setPosition(Vec3(3, 0, 3));
    pocket.add<PocketHole>(feel::kPocketRadius, feel::kHoleDepth);
    h.frames(1);
    p.setPosition(Vec3(-2, 0.05f, 0.5f));
    h.frames(1);
    EXPECT_EQ(PhysicsSystem::current()->world().position(p.get<RigidBody>()->bodyId()),
              Vec3(-2, 0.05f, 0.5f));
    // Moved over the hole, it drops in.
    p.setPosition(Vec3(3, 0.05f, 3));
    h.seconds(0.5);
    EXPECT_TRUE(p.get<RigidBody>()->inHole());
    // The object rests lower by exactly the hole's depth, measured from its height of 0.05 on the
    // board.
    EXPECT_FLOAT_EQ(p.position().y, 0.05f - feel::kHoleDepth);
    // A static collider moves with its object too.
    Object& s = spot("Spot", Vec3(0, 0.05f, 0), 0.3f);
    // No frame runs between this move and the ray below, so the query itself has to see the
    // collider at its new place.
    s.setPosition(Vec3(-4, 0.05f, -4));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(-4, 5, -4), Vec3(0, -1, 0), Physics::infinity, Physics::defaultLayers,
                                 true, hit));
    EXPECT_EQ(hit.object, &s);
}

// A static collider follows its object whatever moved it: its parent, a reparenting, or the
// object itself after a step in which nothing moved.
TEST_F(Glue, AStaticColliderFollowsItsParents) {
    Object& holder = e.create("holder");
    Object& other = e.create("other");
    other.setPosition(Vec3(2, 0, 0));
    Object& s = spot("Spot", Vec3(0, 0.05f, 0), 0.3f);
    s.setParent(&holder);
    // Runs one frame, then drops a vertical ray at the given x and z; the y passed in is ignored.
    // Triggers are included because the spot is one, and a hit on another object counts as a
    // failure.
    auto at = [&](Vec3 p) {
        h.frames(1);
        RaycastHit hit;
        return Physics::raycast(Vec3(p.x, 5, p.z), Vec3(0, -1, 0), Physics::infinity, Physics::defaultLayers,
                                true, hit) &&
               hit.object == &s;
    };
    EXPECT_TRUE(at(Vec3(0, 0, 0)));
    holder.setPosition(Vec3(-3, 0, 1));
    EXPECT_TRUE(at(Vec3(-3, 0, 1)));
    holder.setEulerDegrees(Vec3(0, 90, 0));
    // Local (1, 0.05, 0) turns into (0, 0.05, -1) under the holder's rotation; added to the
    // holder's (-3, 0, 1) this gives (-3, 0.05, 0).
    s.setLocalPosition(Vec3(1, 0.05f, 0));
    EXPECT_TRUE(at(Vec3(-3, 0, 0)));  // +x turned 90 degrees about y points to -z
    // With false the local position is kept rather than the world one: (1, 0.05, 0) under a parent
    // at (2, 0, 0) lands at x = 3.
    s.setParent(&other, false);
    EXPECT_TRUE(at(Vec3(3, 0, 0)));
    h.frames(2);
    // This sets a world position even though the spot has a parent; taken as local, it would end
    // up at x = 3 instead of 1.
    s.setPosition(Vec3(1, 0.05f, -2));
    EXPECT_TRUE(at(Vec3(1, 0, -2)));
}

TEST_F(Glue, AVerticalRayFromAboveHitsTheStrikersTriggerCylinder) {
    Object& striker = e.create("Striker");
    striker.tag = "Player";
    striker.setPosition(Vec3(0.5f, 0.05f, -3.45f));
    striker.setEulerDegrees(Vec3(-90, 0, 0));  // lies rotated as the prepared striker does
    auto& rb = striker.add<RigidBody>();
    rb.setConstraints(Constraints::FreezeAll);
    striker.add<CylinderCollider>(feel::kStrikerRadius, feel::kPieceHeight).setTrigger(true);
    h.frames(2);
    RaycastHit hit;
    Vec3 down = striker.rotation() * Vec3(0, 0, -1);  // its local backward axis
    EXPECT_NEAR(down.y, -1, 1e-5f);
    // The ray comes down 0.1 and 0.05 off the striker's centre in x and z, so it meets the top
    // face away from the axis.
    ASSERT_TRUE(
        Physics::raycast(Vec3(0.6f, 20, -3.4f), down, Physics::infinity, Physics::defaultLayers, true, hit));
    EXPECT_EQ(hit.object, &striker);
    EXPECT_EQ(hit.body, &rb);
    // The top lies 0.05 above the object's centre, although the object is pitched by -90 degrees:
    // the cylinder stays upright.
    EXPECT_NEAR(hit.point.y, 0.1f, 1e-5f);
    // The same ray without triggers finds nothing, so the flag alone decides.
    EXPECT_FALSE(
        Physics::raycast(Vec3(0.6f, 20, -3.4f), down, Physics::infinity, Physics::defaultLayers, false, hit));
    // Frozen, its rotation is left alone by the physics.
    EXPECT_NEAR((striker.rotation() * Vec3(0, 0, -1)).y, -1, 1e-5f);
}

TEST_F(Glue, ContactSpeedsReadInTheHandlerAreThoseAfterTheImpact) {
    Object& striker = piece("Striker", Vec3(-1, 0.05f, 0), feel::kStrikerRadius, feel::kStrikerMass);
    Object& man = piece("White", Vec3(1, 0.05f, 0));
    striker.get<RigidBody>()->addForce(Vec3(30 * 2 / 0.017f, 0, 0));
    h.seconds(0.5);
    auto& log = man.get<Recorder>()->log;
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].what, "contact");
    EXPECT_EQ(log[0].other, striker.get<Collider>());
    // The force is 60 / 0.017 = 3529.4 and acts for a single step, so force times step over mass
    // is the speed it gives the striker, with no drag counted.
    float before = 3529.4f * feel::kPhysicsStep / feel::kStrikerMass;
    EXPECT_GT(log[0].ownVelocity.x, before);           // the man already flies off
    EXPECT_LT(log[0].otherVelocity.x, before * 0.6f);  // the striker has slowed
    auto& slog = striker.get<Recorder>()->log;
    ASSERT_FALSE(slog.empty());
    EXPECT_EQ(slog[0].other, man.get<Collider>());
}

// Each side of a contact sees the normal pointing away from the other, towards itself, and its
// own velocity minus the other's from before the impact.
TEST_F(Glue, ContactNormalAndRelativeVelocityAreSeenFromEachSide) {
    Object& striker = piece("Striker", Vec3(-1, 0.05f, 0), feel::kStrikerRadius, feel::kStrikerMass);
    Object& man = piece("White", Vec3(1, 0.05f, 0));
    striker.get<RigidBody>()->addForce(Vec3(30 * 2 / 0.017f, 0, 0));
    h.seconds(0.5);
    auto& slog = striker.get<Recorder>()->log;
    auto& mlog = man.get<Recorder>()->log;
    ASSERT_FALSE(slog.empty());
    ASSERT_FALSE(mlog.empty());
    // Four fifths of the launch speed, leaving a margin for what the striker loses before it
    // reaches the man.
    const float closing = 0.8f * 3529.4f * feel::kPhysicsStep / feel::kStrikerMass;
    struct Side {
        const char* name;
        const Recorder::Entry& seen;
        float sign;  // +1 for the striker, coming from -x
    } sides[] = {{"striker", slog[0], 1}, {"man", mlog[0], -1}};
    for (const Side& s : sides) {
        SCOPED_TRACE(s.name);
        EXPECT_NEAR(s.seen.normal.x, -s.sign, 1e-3f);
        EXPECT_NEAR(s.seen.normal.z, 0, 1e-3f);
        // Own minus other: the striker sees +v - 0 and the man 0 - v, so multiplying by the sign
        // makes both positive and one bound serves both sides.
        EXPECT_GT(s.seen.relativeVelocity.x * s.sign, closing);
        EXPECT_NEAR(s.seen.relativeVelocity.z, 0, 1e-3f);
    }
}

TEST_F(Glue, HeadingFollowsTheBodyAndGameRotationReachesIt) {
    Object& p = piece("White", Vec3(0, 0.05f, 0));
    auto* rb = p.get<RigidBody>();
    rb->setAngularDrag(0);
    rb->setAngularVelocity(2000);
    h.frames(2);
    EXPECT_GT(p.eulerDegrees().y, 0);
    EXPECT_GT(rb->angularVelocity(), 0);
    p.setEulerDegrees(Vec3(0, 45, 0));
    // The spin has to be stopped first, or the coming frame would turn the body on past the 45
    // degrees just set.
    rb->setAngularVelocity(0);
    h.frames(1);
    // The world measures its angle the opposite way to the object's yaw, so a yaw of 45 degrees is
    // stored as about -0.785 radians.
    EXPECT_NEAR(PhysicsSystem::current()->world().angle(rb->bodyId()), -45 * kDeg2Rad, 1e-5f);
    EXPECT_NEAR(p.eulerDegrees().y, 45, 1e-3f);
}

TEST_F(Glue, SphereCastReturnsTheObjectAndSkipsTheOneAtTheStart) {
    Object& a = piece("White", Vec3(0, 0.05f, 0));
    Object& b = piece("Black", Vec3(2, 0.05f, 0));
    RaycastHit hit;
    // The cast starts at a's own centre and so overlaps it from the outset; a must be passed over
    // for b to be found. No frame has run yet, so new colliders have to be visible to queries at
    // once.
    ASSERT_TRUE(Physics::sphereCast(a.position(), feel::kManRadius, Vec3(1, 0, 0), 1000,
                                    Physics::defaultLayers, false, hit));
    EXPECT_EQ(hit.object, &b);
    // The travel of the circle's centre: 2 between the centres, less the cast's radius and b's
    // radius.
    EXPECT_NEAR(hit.distance, 2 - 2 * feel::kManRadius, 1e-5f);
    b.layer = 5;  // layers are picked up from the objects
    h.frames(1);
    // The negation covers both conditions, so this passes when nothing is hit or when the hit is
    // some object other than b.
    EXPECT_FALSE(Physics::sphereCast(a.position(), feel::kManRadius, Vec3(1, 0, 0), 1000,
                                     Physics::defaultLayers & ~(1u << 5), false, hit) &&
                 hit.object == &b);
}

}  // namespace
}  // namespace irorov
