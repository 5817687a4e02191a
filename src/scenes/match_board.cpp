// SPDX-License-Identifier: MIT
// The match's board and pieces: the board picture, the rim, the pockets, the return spots, the
// men and the queen in the opening rosette, and the tray anchors.
#include <cmath>

#include "match/game_manager_3d.h"
#include "match/goal_controller_3d.h"
#include "match/kukri_script_3d.h"
#include "match/match_rules.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics_system.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "scenes/board_feel.h"
#include "scenes/match_builders.h"
#include "scenes/match_layout.h"
#include "settings/game_settings.h"

namespace irorov::match_scene {

namespace bf = board_feel;
namespace ml = match_layout;

namespace {

// Makes a man or the queen: both get the same size, weight and friction, and differ in name, tag
// and picture alone. The striker does not come through here but can use disc() with its own
// values.
Object& piece(Engine& e, const std::string& name, const std::string& tag, Vec3 at,
              const std::string& texture) {
    Object& o = disc(e, name, tag, at, texture,
                     {bf::kManRadius, bf::kManMass, bf::kManLinearDrag, bf::kManFriction, bf::kManRestitution,
                      ml::kManOrder});
    o.layer = ml::kPieceLayer;
    o.add<KukriScript3D>();
    return o;
}

}  // namespace

Vec3 onBoard(float x, float z) {
    return {x, bf::kPieceRestY, z};
}

// Entries 0 to 5 are the inner ring and 6 to 17 the outer one. The centre is not among them;
// callers add it themselves. buildPieces() takes the colours from the index, so a change of order
// here changes the opening.
std::vector<Vec3> rosette() {
    std::vector<Vec3> at;
    const float d = ml::kRosetteSpacing;
    for (int i = 0; i < 6; ++i) {
        // Starts straight up the board at (0, d) and goes round in steps of 60 degrees; the second
        // place is at about (-0.87 d, 0.5 d).
        float a = (90 + 60 * i) * kDeg2Rad;
        at.push_back(onBoard(d * std::cos(a), d * std::sin(a)));
    }
    for (int i = 0; i < 12; ++i) {
        float a = (90 + 30 * i) * kDeg2Rad;
        // Keeps neighbours exactly d apart. Even places lie at 2 d, in line with an inner man, and
        // odd ones at 1.73 d, in the gap between two. The first is at (0, 2 d) and the next at
        // (-0.87 d, 1.5 d), which is d away from it and also d from the inner man at (0, d). A
        // spacing below the men's diameter would make them overlap.
        float r = i % 2 == 0 ? 2 * d : d * std::sqrt(3.0f);
        at.push_back(onBoard(r * std::cos(a), r * std::sin(a)));
    }
    return at;
}

Object& disc(Engine& e, const std::string& name, const std::string& tag, Vec3 at, const std::string& texture,
             const DiscBody& d) {
    Object& o = e.create(name);
    o.tag = tag;
    o.setPosition(at);
    Renderer& r = o.add<Renderer>();
    // The picture's size is a full width, the collider below takes the radius; both come from the
    // same value so that a disc looks as large as it collides.
    r.size = {2 * d.radius, 2 * d.radius};
    r.material.mainTexture = Textures::load(texture);
    r.sortingOrder = d.sortingOrder;
    RigidBody& rb = o.add<RigidBody>();
    rb.setMass(d.mass);
    rb.setDrag(d.drag);
    rb.setAngularDrag(bf::kAngularDrag);
    auto& c = o.add<CylinderCollider>(d.radius, bf::kPieceHeight);
    c.material = {d.friction, d.restitution};
    o.add<AudioSource>().playWhenLive = false;
    o.add<AudioSource>().playWhenLive = false;
    return o;
}

void buildBoard(Engine& e) {
    // Without a physics system the board's constants are skipped and the objects are still built.
    if (PhysicsSystem* ps = PhysicsSystem::current())
        ps->setBoard(bf::kBoardFriction, bf::kGravity, bf::kRestitutionThreshold, bf::kHoleCaptureDepth);

    Object& board = e.create("Board");
    board.setPosition({0, ml::kBoardPictureY, 0});
    Renderer& br = board.add<Renderer>();
    br.shape = Renderer::Shape::Quad;
    br.size = {ml::kBoardPictureSize, ml::kBoardPictureSize};
    br.material.mainTexture = Textures::load("Texture/board");
    br.sortingOrder = ml::kBoardOrder;

    // Sides 0 and 1 run along x at positive and negative z; sides 2 and 3 run along z at positive
    // and negative x.
    for (int side = 0; side < 4; ++side) {
        Object& rim = e.create("Rim");
        rim.tag = kRimTag;
        rim.layer = ml::kRimLayer;
        // Half a thickness beyond the board's edge, which puts the rim's inner face exactly at
        // kBoardHalf.
        float c = bf::kBoardHalf + bf::kRimThickness * 0.5f;
        // Half the length of a side. It reaches one thickness past the board so that the sides
        // meet at the corners without a gap.
        float len = bf::kBoardHalf + bf::kRimThickness;
        bool alongX = side < 2;
        float sign = side % 2 == 0 ? 1.0f : -1.0f;
        rim.setPosition(alongX ? Vec3{0, 0, sign * c} : Vec3{sign * c, 0, 0});
        Vec3 half = alongX ? Vec3{len, bf::kRimHeight * 0.5f, bf::kRimThickness * 0.5f}
                           : Vec3{bf::kRimThickness * 0.5f, bf::kRimHeight * 0.5f, len};
        auto& box = rim.add<BoxCollider>(half);
        box.material = {bf::kRimFriction, bf::kRimRestitution};
        // Lifts the box by half its height, so that it stands from y = 0 up to kRimHeight.
        box.setCenter({0, bf::kRimHeight * 0.5f, 0});
    }
    for (int i = 0; i < 4; ++i) {
        // The order is (-x, +z), (+x, +z), (-x, -z), (+x, -z).
        float x = (i % 2 ? 1 : -1) * bf::kPocketCentre, z = (i < 2 ? 1 : -1) * bf::kPocketCentre;
        Object& hole = e.create("Pocket hole");
        hole.layer = ml::kPocketLayer;
        hole.setPosition({x, 0, z});
        hole.add<PocketHole>(bf::kPocketRadius, bf::kHoleDepth);
        // The height is the difference of the two levels and the centre below is their mean, so
        // the trigger spans exactly from kHoleVolumeBottom to kHoleVolumeTop.
        auto& vol = hole.add<CylinderCollider>(bf::kPocketRadius, bf::kHoleVolumeTop - bf::kHoleVolumeBottom);
        vol.setTrigger(true);
        vol.setCenter({0, (bf::kHoleVolumeTop + bf::kHoleVolumeBottom) * 0.5f, 0});
        hole.add<AudioSource>().playWhenLive = false;
        hole.add<GoalController3D>();
        // A second trigger over the same pocket, on an object of its own because it has its own
        // tag and its own radius and height.
        Object& mouth = e.create("Pocket opening");
        mouth.tag = kPocketTag;
        mouth.layer = ml::kPocketLayer;
        mouth.setPosition({x, bf::kPocketOpeningY, z});
        mouth.add<CylinderCollider>(bf::kPocketOpeningRadius, bf::kPocketOpeningHeight).setTrigger(true);
    }
}

void buildPieces(Engine& e, GameManager3D& gm, const Camera& cam) {
    // Return spots: the centre, then rings around it, in the order they are taken.
    Object& checkKukri = e.create("checkKukri");
    gm.checkKukri = &checkKukri;
    // The centre and the 18 places of the rosette make 19 spots, as many as there are pieces.
    std::vector<Vec3> spots{onBoard(0, 0)};
    for (Vec3 p : rosette()) spots.push_back(p);
    for (Vec3 p : spots) {
        Object& s = e.create("ReturnSpot", &checkKukri);
        s.setPosition(p);
        s.add<CylinderCollider>(ml::kReturnSpotRadius, bf::kPieceHeight).setTrigger(true);
        s.add<KukriCheck3D>();
    }

    std::vector<Vec3> at = rosette();
    // Must not exceed the size of rosette(). Even places are white, which gives three of each
    // colour in the inner ring and six of each in the outer one, where the whites take the far
    // places at 2 d.
    for (int i = 0; i < 18; ++i) {
        bool white = i % 2 == 0;
        piece(e, white ? kWhiteName : kBlackName, kCarromManTag, at[i],
              white ? "Texture/p_2" : "Texture/p_1");
    }
    piece(e, kQueenName, kQueenTag, onBoard(0, 0),
          TemporaryGameVars::isColourBlindLook ? "Texture/queen_cb" : "Texture/queen");

    Object& whiteTray = e.create(kWhiteTrayName);
    // The anchor takes x and z from the same reference point at which the HUD draws the tray, so
    // moving kTray1 moves both; the height is set apart from it.
    Vec3 wt = cam.referenceToWorld(ml::kTray1);
    whiteTray.setPosition({wt.x, ml::kTrayHeight, wt.z});
    Object& blackTray = e.create(kBlackTrayName);
    Vec3 bt = cam.referenceToWorld(ml::kTray2);
    blackTray.setPosition({bt.x, ml::kTrayHeight, bt.z});
}

}  // namespace irorov::match_scene
