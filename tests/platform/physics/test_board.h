// SPDX-License-Identifier: MIT
#pragma once
// A board set up for physics tests: rim, four pocket holes with their volumes, pieces.
#include <cmath>
#include <vector>

#include "platform/physics/board_world.h"
#include "scenes/board_feel.h"

namespace irorov::physics::testing {

namespace feel = irorov::board_feel;

// Builds a bare physics world from the game's own tuning values, with no engine objects involved.
// The constructor lays down the static rim and, if asked, the pockets; tests then add pieces
// singly or as the opening layout and step the world until they rest. The board owns the world,
// and the ids it hands out refer to that world only.
constexpr int kPieceLayer = 8;
constexpr int kStrikerLayer = 9;
constexpr int kPocketLayer = 10;
constexpr int kRimLayer = 11;

// Settings not assigned here keep the defaults of WorldSettings.
inline WorldSettings feelSettings() {
    WorldSettings s;
    s.step = feel::kPhysicsStep;
    s.gravity = feel::kGravity;
    s.boardFriction = feel::kBoardFriction;
    s.restitutionThreshold = feel::kRestitutionThreshold;
    s.captureDepth = feel::kHoleCaptureDepth;
    return s;
}

struct TestBoard {
    BoardWorld world;
    std::vector<ColliderId> rim;
    std::vector<ColliderId> holeVolumes;
    std::vector<ColliderId> openings;

    explicit TestBoard(bool withPockets = true, const WorldSettings& s = feelSettings()) : world(s) {
        // Half the length of a rim side. Reaching h + t, past the inner edge by the rim's
        // thickness, makes neighbouring sides overlap at the corners, so no gap is left there.
        const float h = feel::kBoardHalf, t = feel::kRimThickness, len = h + t;
        Material rimMat{feel::kRimFriction, feel::kRimRestitution};
        for (int side = 0; side < 4; ++side) {
            // Sides 0 and 1 run along x at +z and -z, sides 2 and 3 along z at +x and -x; rim
            // keeps that order.
            bool alongX = side < 2;
            float sign = side % 2 == 0 ? 1.0f : -1.0f;
            ColliderDef d = ColliderDef::box(alongX ? Vec3(len, feel::kRimHeight / 2, t / 2)
                                                    : Vec3(t / 2, feel::kRimHeight / 2, len));
            d.center = alongX ? Vec3(0, feel::kRimHeight / 2, sign * (h + t / 2))
                              : Vec3(sign * (h + t / 2), feel::kRimHeight / 2, 0);
            d.material = rimMat;
            d.layer = kRimLayer;
            rim.push_back(world.createStaticCollider(d));
        }
        if (!withPockets) return;
        for (int i = 0; i < 4; ++i) {
            // Bit 0 picks the sign of x and bit 1 that of z: i = 1 is the pocket at +x, -z. The
            // same index finds a pocket's entry in both holeVolumes and openings.
            float x = (i & 1) ? feel::kPocketCentre : -feel::kPocketCentre;
            float z = (i & 2) ? feel::kPocketCentre : -feel::kPocketCentre;
            world.addHole(x, z, feel::kPocketRadius, feel::kHoleDepth);
            ColliderDef v =
                ColliderDef::cylinder(feel::kPocketRadius, feel::kHoleVolumeTop - feel::kHoleVolumeBottom);
            v.center = Vec3(x, (feel::kHoleVolumeTop + feel::kHoleVolumeBottom) / 2, z);
            v.trigger = true;
            v.layer = kPocketLayer;
            holeVolumes.push_back(world.createStaticCollider(v));
            ColliderDef o = ColliderDef::cylinder(feel::kPocketOpeningRadius, feel::kPocketOpeningHeight);
            o.center = Vec3(x, feel::kPocketOpeningY, z);
            o.trigger = true;
            o.layer = kPocketLayer;
            openings.push_back(world.createStaticCollider(o));
        }
    }

    // Nothing here checks for overlap, so the caller must choose free places. The collider is
    // attached by body id, which is why the body is created first.
    BodyId piece(float x, float z, bool striker = false) {
        BodyDef b;
        b.position = Vec3(x, feel::kPieceRestY, z);
        b.mass = striker ? feel::kStrikerMass : feel::kManMass;
        b.linearDrag = striker ? feel::kStrikerLinearDrag : feel::kManLinearDrag;
        b.angularDrag = feel::kAngularDrag;
        BodyId id = world.createBody(b);
        ColliderDef c =
            ColliderDef::cylinder(striker ? feel::kStrikerRadius : feel::kManRadius, feel::kPieceHeight);
        c.material = striker ? Material{feel::kStrikerFriction, feel::kStrikerRestitution}
                             : Material{feel::kManFriction, feel::kManRestitution};
        c.layer = striker ? kStrikerLayer : kPieceLayer;
        world.createCollider(id, c);
        return id;
    }

    // The opening layout: the queen at the centre, six men around it, twelve in the outer ring.
    std::vector<BodyId> rosette() {
        std::vector<BodyId> out;
        // One diameter plus a gap of 0.002, so neighbours start close but not touching.
        const float d = 2 * feel::kManRadius + 0.002f;
        out.push_back(piece(0, 0));
        for (int k = 0; k < 6; ++k) {
            float a = k * 3.14159265f / 3;
            out.push_back(piece(d * std::cos(a), d * std::sin(a)));
        }
        // The outer ring is a hexagon: corners at 2d and, 30 degrees on, the middles of its edges
        // at sqrt(3) d. For k = 0 these are (2d, 0) and (1.5d, 0.866d), again exactly d apart.
        // Corners and middles alternate in the result, from index 7 on.
        for (int k = 0; k < 6; ++k) {
            float a = k * 3.14159265f / 3;
            out.push_back(piece(2 * d * std::cos(a), 2 * d * std::sin(a)));
            float b = a + 3.14159265f / 6;
            out.push_back(piece(std::sqrt(3.0f) * d * std::cos(b), std::sqrt(3.0f) * d * std::sin(b)));
        }
        return out;
    }

    // Runs until every listed body is at rest or the time is up; returns the seconds run.
    float settle(const std::vector<BodyId>& bodies, float maxSeconds = 20) {
        float t = 0;
        while (t < maxSeconds) {
            // Stepping comes before the check, so even an empty list runs one step.
            world.stepOnce();
            t += world.settings().step;
            bool moving = false;
            for (BodyId b : bodies) {
                Vec3 v = world.velocity(b);
                // Compares squared speed, so the limit is 1e-4 units a second in the board's
                // plane. Vertical speed is left out, hence the separate test for falling; spin
                // does not count as moving.
                if (v.x * v.x + v.z * v.z >= 1e-8f || world.falling(b)) moving = true;
            }
            if (!moving) break;
        }
        // A result of maxSeconds or more usually means the pieces were still moving; it can exceed
        // the limit by up to about one step.
        return t;
    }

    bool onBoardOrInHole(BodyId b) const {
        Vec3 p = world.position(b);
        if (world.inHole(b)) return true;
        // Tests the centre, not the edge: a piece leaning on the rim still counts as on the board,
        // and one whose centre has reached the rim's inner face does not.
        return std::fabs(p.x) < feel::kBoardHalf && std::fabs(p.z) < feel::kBoardHalf;
    }
};

}  // namespace irorov::physics::testing
