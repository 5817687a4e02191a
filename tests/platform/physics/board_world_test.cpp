// SPDX-License-Identifier: MIT
#include "platform/physics/board_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/core/log.h"
#include "platform/physics/test_board.h"
#include "support/golden.h"

namespace irorov::physics {
namespace {

using testing::TestBoard;
namespace feel = irorov::board_feel;

constexpr float kPi = 3.14159265f;

// Takes the game's settings with the board's friction off, so a disc keeps its speed between
// contacts and the tests can work out positions as speed times time. The friction between two
// materials is a separate value and still acts, as the spin in FrozenRotationAndFrozenY shows.
WorldSettings frictionless() {
    WorldSettings s = testing::feelSettings();
    s.boardFriction = 0;
    return s;
}

// Makes a body with one solid cylinder 0.1 high, centred on the body's position. Several tests
// name a collider by its place in the order of creation, such as ColliderId{0} for the first one
// made in a world, so adding or reordering disc calls in a test shifts the ids it checks.
BodyId disc(BoardWorld& w, Vec3 pos, float radius, float mass, Material mat = {}, int layer = 0) {
    BodyDef b;
    b.position = pos;
    b.mass = mass;
    BodyId id = w.createBody(b);
    ColliderDef c = ColliderDef::cylinder(radius, 0.1f);
    c.material = mat;
    c.layer = layer;
    w.createCollider(id, c);
    return id;
}

// Events of one kind that involve the collider.
int countEvents(const std::vector<Event>& events, EventType type, ColliderId c) {
    int n = 0;
    // Which of the two colliders is reported as a and which as b is not something the tests rely
    // on, so both sides are looked at.
    for (const Event& e : events)
        if (e.type == type && (e.a == c || e.b == c)) ++n;
    return n;
}

// Steps the world and empties its event queue after each step, so the list runs in step order.
// Tests that compare whole sequences of enters and leaves depend on that order.
std::vector<Event> runSteps(BoardWorld& w, int steps) {
    std::vector<Event> all;
    for (int i = 0; i < steps; ++i) {
        w.stepOnce();
        for (const Event& e : w.takeEvents()) all.push_back(e);
    }
    return all;
}

// ---------------------------------------------------------------------------------------------
// Nothing leaves the board except through a hole.

struct EscapeCase {
    // The start of the shot, whether the piece is a striker or a man, and whether the board has
    // its pockets. Without pockets the frame alone has to hold the piece.
    float x, z;
    bool striker;
    bool pockets;
};

class NothingEscapes : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(NothingEscapes, AtThreeTimesTopSpeedAtEveryAngle) {
    const EscapeCase c = GetParam();
    // 147 units/s. With a step of about 1/120 s that is more than 1.2 units a step, several times
    // a disc's radius, so a world that only looked at where discs stand at the end of a step would
    // let them jump through the frame.
    const float speed = 3 * 49.0f;
    for (int k = 0; k < 48; ++k) {
        // The 48 directions are 7.5 degrees apart. The added 0.01 radians keeps every shot
        // slightly off the axes and the diagonals, so a piece does not just bounce back and forth
        // on one line.
        float a = k * 2 * kPi / 48 + 0.01f;
        // Each angle gets a new board, so a piece that dropped or came to rest at one angle has no
        // effect on the next.
        TestBoard b(c.pockets);
        BodyId s = b.piece(c.x, c.z, c.striker);
        b.world.setVelocity(s, Vec3(speed * std::cos(a), 0, speed * std::sin(a)));
        // Three seconds of play, checked after every step, so a failure names the first step at
        // which the piece was out and not only where it ended up.
        for (int i = 0; i < 360; ++i) {
            b.world.stepOnce();
            ASSERT_TRUE(b.onBoardOrInHole(s)) << "angle " << a << " step " << i << " at "
                                              << b.world.position(s).x << ", " << b.world.position(s).z;
        }
    }
}

// The starts cover the middle of the board, the striker's base line, places close to a corner and
// a place close to the rim. The two starts beside a corner have no pockets, so the piece meets
// both walls of the corner with no hole to take it.
INSTANTIATE_TEST_SUITE_P(Board, NothingEscapes,
                         ::testing::Values(EscapeCase{0, 0, true, true}, EscapeCase{0, -3.45f, true, false},
                                           EscapeCase{4.5f, 4.0f, false, false},
                                           EscapeCase{-4.7f, -4.7f, false, false},
                                           EscapeCase{-3, 4.7f, true, true}, EscapeCase{2, -2, false, true}));

// Bears the same suite name as the parameterised tests above, which run under the prefix Board/,
// so a test filter has to allow for both forms.
TEST(NothingEscapes, CrowdDrivenIntoTheCorners) {
    // The rosette hit at three times top speed, from several sides: pieces pile into corners.
    for (float a : {0.785f, 2.356f, -0.6f, -2.3f}) {
        TestBoard b(false);
        std::vector<BodyId> all = b.rosette();
        // The striker starts 3 units from the centre on the side opposite to its direction, so at
        // every angle it runs straight through the middle of the rosette.
        BodyId s = b.piece(-3.0f * std::cos(a), -3.0f * std::sin(a), true);
        all.push_back(s);
        b.world.setVelocity(s, Vec3(147 * std::cos(a), 0, 147 * std::sin(a)));
        for (int i = 0; i < 600; ++i) {
            b.world.stepOnce();
            // Every piece is checked, not just the striker, because a piece squeezed between
            // others and the wall can be pushed out without being fast itself.
            for (BodyId p : all) ASSERT_TRUE(b.onBoardOrInHole(p)) << "step " << i;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Thin cuts: a disc that only grazes another still meets it, however little they overlap and
// wherever in a step the touch falls.

struct Graze {
    const char* name;
    bool striker;  // the mover: a full-power striker, or a man at 30 units/s
    bool chain;    // the mover hits a man head-on, and that man grazes the target
    float speed;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in its
// messages. Without it a failing case would be shown as raw bytes, so it has to stay in the same
// namespace as Graze.
void PrintTo(const Graze& g, std::ostream* os) {
    *os << g.name;
}

class Grazes : public ::testing::TestWithParam<Graze> {};

// Each case plays 7 overlaps times 32 phases, 224 boards. Two discs of radius 0.21 that overlap by
// 0.0005 touch along only about 0.04 units of the mover's path, while at 30 units/s a step covers
// 0.25, so most such touches begin and end inside a single step.
TEST_P(Grazes, AreNeverMissedAtAnyOverlapOrPhaseOfTheStep) {
    const Graze g = GetParam();
    const float step = feel::kPhysicsStep;
    int missed = 0, runs = 0;
    for (float overlap : {0.0005f, 0.001f, 0.002f, 0.005f, 0.01f, 0.02f, 0.05f})
        for (int phase = 0; phase < 32; ++phase) {
            TestBoard b(false);
            const float moverRadius = g.striker ? feel::kStrikerRadius : feel::kManRadius;
            // The target sits ahead of the disc that grazes it, which moves along +z.
            const float along = float(phase) / 32;
            // Without a chain the mover is itself the disc that grazes the target. With one, the
            // three grazer values below are replaced by those of the man it strikes.
            BodyId mover = b.piece(0, -3.0f, g.striker), grazer = mover;
            float grazerRadius = moverRadius, grazerSpeed = g.speed, grazerZ = -3.0f;
            if (g.chain) {
                grazer = b.piece(0, -2.0f);
                grazerRadius = feel::kManRadius;
                grazerZ = -2.0f;
                // A head-on hit leaves the man at (1 + e) m / (m + M) of the mover's speed.
                float m = g.striker ? feel::kStrikerMass : feel::kManMass;
                float e = g.striker ? feel::kStrikerRestitution : feel::kManRestitution;
                // For a striker at 49 units/s the mass ratio is 15 / 5.3, so the man leaves at 49
                // * 1.85 * 0.739, about 67 units/s. The grazing disc in a chain is thus faster
                // than the shot itself. The speed is needed beforehand because the target's place
                // depends on how far the grazer goes in one step.
                grazerSpeed = g.speed * (1 + e) * m / (m + feel::kManMass);
            }
            // The sideways distance between the centres is the sum of the radii less the overlap,
            // so that is how deep the two would overlap at their closest if nothing stopped them.
            // For two discs of radius 0.21 and an overlap of 0.01 it is 0.41.
            const float side = grazerRadius + feel::kManRadius - overlap;
            // The target stands 1.5 ahead of the grazer, plus a fraction of the distance covered
            // in one step. Going through the 32 fractions moves the moment of touch through a
            // whole step; at phase 16 the target is half a step's travel further on than at phase
            // 0.
            BodyId target = b.piece(side, grazerZ + 1.5f + along * grazerSpeed * step);
            b.world.setVelocity(mover, Vec3(0, 0, g.speed));
            bool met = false;
            // Half a second is far more than the 1.5 units need at these speeds. The loop ends at
            // the first touch, since later contacts say nothing about a missed one.
            for (int i = 0; i < 60 && !met; ++i) {
                b.world.stepOnce();
                // Only a contact between the grazer and the target counts. In a chain the mover's
                // hit on the grazer also raises a ContactBegin, and accepting that one would hide
                // a missed graze.
                for (const Event& e : b.world.takeEvents())
                    met |= e.type == EventType::ContactBegin && ((e.bodyA == grazer && e.bodyB == target) ||
                                                                 (e.bodyA == target && e.bodyB == grazer));
            }
            ++runs;
            if (!met) {
                ++missed;
                // A non-fatal failure, so one run lists every overlap and phase that was missed
                // and shows whether the misses follow a pattern.
                ADD_FAILURE() << g.name << ": missed at overlap " << overlap << ", phase " << phase;
            }
        }
    EXPECT_EQ(missed, 0) << "of " << runs;
}

INSTANTIATE_TEST_SUITE_P(Discs, Grazes,
                         ::testing::Values(Graze{"full-power striker onto a resting man", true, false, 49},
                                           Graze{"a man at 30 units/s onto a man", false, false, 30},
                                           Graze{"a chain: striker, man, man", true, true, 49}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ within the suite, so the name is built from the two flags
                             // and not from the description. The cases become StrikerAlone,
                             // ManAlone and StrikerChain; a further case with the same flags as
                             // one of these would clash.
                             return std::string(info.param.striker ? "Striker" : "Man") +
                                    (info.param.chain ? "Chain" : "Alone");
                         });

// ---------------------------------------------------------------------------------------------
// Collisions between discs.

struct HeadOn {
    // Mass, restitution and velocity along x for the left and the right disc. v1 must be greater
    // than v2 or the two never meet.
    float m1, m2, e1, e2, v1, v2;
};

class HeadOnCollision : public ::testing::TestWithParam<HeadOn> {};

TEST_P(HeadOnCollision, ConservesMomentumAndFollowsTheSmallerRestitution) {
    const HeadOn c = GetParam();
    BoardWorld w(frictionless());
    BodyId a = disc(w, Vec3(-1, 0, 0), 0.21f, c.m1, {0.1f, c.e1});
    BodyId b = disc(w, Vec3(1, 0, 0), 0.28f, c.m2, {0.1f, c.e2});
    w.setVelocity(a, Vec3(c.v1, 0, 0));
    w.setVelocity(b, Vec3(c.v2, 0, 0));
    // The centres start 2 apart, so 2 divided by the closing speed is more than the time until the
    // rims touch, and 240 further steps follow the impact. At a closing speed of 0.1 that is about
    // 2400 steps plus 240; a fixed count would be too short for the slow cases.
    const int steps = int(2.0f / std::fabs(c.v1 - c.v2) / feel::kPhysicsStep) + 240;
    std::vector<Event> ev = runSteps(w, steps);
    // Exactly one contact: a second would mean that the discs stuck, chattered or met again, and
    // the speeds read below would no longer be those of a single impact.
    ASSERT_EQ(countEvents(ev, EventType::ContactBegin, ColliderId{0}), 1);
    float u1 = w.velocity(a).x, u2 = w.velocity(b).x;
    float e = std::min(c.e1, c.e2);
    EXPECT_NEAR(c.m1 * u1 + c.m2 * u2, c.m1 * c.v1 + c.m2 * c.v2, 1e-4f * std::fabs(c.m1 * c.v1) + 1e-6f);
    // The discs part at the closing speed times the smaller restitution. For the striker at 40
    // units/s on a resting man that is 0.85 * 40 = 34. Together with the momentum check above,
    // this fixes both final speeds.
    EXPECT_NEAR(u2 - u1, e * (c.v1 - c.v2), 1e-3f * std::fabs(c.v1 - c.v2));
    EXPECT_FLOAT_EQ(w.velocity(a).z, 0);
}

// The last two cases close at 0.15 and 0.1 units/s. Physics engines often have a threshold speed
// below which a hit gives no bounce; these cases fail if such a threshold is in force at those
// speeds.
INSTANTIATE_TEST_SUITE_P(Discs, HeadOnCollision,
                         ::testing::Values(HeadOn{feel::kManMass, feel::kManMass, 0.9f, 0.9f, 5, 0},
                                           HeadOn{feel::kStrikerMass, feel::kManMass, 0.85f, 0.9f, 40, 0},
                                           HeadOn{feel::kManMass, feel::kStrikerMass, 0.9f, 0.85f, 3, -2},
                                           HeadOn{1, 1, 0.5f, 1.0f, 10, 0},
                                           // Slow hits still bounce.
                                           HeadOn{feel::kManMass, feel::kManMass, 0.9f, 0.9f, 0.15f, 0},
                                           HeadOn{feel::kStrikerMass, feel::kManMass, 0.85f, 0.9f, 0.1f, 0}));

// Equal masses with restitution 1 swap their velocities, which makes the state after the impact
// easy to tell from the one before: the mover stops and the other leaves at 6.
TEST(Contacts, EventCarriesBothCollidersAndVelocitiesAreThoseAfterTheImpact) {
    BoardWorld w(frictionless());
    BodyId a = disc(w, Vec3(-1, 0, 0), 0.21f, 1, {0.1f, 1});
    BodyId b = disc(w, Vec3(1, 0, 0), 0.21f, 1, {0.1f, 1});
    w.setVelocity(a, Vec3(6, 0, 0));
    for (int i = 0; i < 120; ++i) {
        w.stepOnce();
        std::vector<Event> ev = w.takeEvents();
        if (ev.empty()) continue;
        // The first step that has any event must hold just this one. The velocities are read
        // before another step is taken, so they have to be the ones after the impact already,
        // while relativeSpeed still gives the 6 units/s at which the discs met.
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0].type, EventType::ContactBegin);
        EXPECT_TRUE((ev[0].bodyA == a && ev[0].bodyB == b) || (ev[0].bodyA == b && ev[0].bodyB == a));
        EXPECT_NEAR(ev[0].relativeSpeed, 6, 1e-3f);
        EXPECT_NEAR(w.velocity(b).x, 6, 1e-3f);
        EXPECT_NEAR(w.velocity(a).x, 0, 1e-3f);
        return;
    }
    FAIL() << "no contact";
}

TEST(Contacts, RimBounceFollowsTheRimRestitution) {
    TestBoard b(false, frictionless());
    BodyId m =
        disc(b.world, Vec3(0, 0.05f, 0), 0.21f, feel::kManMass, {feel::kManFriction, feel::kManRestitution});
    b.world.setVelocity(m, Vec3(0, 0, 10));
    // One second is long enough to reach the rim at 10 units/s and come off it, and too short to
    // cross the board to the opposite rim, so the speed read is that of a single bounce. The rim's
    // 0.8 is smaller than the man's 0.9, which gives -8.
    runSteps(b.world, 120);
    EXPECT_NEAR(b.world.velocity(m).z, -10 * feel::kRimRestitution, 1e-4f);
}

// ---------------------------------------------------------------------------------------------
// The board's friction.

class CoulombStop : public ::testing::TestWithParam<float> {};

TEST_P(CoulombStop, ALoneDiscStopsAfterVSquaredOverTwoMuG) {
    const float v = GetParam();
    BoardWorld w(testing::feelSettings());
    BodyId d = disc(w, Vec3(0, 0, 0), 0.21f, feel::kManMass);
    // 0.6 and 0.8 make a direction of length 1, so the speed is exactly v with unequal parts in x
    // and z. Friction applied to each axis on its own would bend the path, and the ratio check at
    // the end would show it.
    w.setVelocity(d, Vec3(v * 0.6f, 0, v * 0.8f));
    float prevSpeed = v;
    for (int i = 0; i < 2400; ++i) {
        w.stepOnce();
        Vec3 u = w.velocity(d);
        // Checked at each step: friction may only slow the disc, and near the end it must not take
        // off more speed than is left, which would send the disc backwards.
        ASSERT_LE(u.magnitude(), prevSpeed);
        ASSERT_GE(u.x, 0);  // never reversed
        prevSpeed = u.magnitude();
    }
    // Exactly zero, not just small. Loops that wait for the pieces to settle, such as one that
    // runs while the squared speed is above 0, end only if friction brings a disc to a true stop.
    EXPECT_EQ(w.velocity(d).magnitude(), 0);
    // The stopping distance of a sliding body, v squared over 2 mu g. Its mass does not enter. One
    // per cent is allowed because speed falls in steps and not continuously.
    float expected = v * v / (2 * feel::kBoardFriction * feel::kGravity);
    Vec3 p = w.position(d);
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), expected, 0.01f * expected);
    EXPECT_NEAR(p.z / p.x, 0.8f / 0.6f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, CoulombStop, ::testing::Values(1.0f, 5.0f, 20.0f, 49.0f));

// ---------------------------------------------------------------------------------------------
// Pocket holes.

struct HoleBoard {
    // One pocket at the origin on a board with no walls. The hole, which makes bodies fall, and
    // the trigger volume, which reports them, are set up separately, and both are needed for a
    // drop to be seen as an event. The world must be declared first, since the constructor body
    // fills it.
    BoardWorld world{testing::feelSettings()};
    ColliderId volume;
    HoleBoard() {
        world.addHole(0, 0, feel::kPocketRadius, feel::kHoleDepth);
        ColliderDef v =
            ColliderDef::cylinder(feel::kPocketRadius, feel::kHoleVolumeTop - feel::kHoleVolumeBottom);
        // A cylinder is placed by its middle, so the centre lies halfway between the top and the
        // bottom of the volume.
        v.center = Vec3(0, (feel::kHoleVolumeTop + feel::kHoleVolumeBottom) / 2, 0);
        v.trigger = true;
        // The volume is made before any man. The tests below count on that order when they write
        // ColliderId{1} and ColliderId{2} for the first and the second man.
        volume = world.createStaticCollider(v);
    }
    BodyId man(float x, float z) {
        BodyDef b;
        b.position = Vec3(x, feel::kPieceRestY, z);
        b.mass = feel::kManMass;
        BodyId id = world.createBody(b);
        world.createCollider(id, ColliderDef::cylinder(feel::kManRadius, feel::kPieceHeight));
        return id;
    }
};

TEST(Holes, ABodyWhoseCentreReachesTheHoleFallsAndEntersItsVolumeOnce) {
    for (float speed : {2.0f, 4.0f, 8.0f}) {
        HoleBoard h;
        BodyId m = h.man(-1, 0.1f);
        // Enough speed to reach the hole centre region.
        h.world.setVelocity(m, Vec3(std::sqrt(speed * speed + 20.0f), 0, 0));
        std::vector<Event> ev = runSteps(h.world, 480);
        EXPECT_TRUE(h.world.inHole(m)) << speed;
        EXPECT_FALSE(h.world.falling(m));
        // The man has to end up one hole depth below its resting height and, as checked below,
        // with its centre inside the hole's radius, so it can neither sink through the bottom nor
        // slide out through the side.
        EXPECT_FLOAT_EQ(h.world.position(m).y, feel::kPieceRestY - feel::kHoleDepth);
        Vec3 p = h.world.position(m);
        EXPECT_LE(p.x * p.x + p.z * p.z, feel::kPocketRadius * feel::kPocketRadius);
        // One enter and no leave, although the man goes on moving after it has dropped. Code that
        // reacts to the enter event would otherwise handle one piece twice.
        EXPECT_EQ(countEvents(ev, EventType::TriggerEnter, h.volume), 1);
        EXPECT_EQ(countEvents(ev, EventType::TriggerLeave, h.volume), 0);
    }
}

TEST(Holes, AFallenBodyNoLongerMeetsBodiesOnTheBoard) {
    HoleBoard h;
    BodyId m = h.man(-0.4f, 0);
    h.world.setVelocity(m, Vec3(3, 0, 0));
    runSteps(h.world, 120);
    ASSERT_TRUE(h.world.inHole(m));
    BodyId other = h.man(-1.5f, 0);
    // Sent along z = 0, straight over the hole where the first man lies. The two would meet if the
    // world compared only their places in x and z.
    h.world.setVelocity(other, Vec3(12, 0, 0));
    std::vector<Event> ev = runSteps(h.world, 30);
    EXPECT_EQ(countEvents(ev, EventType::ContactBegin, ColliderId{1}), 0);
    EXPECT_TRUE(h.world.inHole(m));
}

TEST(Holes, GrazingTheEdgeStaysOnTheBoard) {
    HoleBoard h;
    // The centre passes 0.33 from the hole centre: the disc overhangs the hole, the centre never does.
    BodyId m = h.man(-1.5f, 0.33f);
    h.world.setVelocity(m, Vec3(8, 0, 0));
    for (int i = 0; i < 240; ++i) {
        h.world.stepOnce();
        // Asked at every step, because a man that tipped a little and came up again would look
        // right at the end.
        ASSERT_FALSE(h.world.falling(m));
        ASSERT_FLOAT_EQ(h.world.position(m).y, feel::kPieceRestY);
    }
    EXPECT_EQ(countEvents(h.world.takeEvents(), EventType::TriggerEnter, h.volume), 0);
    // The man must really have got past the hole. One that stopped short of it would satisfy all
    // the checks above without testing anything.
    EXPECT_GT(h.world.position(m).x, 0.5f);
}

TEST(Holes, AVeryFastBodySkipsOverTheHole) {
    HoleBoard h;
    BodyId m = h.man(-1, 0);
    // At 40 units/s the man moves about a third of a unit a step, so its centre is over the hole
    // only for a moment, too short to fall in. It takes the line through the middle of the hole,
    // so only the speed keeps it out.
    h.world.setVelocity(m, Vec3(40, 0, 0));
    std::vector<Event> ev = runSteps(h.world, 60);
    EXPECT_FALSE(h.world.inHole(m));
    EXPECT_FALSE(h.world.falling(m));
    EXPECT_FLOAT_EQ(h.world.position(m).y, feel::kPieceRestY);
    EXPECT_EQ(countEvents(ev, EventType::TriggerEnter, h.volume), 0);
}

TEST(Holes, MovingAFallenBodyOutPutsItBackOnTheBoard) {
    HoleBoard h;
    // Starts at rest with its centre over the hole; no speed is needed for it to fall.
    BodyId m = h.man(0.05f, 0);
    runSteps(h.world, 120);
    ASSERT_TRUE(h.world.inHole(m));
    // Placing a body elsewhere ends its stay in the hole at once: inHole is already false before
    // the next step. The contact with the second man then shows that it collides on the board
    // again.
    h.world.setPosition(m, Vec3(2, 0.05f, 0));
    EXPECT_FALSE(h.world.inHole(m));
    BodyId other = h.man(3, 0);
    h.world.setVelocity(m, Vec3(5, 0, 0));
    std::vector<Event> ev = runSteps(h.world, 60);
    EXPECT_EQ(countEvents(ev, EventType::ContactBegin, ColliderId{2}), 1);  // meets the board again
    EXPECT_GT(h.world.position(other).x, 3.05f);
}

// ---------------------------------------------------------------------------------------------
// Triggers.

struct TriggerBoard {
    BoardWorld world{frictionless()};
    ColliderId box;
    TriggerBoard() {
        // The box is given by half sizes, so it reaches from -0.5 to 0.5 on each axis. It is the
        // first collider in this world, and the first disc added by a test therefore gets
        // ColliderId{1}.
        ColliderDef d = ColliderDef::box(Vec3(0.5f, 0.5f, 0.5f));
        d.center = Vec3(0, 0, 0);
        d.trigger = true;
        box = world.createStaticCollider(d);
    }
};

// Returns the kinds of event in the order they came, so a comparison with a list checks the number
// and the order of enters and leaves together.
std::vector<EventType> typesWith(const std::vector<Event>& ev, ColliderId c) {
    std::vector<EventType> out;
    for (const Event& e : ev)
        if (e.a == c || e.b == c) out.push_back(e.type);
    return out;
}

TEST(Triggers, SolidAndTriggerBodiesEnterAndLeaveOnce) {
    // A trigger body against a trigger volume must report the same two events as a solid one. In
    // one second at 4 units/s the disc goes from x = -2 to 2, right through the box.
    for (bool bodyIsTrigger : {false, true}) {
        TriggerBoard t;
        BodyId b = disc(t.world, Vec3(-2, 0, 0), 0.2f, 1);
        t.world.setTrigger(ColliderId{1}, bodyIsTrigger);
        t.world.setVelocity(b, Vec3(4, 0, 0));
        std::vector<Event> ev = runSteps(t.world, 120);
        EXPECT_EQ(typesWith(ev, t.box),
                  (std::vector<EventType>{EventType::TriggerEnter, EventType::TriggerLeave}));
        EXPECT_NEAR(t.world.velocity(b).x, 4, 1e-5f);  // a trigger does not push
    }
}

TEST(Triggers, VerticalExtentsMustOverlap) {
    TriggerBoard t;
    t.world.setVerticalExtent(t.box, 2.0f, 1.0f);  // from 1.5 to 2.5, above the disc
    // The same path as in the test above, so in x and z the disc does cross the box, and only the
    // height keeps them apart.
    BodyId b = disc(t.world, Vec3(-2, 0, 0), 0.2f, 1);
    t.world.setVelocity(b, Vec3(4, 0, 0));
    EXPECT_TRUE(typesWith(runSteps(t.world, 120), t.box).empty());
}

TEST(Triggers, FallingOutOfAVolumeLeavesIt) {
    HoleBoard h;
    // A thin volume from y = 0 to 0.1, at the level of the board. The man drops below it without
    // having to move aside, so the leave event can come from the change in height alone.
    ColliderDef top = ColliderDef::cylinder(0.5f, 0.1f);
    top.center = Vec3(0, 0.05f, 0);
    top.trigger = true;
    ColliderId opening = h.world.createStaticCollider(top);
    BodyId m = h.man(0.05f, 0);
    std::vector<Event> ev = runSteps(h.world, 120);
    EXPECT_EQ(typesWith(ev, opening),
              (std::vector<EventType>{EventType::TriggerEnter, EventType::TriggerLeave}));
    EXPECT_EQ(countEvents(ev, EventType::TriggerEnter, h.volume), 1);
    EXPECT_TRUE(h.world.inHole(m));
}

TEST(Triggers, TogglingTriggerOnAMovingBody) {
    BoardWorld w(frictionless());
    BodyId mover = disc(w, Vec3(-3, 0, 0), 0.2f, 1, {0.1f, 1});
    BodyId a = disc(w, Vec3(-1, 0, 0), 0.2f, 1, {0.1f, 1});
    BodyId b = disc(w, Vec3(1.5f, 0, 0), 0.2f, 1, {0.1f, 1});
    ColliderId mc{0};
    w.setTrigger(mc, true);
    w.setVelocity(mover, Vec3(6, 0, 0));
    // As a trigger it passes through the first disc.
    std::vector<Event> ev = runSteps(w, 55);
    EXPECT_EQ(typesWith(ev, ColliderId{1}),
              (std::vector<EventType>{EventType::TriggerEnter, EventType::TriggerLeave}));
    EXPECT_EQ(w.velocity(a).x, 0);
    // 55 steps at 6 units/s bring the mover to about x = -0.25. It parts from the first disc at
    // -0.6 and would touch the second at 1.1, so becoming solid here does not happen inside either
    // of them. If the speed or the step count changes, these two lines tell first.
    ASSERT_GT(w.position(mover).x, -0.5f);
    ASSERT_LT(w.position(mover).x, 0.8f);
    // Solid again, it strikes the second.
    w.setTrigger(mc, false);
    ev = runSteps(w, 40);
    EXPECT_EQ(typesWith(ev, ColliderId{2}), (std::vector<EventType>{EventType::ContactBegin}));
    EXPECT_NEAR(w.velocity(b).x, 6, 1e-3f);
}

TEST(Triggers, DisabledBodiesAndCollidersTakeNoPart) {
    TriggerBoard t;
    BodyId b = disc(t.world, Vec3(0, 0, 0), 0.2f, 1);
    ColliderId c{1};
    // The disc was put inside the box and has not moved; the first step reports an enter all the
    // same.
    EXPECT_EQ(typesWith(runSteps(t.world, 1), t.box), (std::vector<EventType>{EventType::TriggerEnter}));
    // Disabling forgets the overlap without a leave event; moving the disabled body makes no events,
    // and casts do not see it.
    t.world.setEnabled(b, false);
    EXPECT_TRUE(typesWith(runSteps(t.world, 1), t.box).empty());
    t.world.setPosition(b, Vec3(3, 0, 0));
    runSteps(t.world, 2);
    t.world.setPosition(b, Vec3(0.1f, 0, 0));
    EXPECT_TRUE(typesWith(runSteps(t.world, 2), t.box).empty());
    EXPECT_FALSE(t.world.rayCast(Vec3(0.1f, 5, 0), Vec3(0, -1, 0), kUnlimited, kAllLayers, false));
    // Enabled again inside the volume: a new enter.
    t.world.setEnabled(b, true);
    EXPECT_EQ(typesWith(runSteps(t.world, 1), t.box), (std::vector<EventType>{EventType::TriggerEnter}));
    // The same for a collider; a disabled collider no longer collides either.
    t.world.setEnabled(c, false);
    EXPECT_TRUE(typesWith(runSteps(t.world, 1), t.box).empty());
    t.world.setEnabled(c, true);
    EXPECT_EQ(typesWith(runSteps(t.world, 1), t.box), (std::vector<EventType>{EventType::TriggerEnter}));
    t.world.setEnabled(c, false);
    BodyId other = disc(t.world, Vec3(-1, 0, 0), 0.2f, 1);
    t.world.setVelocity(other, Vec3(5, 0, 0));
    runSteps(t.world, 60);
    // 60 steps at 5 units/s carry the second disc from x = -1 to 1.5, straight over the place of
    // the disabled collider, whose body must not have been pushed.
    EXPECT_GT(t.world.position(other).x, 1.0f);
    EXPECT_EQ(t.world.velocity(b).x, 0);
}

TEST(Triggers, LayerMasksAndStaticPairs) {
    TriggerBoard t;
    ColliderDef d = ColliderDef::box(Vec3(0.2f, 1, 0.2f));
    // The solid's nearest corner is at (0.2, 0.2), 0.28 from the centre of the disc added next,
    // whose radius is 0.2. The two do not touch, so the solid cannot push the disc out of the box.
    d.center = Vec3(0.4f, 0, 0.4f);
    t.world.createStaticCollider(d);  // a static solid overlapping the static trigger: no body, no event
    BodyId b = disc(t.world, Vec3(0, 0, 0), 0.2f, 1, {}, 3);
    // Takes the disc's layer, 3, out of the trigger's mask. When the mask is opened again below,
    // the disc has not moved, so the enter event comes from the change of mask alone.
    t.world.setLayer(t.box, 0, ~(1u << 3));
    EXPECT_TRUE(typesWith(runSteps(t.world, 2), t.box).empty());
    t.world.setLayer(t.box, 0, kAllLayers);
    EXPECT_EQ(typesWith(runSteps(t.world, 2), t.box), (std::vector<EventType>{EventType::TriggerEnter}));
    (void)b;
}

// A trigger unwatched for a while and watched again between two steps goes on exactly as one
// watched all along: it counts what overlapped it at the last step (not what was moved since),
// and the enters and leaves that follow are the same.
TEST(Triggers, WatchedAgainItGoesOnAsIfWatchedAllAlong) {
    TriggerBoard watched, napping;
    // Both boards are filled by the same calls in the same order, so the ids from the second pass
    // also name the matching bodies on the first board. The bodies inside the loop must therefore
    // be made alike on both.
    BodyId putIn, takenOut;
    for (TriggerBoard* t : {&watched, &napping}) {
        disc(t->world, Vec3(0.3f, 0, 0.3f), 0.1f, 1);  // rests inside
        BodyId crossing = disc(t->world, Vec3(-0.9f, 0, -0.3f), 0.1f, 1);
        putIn = disc(t->world, Vec3(3, 0, 0), 0.1f, 1);
        takenOut = disc(t->world, Vec3(-0.3f, 0, 0.3f), 0.1f, 1);
        t->world.setVelocity(crossing, Vec3(6, 0, 0));
    }
    napping.world.setWatched(napping.box, false);
    // Three enters: the disc at rest, the one to be taken out later, and the crossing one, which
    // after 20 steps at 6 units/s stands at about x = 0.1.
    EXPECT_EQ(typesWith(runSteps(watched.world, 20), watched.box).size(), 3u);
    EXPECT_TRUE(typesWith(runSteps(napping.world, 20), napping.box).empty());
    for (TriggerBoard* t : {&watched, &napping}) {
        // Moved after the last step and before the next, while one trigger is still unwatched.
        // Switching it on again must not count the new places yet.
        t->world.setPosition(putIn, Vec3(0, 0, 0));
        t->world.setPosition(takenOut, Vec3(3, 0, 3));
    }
    napping.world.setWatched(napping.box, true);
    EXPECT_EQ(napping.world.overlapping(napping.box), watched.world.overlapping(watched.box));
    // The three that were inside at the last step, including the one already moved away and
    // without the one just put in.
    EXPECT_EQ(napping.world.overlapping(napping.box).size(), 3u);
    // Pairs each kind of event with the index of the other collider, so the two boards have to
    // agree on who entered or left and in what order, not just on how many.
    auto pairs = [](const std::vector<Event>& ev, ColliderId box) {
        std::vector<std::pair<EventType, std::uint32_t>> out;
        for (const Event& e : ev)
            if (e.a == box || e.b == box) out.emplace_back(e.type, (e.a == box ? e.b : e.a).index);
        return out;
    };
    auto after = pairs(runSteps(watched.world, 60), watched.box);
    EXPECT_EQ(pairs(runSteps(napping.world, 60), napping.box), after);
    EXPECT_EQ(after.size(), 3u);  // the one put in enters, the one taken out and the crossing one leave
}

// ---------------------------------------------------------------------------------------------
// Constraints and forces.

TEST(Constraints, FrozenInXAndZIsAnImmovableObstacleUntilFreed) {
    BoardWorld w(frictionless());
    BodyId held = disc(w, Vec3(0, 0, 0), 0.21f, feel::kManMass, {0.1f, 0.9f});
    BodyId striker = disc(w, Vec3(-2, 0, 0), 0.28f, feel::kStrikerMass, {0.1f, 0.85f});
    w.setConstraints(held, freeze::kPosX | freeze::kPosZ | freeze::kRotation);
    w.setVelocity(striker, Vec3(10, 0, 0));
    runSteps(w, 60);
    EXPECT_EQ(w.position(held).x, 0);
    EXPECT_EQ(w.position(held).z, 0);
    EXPECT_NEAR(w.velocity(striker).x, -8.5f, 0.01f);  // bounced off as off a wall
    w.setVelocity(held, Vec3(3, 0, 0));                // ignored while held
    w.addForce(held, Vec3(300, 0, 0));
    // Neither the velocity nor the force may move the held body, not even for a step.
    runSteps(w, 2);
    EXPECT_EQ(w.position(held).x, 0);
    w.setConstraints(held, freeze::kNone);
    // Holding a body must not cost it its mass: once freed it has the man's mass again and is
    // driven off by the next hit.
    EXPECT_FLOAT_EQ(w.mass(held), feel::kManMass);
    w.setVelocity(striker, Vec3(10, 0, 0));
    runSteps(w, 120);
    EXPECT_GT(w.velocity(held).x, 5);
}

TEST(Constraints, FrozenRotationAndFrozenY) {
    BoardWorld w(frictionless());
    w.addHole(2, 0, 0.32f, 0.5f);
    BodyId a = disc(w, Vec3(0, 0.05f, 0), 0.21f, 1, {0.8f, 0.5f});
    // The paths are 0.3 apart while the radii add up to 0.42, so the hit is off centre, and with a
    // material friction of 0.8 it turns whichever disc is free to turn.
    BodyId b = disc(w, Vec3(-1, 0.05f, 0.3f), 0.21f, 1, {0.8f, 0.5f});
    w.setConstraints(a, freeze::kRotation | freeze::kPosY);
    w.setVelocity(b, Vec3(5, 0, 0));  // a glancing hit would spin a
    runSteps(w, 100);
    EXPECT_EQ(w.angularVelocity(a), 0);
    EXPECT_EQ(w.angle(a), 0);
    EXPECT_NE(w.angularVelocity(b), 0);
    EXPECT_GT(w.position(a).x, 0.1f);
    // Frozen in y it does not fall even with its centre over the hole.
    w.setVelocity(a, Vec3(0, 0, 0));
    w.setPosition(a, Vec3(2, 0.05f, 0));
    runSteps(w, 30);
    EXPECT_FALSE(w.falling(a));
    EXPECT_EQ(w.position(a).y, 0.05f);
    w.setConstraints(a, freeze::kNone);
    runSteps(w, 30);
    EXPECT_TRUE(w.inHole(a));
}

TEST(Forces, ContinuousForceActsOnceInTheNextStepAndImpulseAtOnce) {
    BoardWorld w(frictionless());
    BodyId d = disc(w, Vec3(0, 0, 0), 0.28f, feel::kStrikerMass);
    w.addForce(d, Vec3(0, 0, 3529.4f));
    // addForce only stores the force; the velocity changes during the next step.
    EXPECT_EQ(w.velocity(d).z, 0);
    w.stepOnce();
    // With the striker's mass of 0.6 and a step of 1/120 s this is about 49 units/s, the speed the
    // tests above use for a full-power shot.
    const float expected = 3529.4f * feel::kPhysicsStep / feel::kStrikerMass;
    EXPECT_NEAR(w.velocity(d).z, expected, 1e-3f);
    w.stepOnce();
    // The force is spent in one step. If it stayed on, the speed would double here to about 98.
    EXPECT_NEAR(w.velocity(d).z, expected, 1e-3f);
    w.addForce(d, Vec3(1.2f, 0, 0), ForceMode::Impulse);
    // No step is taken before this check. An impulse changes the velocity at once, by 1.2 / 0.6 =
    // 2.
    EXPECT_NEAR(w.velocity(d).x, 2, 1e-5f);
}

// ---------------------------------------------------------------------------------------------
// Ids.

// A destroyed body's slot is taken again; its old ids must then be caught, in every build, not
// read the newcomer.
TEST(Ids, StaleIdsAreCaughtNotReused) {
    std::vector<std::string> caught;
    // The handler only collects the message and returns; the call that failed then throws
    // std::logic_error. It refers to the local list, so it has to be taken off again before the
    // test ends.
    setAssertHandler([&](const char*, int, const std::string& m) { caught.push_back(m); });
    BoardWorld w(frictionless());
    BodyId old = disc(w, Vec3(1, 0, 0), 0.2f, 1);
    ColliderId oldCollider{0};  // the only collider so far
    ASSERT_TRUE(w.alive(oldCollider));
    w.destroyBody(old);
    BodyId fresh = disc(w, Vec3(-2, 0, 3), 0.2f, 1);
    // The new body has the same index as the old one, so an index alone cannot tell them apart.
    // The checks below show that the ids still differ, and that a body's collider dies with it.
    EXPECT_EQ(fresh.index, old.index);  // the slot was taken again
    EXPECT_FALSE(w.alive(old));
    EXPECT_FALSE(w.alive(oldCollider));
    EXPECT_TRUE(w.alive(fresh));
    EXPECT_THROW(w.position(old), std::logic_error);
    EXPECT_THROW(w.setVelocity(old, Vec3(1, 0, 0)), std::logic_error);
    EXPECT_THROW(w.destroyCollider(oldCollider), std::logic_error);
    EXPECT_THROW(w.destroyBody(old), std::logic_error);
    // One message for each of the four calls above. The default-made id is tried only after this
    // count.
    EXPECT_EQ(caught.size(), 4u);
    EXPECT_EQ(caught[0], "dead, stale or invalid body id");
    EXPECT_EQ(w.position(fresh), Vec3(-2, 0, 3));  // the newcomer is untouched
    EXPECT_THROW(w.position(BodyId{}), std::logic_error);
    setAssertHandler(nullptr);
}

// ---------------------------------------------------------------------------------------------
// A board at rest.

// A board at rest is not stepped, yet anything done to it counts at the next step: a body put
// into a volume enters it, one put onto another is pushed off it, one given a speed moves.
TEST(RestingBoard, StaysPutAndWakesOnAnyChange) {
    TriggerBoard t;
    BodyId a = disc(t.world, Vec3(-2, 0, 0), 0.2f, 1);
    BodyId b = disc(t.world, Vec3(2, 0, 0), 0.2f, 1);
    // Two discs at rest outside the box give no events in thirty steps, and the check that follows
    // wants their place unchanged to the bit.
    ASSERT_TRUE(runSteps(t.world, 30).empty());
    EXPECT_EQ(t.world.position(a), Vec3(-2, 0, 0));
    std::uint64_t steps = t.world.stepCount();
    runSteps(t.world, 5);
    EXPECT_EQ(t.world.stepCount(), steps + 5);  // the count goes on

    t.world.setPosition(a, Vec3(0.1f, 0, 0));
    EXPECT_EQ(typesWith(runSteps(t.world, 1), t.box), (std::vector<EventType>{EventType::TriggerEnter}));

    t.world.setPosition(b, Vec3(0.3f, 0, 0));  // half over the other disc
    std::vector<Event> ev = runSteps(t.world, 30);
    EXPECT_EQ(countEvents(ev, EventType::ContactBegin, ColliderId{2}), 1);
    // The radii add up to 0.4 and the discs were put 0.2 apart. Pushing them off each other may
    // leave a small overlap, hence 0.39.
    EXPECT_GE(Vec3::distance(t.world.position(a), t.world.position(b)), 0.39f);

    t.world.setVelocity(a, Vec3(0, 0, 0));  // frictionless: the push would keep them going
    t.world.setVelocity(b, Vec3(0, 0, 0));
    runSteps(t.world, 5);
    Vec3 rested = t.world.position(a);
    t.world.setVelocity(a, Vec3(0, 0, 1));
    runSteps(t.world, 12);
    // 12 steps at 1 unit/s make 0.1, so the disc has to move from the very first step after it was
    // given its speed; one lost step would be off by 0.008.
    EXPECT_NEAR(t.world.position(a).z, rested.z + 0.1f, 1e-4f);
}

// ---------------------------------------------------------------------------------------------
// Casts.

struct CastBoard {
    BoardWorld world{frictionless()};
    BodyId near, far, other;
    ColliderId trig;
    CastBoard() {
        // Two discs on layer 1 with one on layer 2 between them, so the mask alone decides which a
        // cast along x meets. The second disc stands 0.1 to the side, which gives casts at it an
        // off-centre hit.
        near = disc(world, Vec3(2, 0.05f, 0), 0.21f, 1, {}, 1);
        far = disc(world, Vec3(4, 0.05f, 0.1f), 0.21f, 1, {}, 1);
        other = disc(world, Vec3(3, 0.05f, 0), 0.21f, 1, {}, 2);  // between, on another layer
        ColliderDef t = ColliderDef::cylinder(0.32f, 0.5f);
        // Half a unit high around y = -0.3, so its top is at -0.05, a little below the level of
        // the discs.
        t.center = Vec3(-3, -0.3f, 0);
        t.trigger = true;
        t.layer = 4;
        trig = world.createStaticCollider(t);
    }
};

TEST(SphereCast, FindsTheFirstHitWithPointNormalAndDistance) {
    CastBoard c;
    auto hit = c.world.sphereCast(Vec3(0, 0.05f, 0), 0.28f, Vec3(1, 0, 0), kUnlimited, 1u << 1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, c.near);
    // The cast stops when the centres are the two radii apart: 2 - (0.28 + 0.21) = 1.51. The point
    // lies on the disc that was hit, and the normal faces back along the cast.
    EXPECT_NEAR(hit->distance, 2 - 0.49f, 1e-5f);
    EXPECT_NEAR(hit->point.x, 2 - 0.21f, 1e-5f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-5f);
    // The whole mask sees the nearer one first.
    hit = c.world.sphereCast(Vec3(2.6f, 0.05f, 0), 0.1f, Vec3(1, 0, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, c.other);
    // Too short a reach.
    EXPECT_FALSE(c.world.sphereCast(Vec3(0, 0.05f, 0), 0.28f, Vec3(1, 0, 0), 1.4f, 1u << 1));
    // The y of the direction is ignored; its length too.
    hit = c.world.sphereCast(Vec3(0, 0.05f, 0), 0.28f, Vec3(7, -3, 0), kUnlimited, 1u << 1);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 1.51f, 1e-5f);
}

TEST(SphereCast, IgnoresWhatOverlapsTheStart) {
    CastBoard c;
    // From the near disc's centre: it is not reported, the far one is.
    auto hit = c.world.sphereCast(Vec3(2, 0.05f, 0), 0.21f, Vec3(1, 0, 0), kUnlimited, 1u << 1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, c.far);
    float dz = 0.1f, r = 0.42f;
    // The far disc is 2 ahead and 0.1 to the side. The rims touch when the centres are 0.42 apart,
    // which is sqrt(0.42^2 - 0.1^2) = 0.408 before it along the path, so the distance is about
    // 1.592.
    EXPECT_NEAR(hit->distance, 2 - std::sqrt(r * r - dz * dz), 1e-4f);
}

TEST(SphereCast, TriggersOnlyWhenAsked) {
    CastBoard c;
    auto hit = c.world.sphereCast(Vec3(0, 0.05f, 0), 0.21f, Vec3(-1, 0, 0), kUnlimited, 1u << 4, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, c.trig);
    // The volume is a static collider and belongs to no body, so a caller must test the body id
    // before using it.
    EXPECT_FALSE(hit->body.valid());
    EXPECT_NEAR(hit->distance, 3 - 0.53f, 1e-5f);
    EXPECT_FALSE(c.world.sphereCast(Vec3(0, 0.05f, 0), 0.21f, Vec3(-1, 0, 0), kUnlimited, 1u << 4, false));
}

// The same cast again after the target changed layer, trigger or place: the world's shortlist
// of what a mask can meet is made again.
TEST(SphereCast, RepeatedCastsSeeChangesToWhatTheyCanMeet) {
    CastBoard c;
    // The arguments are the same each time, so a different answer can only come from a change in
    // the world.
    auto cast = [&] {
        return c.world.sphereCast(Vec3(0, 0.05f, 0), 0.21f, Vec3(-1, 0, 0), kUnlimited, 1u << 4, false);
    };
    EXPECT_FALSE(cast());
    c.world.setTrigger(c.trig, false);
    ASSERT_TRUE(cast());
    EXPECT_EQ(cast()->collider, c.trig);
    // Moves the collider to layer 5, which the cast's mask of layer 4 alone leaves out; putting it
    // back on layer 4 makes it visible again.
    c.world.setLayer(c.trig, 5, kAllLayers);
    EXPECT_FALSE(cast());
    c.world.setLayer(c.trig, 4, kAllLayers);
    ASSERT_TRUE(cast());
    EXPECT_NEAR(cast()->distance, 3 - 0.53f, 1e-5f);
}

TEST(SphereCast, BoxesAndSegments) {
    BoardWorld w(frictionless());
    ColliderDef b = ColliderDef::box(Vec3(1, 0.2f, 0.5f), kPi / 4);
    b.center = Vec3(5, 0, 0);
    ColliderId box = w.createStaticCollider(b);
    // Straight at the rotated box's corner at (5 - sqrt(0.5^2+1^2)...): aim at a face instead along its
    // normal.
    Vec3 n(-std::cos(kPi / 4), 0, -std::sin(kPi / 4));  // the face normal of the -x face
    // Starts 3 from the box's centre along the normal of its face. That face is 1 from the centre
    // and the sphere has radius 0.2, so 1.8 is left to travel.
    Vec3 start = Vec3(5, 0, 0) + n * 3;
    auto hit = w.sphereCast(start, 0.2f, n * -1);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
    EXPECT_NEAR(hit->distance, 3 - 1 - 0.2f, 1e-4f);
    EXPECT_NEAR(hit->normal.x, n.x, 1e-4f);
    // Past the box's corner: the rounded corner is met, not the square around it.
    ColliderDef a = ColliderDef::box(Vec3(0.5f, 0.2f, 0.5f));
    a.center = Vec3(0, 0, 5);
    w.createStaticCollider(a);
    hit = w.sphereCast(Vec3(-3, 0, 5.5f + 0.15f), 0.2f, Vec3(1, 0, 0));
    ASSERT_TRUE(hit);
    float dz = 0.15f;
    // The path runs 0.15 beyond the corner at (-0.5, 5.5). The sphere touches it when sqrt(0.2^2 -
    // 0.15^2) = 0.132 short of it, at a distance of 2.368. A box merely enlarged by the radius
    // would have been met at 2.3.
    EXPECT_NEAR(hit->distance, 3 - 0.5f - std::sqrt(0.2f * 0.2f - dz * dz), 1e-4f);
    EXPECT_NEAR(hit->point.x, -0.5f, 1e-5f);
    EXPECT_NEAR(hit->point.z, 5.5f, 1e-5f);
    // A segment wall.
    ColliderId seg = w.createStaticCollider(ColliderDef::segment(Vec2(-1, -5), Vec2(1, -5), 1));
    hit = w.sphereCast(Vec3(0.3f, 0, 0), 0.25f, Vec3(0, 0, -1));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, seg);
    EXPECT_NEAR(hit->distance, 4.75f, 1e-5f);
    EXPECT_NEAR(hit->normal.z, 1, 1e-5f);
    EXPECT_FALSE(w.sphereCast(Vec3(0.3f, 0, -4.9f), 0.25f, Vec3(0, 0, -1)));  // already touching
}

TEST(RayCast, AVerticalRayHitsACylindersTopTriggersIncluded) {
    CastBoard c;
    auto hit = c.world.rayCast(Vec3(2.1f, 10, 0.05f), Vec3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, c.near);
    // The ray comes down 0.1 and 0.05 off the disc's axis, inside its radius of 0.21, and meets
    // the flat top at 0.05 plus half the height of 0.1. From y = 10 that is 9.9.
    EXPECT_NEAR(hit->point.y, 0.1f, 1e-5f);
    EXPECT_NEAR(hit->distance, 9.9f, 1e-5f);
    EXPECT_EQ(hit->normal, Vec3(0, 1, 0));
    hit = c.world.rayCast(Vec3(-3.1f, 10, 0), Vec3(0, -1, 0), kUnlimited, kAllLayers, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, c.trig);
    EXPECT_NEAR(hit->point.y, -0.05f, 1e-5f);
    EXPECT_FALSE(c.world.rayCast(Vec3(-3.1f, 10, 0), Vec3(0, -1, 0), kUnlimited, kAllLayers, false));
    EXPECT_FALSE(c.world.rayCast(Vec3(2.1f, 10, 0.05f), Vec3(0, -1, 0), kUnlimited, 1u << 2));
    EXPECT_FALSE(c.world.rayCast(Vec3(2.1f, 10, 0.05f), Vec3(0, -1, 0), 5.0f));
    // From inside the disc: not reported.
    EXPECT_FALSE(c.world.rayCast(Vec3(2.0f, 0.05f, 0), Vec3(0, -1, 0)));
}

TEST(RayCast, SlantedAndHorizontalRays) {
    CastBoard c;
    auto hit = c.world.rayCast(Vec3(0, 0.05f, 0), Vec3(1, 0, 0), kUnlimited, 1u << 1);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2 - 0.21f, 1e-5f);
    EXPECT_NEAR(hit->normal.x, -1, 1e-5f);
    // Over the disc's top: misses it, meets nothing on layer 1 before the far disc's lower side? No: too
    // high.
    EXPECT_FALSE(c.world.rayCast(Vec3(0, 0.2f, 0), Vec3(1, 0, 0), kUnlimited, 1u << 1));
    // Down at 45 degrees onto the near disc's top.
    hit = c.world.rayCast(Vec3(1, 1.1f, 0), Vec3(1, -1, 0), kUnlimited, 1u << 1);
    ASSERT_TRUE(hit);
    // From (1, 1.1) the ray goes one across for each one down and reaches the top at y = 0.1 right
    // over the disc's centre. The direction given has a length of about 1.41, which must not shift
    // the point.
    EXPECT_NEAR(hit->point.x, 2, 1e-5f);
    EXPECT_NEAR(hit->point.y, 0.1f, 1e-5f);
}

// ---------------------------------------------------------------------------------------------
// Determinism.

std::vector<float> breakShot() {
    TestBoard b;
    std::vector<BodyId> all = b.rosette();
    BodyId s = b.piece(0.37f, -3.45f, true);
    all.push_back(s);
    // The full-power force on a line that passes z = 0 at x = 0.37 - 1.11 = -0.74, well beside the
    // centre, so the break is not symmetrical.
    b.world.addForce(s, Vec3(-0.37f * 3000, 0, 3.45f * 1000).normalized() * 3529.4f);
    std::vector<float> out;
    for (int i = 0; i < 600; ++i) {
        b.world.stepOnce();
        // The events go into the result as well, so a run that ends in the same state after
        // different contacts still counts as different if its values differ.
        for (const Event& e : b.world.takeEvents()) out.push_back(float(e.a.index) + float(e.type));
    }
    for (BodyId id : all) {
        Vec3 p = b.world.position(id);
        Vec3 v = b.world.velocity(id);
        // Six floats for each body, with the striker last. The determinism test steps back through
        // the end of the list in sixes, so a value added here has to be allowed for there.
        out.insert(out.end(), {p.x, p.y, p.z, v.x, v.z, b.world.angle(id)});
    }
    return out;
}

TEST(Determinism, TwoBreakShotsAreBitIdentical) {
    std::vector<float> a = breakShot(), b = breakShot();
    // The number of events may differ between two runs. The sizes are compared first so that
    // memcmp does not read past the end of the shorter list.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // The break did move the pieces.
    EXPECT_NE(a[a.size() - 6 * 20], 0.0f);
}

// The break's final state, bit for bit, against a committed hash: any change to the stepping, the
// friction, the materials or the Box2D set-up moves it.
TEST(Golden, BreakShotStateHash) {
    // The hash is taken over the raw bytes of the event values and the final state, so a
    // difference in the last bit of a single float is enough to change it.
    std::vector<float> a = breakShot();
    irorov::testing::expectGolden("break_shot_hash.txt",
                                  irorov::testing::hashHex(a.data(), a.size() * sizeof(float)) + "\n");
}

}  // namespace
}  // namespace irorov::physics
