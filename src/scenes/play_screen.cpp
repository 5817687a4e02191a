// The match scene "Play_screen": the board, its pockets and rim, the pieces in the opening
// rosette, the striker with its sliders and aim, the HUD and the match's managers.
#include <cmath>

#include "ads/ads_handler.h"
#include "audio/audio_manager.h"
#include "match/game_manager_3d.h"
#include "match/goal_controller_3d.h"
#include "match/kukri_script_3d.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics_system.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"
#include "robot/robot_manager.h"
#include "scenes/board_feel.h"
#include "scenes/match_layout.h"
#include "scenes/match_tools.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "screens/close_dilog_manager.h"
#include "screens/screen_fader_singleton.h"
#include "striker/slider_change.h"
#include "striker/stiker_controller_for_23d.h"
#include "striker/striker_anim.h"

namespace irorov {

namespace bf = board_feel;
namespace ml = match_layout;

namespace {

constexpr int kPieceLayer = 8;
constexpr int kPocketLayer = 9;
constexpr int kRimLayer = 10;

Vec3 onBoard(float x, float z) {
    return {x, bf::kPieceRestY, z};
}

struct DiscBody {
    float radius, mass, drag, friction, restitution;
    int sortingOrder;
};

// A disc that plays on the board: picture, body, collider and its two sound sources.
Object& disc(Engine& e, const std::string& name, const std::string& tag, Vec3 at, const std::string& texture,
             const DiscBody& d) {
    Object& o = e.create(name);
    o.tag = tag;
    o.setPosition(at);
    Renderer& r = o.add<Renderer>();
    r.size = {2 * d.radius, 2 * d.radius};
    r.material.mainTexture = Textures::load(texture);
    r.sortingOrder = d.sortingOrder;
    RigidBody& rb = o.add<RigidBody>();
    rb.setMass(d.mass);
    rb.setDrag(d.drag);
    rb.setAngularDrag(bf::kAngularDrag);
    auto& c = o.add<CylinderCollider>(d.radius, bf::kPieceHeight);
    c.material = {d.friction, d.restitution};
    o.add<AudioSource>().playOnAwake = false;
    o.add<AudioSource>().playOnAwake = false;
    return o;
}

Object& piece(Engine& e, const std::string& name, const std::string& tag, Vec3 at,
              const std::string& texture) {
    Object& o =
        disc(e, name, tag, at, texture,
             {bf::kManRadius, bf::kManMass, bf::kManLinearDrag, bf::kManFriction, bf::kManRestitution, 1});
    o.layer = kPieceLayer;
    o.add<KukriScript3D>();
    return o;
}

// The opening: the queen in the centre, six men around it and twelve around those, colours
// alternating so that each ring holds as many white as black.
std::vector<Vec3> rosette() {
    std::vector<Vec3> at;
    const float d = ml::kRosetteSpacing;
    for (int i = 0; i < 6; ++i) {
        float a = (90 + 60 * i) * kDeg2Rad;
        at.push_back(onBoard(d * std::cos(a), d * std::sin(a)));
    }
    for (int i = 0; i < 12; ++i) {
        float a = (90 + 30 * i) * kDeg2Rad;
        float r = i % 2 == 0 ? 2 * d : d * std::sqrt(3.0f);
        at.push_back(onBoard(r * std::cos(a), r * std::sin(a)));
    }
    return at;
}

}  // namespace

void buildPlayScreen(Engine& e, const MatchOptions& options) {
    Object& camObj = kit::camera(e);
    Camera* cam = camObj.get<Camera>();
    e.time().fixedDeltaTime = bf::kPhysicsStep;
    e.maxPhysicsStepsPerFrame = bf::kMaxStepsPerFrame;
    if (PhysicsSystem* ps = PhysicsSystem::current())
        ps->setBoard(bf::kBoardFriction, bf::kGravity, bf::kRestitutionThreshold, bf::kHoleCaptureDepth);

    // Process-wide objects that the match is the first scene to hold.
    if (!AudioManager::instance) {
        Object& am = e.create("AudioManager");
        am.add<AudioSource>().playOnAwake = false;
        am.add<AudioManager>();
    }
    if (!AdsHandler::Instance) e.create("AdsHandler").add<AdsHandler>();
    if (!closeDilogManager::Instance) buildExitDialogue(e);
    ScreenFaderSingleton::Instance();

    // The board.
    Object& board = e.create("Board");
    board.setPosition({0, -0.2f, 0});
    Renderer& br = board.add<Renderer>();
    br.shape = Renderer::Shape::Quad;
    br.size = {11.2f, 11.2f};
    br.material.mainTexture = Textures::load("Texture/board");
    br.sortingOrder = -10;

    for (int side = 0; side < 4; ++side) {
        Object& rim = e.create("Rim");
        rim.tag = "boundry";
        rim.layer = kRimLayer;
        float c = bf::kBoardHalf + bf::kRimThickness * 0.5f;
        float len = bf::kBoardHalf + bf::kRimThickness;
        bool alongX = side < 2;
        float sign = side % 2 == 0 ? 1.0f : -1.0f;
        rim.setPosition(alongX ? Vec3{0, 0, sign * c} : Vec3{sign * c, 0, 0});
        Vec3 half = alongX ? Vec3{len, bf::kRimHeight * 0.5f, bf::kRimThickness * 0.5f}
                           : Vec3{bf::kRimThickness * 0.5f, bf::kRimHeight * 0.5f, len};
        auto& box = rim.add<BoxCollider>(half);
        box.material = {bf::kRimFriction, bf::kRimRestitution};
        box.setCenter({0, bf::kRimHeight * 0.5f, 0});
    }
    for (int i = 0; i < 4; ++i) {
        float x = (i % 2 ? 1 : -1) * bf::kPocketCentre, z = (i < 2 ? 1 : -1) * bf::kPocketCentre;
        Object& hole = e.create("Pocket hole");
        hole.layer = kPocketLayer;
        hole.setPosition({x, 0, z});
        hole.add<PocketHole>(bf::kPocketRadius, bf::kHoleDepth);
        auto& vol = hole.add<CylinderCollider>(bf::kPocketRadius, bf::kHoleVolumeTop - bf::kHoleVolumeBottom);
        vol.setTrigger(true);
        vol.setCenter({0, (bf::kHoleVolumeTop + bf::kHoleVolumeBottom) * 0.5f, 0});
        hole.add<AudioSource>().playOnAwake = false;
        hole.add<GoalController3D>();
        Object& mouth = e.create("Pocket opening");
        mouth.tag = "Pocket";
        mouth.layer = kPocketLayer;
        mouth.setPosition({x, bf::kPocketOpeningY, z});
        mouth.add<CylinderCollider>(bf::kPocketOpeningRadius, bf::kPocketOpeningHeight).setTrigger(true);
    }

    // The robot exists from creation on; the match manager starts before the striker.
    Object& robotObj = e.create("RobotManager");
    robotObj.add<AudioSource>().playOnAwake = false;
    RobotManager& robot = robotObj.add<RobotManager>();
    robot.layerMaskKukri = 1u << kPieceLayer;
    robot.layerMaskPocket = 1u << kPocketLayer;
    robot.layerMaskboundri = 1u << kRimLayer;

    Object& gmObj = e.create("GameManager");
    GameManager3D& gm = gmObj.add<GameManager3D>();

    // Return spots: the centre, then rings around it, in the order they are taken.
    Object& checkKukri = e.create("checkKukri");
    gm.checkKukri = &checkKukri;
    {
        std::vector<Vec3> spots{onBoard(0, 0)};
        for (Vec3 p : rosette()) spots.push_back(p);
        for (Vec3 p : spots) {
            Object& s = e.create("ReturnSpot", &checkKukri);
            s.setPosition(p);
            s.add<CylinderCollider>(ml::kReturnSpotRadius, bf::kPieceHeight).setTrigger(true);
            s.add<KukriCheck3D>();
        }
    }

    // Pieces.
    std::vector<Vec3> at = rosette();
    for (int i = 0; i < 18; ++i) {
        bool white = i % 2 == 0;
        piece(e, white ? "White" : "Black", "Carrommen", at[i], white ? "Texture/p_2" : "Texture/p_1");
    }
    piece(e, "Queen", "Queen", onBoard(0, 0), "Texture/queen");

    // Tray anchors.
    Object& whiteTray = e.create("WhitePlayer");
    Vec3 wt = cam->referenceToWorld(ml::kTray1);
    whiteTray.setPosition({wt.x, ml::kTrayHeight, wt.z});
    Object& blackTray = e.create("BlackPlayer");
    Vec3 bt = cam->referenceToWorld(ml::kTray2);
    blackTray.setPosition({bt.x, ml::kTrayHeight, bt.z});

    // The striker and its places on the baselines.
    Object& striker = disc(e, "Striker", "Player", onBoard(0, -ml::kBaselineZ), "Texture/s_1",
                           {bf::kStrikerRadius, bf::kStrikerMass, bf::kStrikerLinearDrag,
                            bf::kStrikerFriction, bf::kStrikerRestitution, 2});
    // A trigger while it is placed, so that it notices the pieces it overlaps.
    striker.get<CylinderCollider>()->setTrigger(true);
    StikerControllerFor23D& sc = striker.add<StikerControllerFor23D>();
    sc.totalTime = ml::kTurnTime;
    Object& posDown = e.create("sliderPosDown");
    posDown.setPosition(onBoard(0, -ml::kBaselineZ));
    Object& posUp = e.create("sliderPosUp");
    posUp.setPosition(onBoard(0, ml::kBaselineZ));
    sc.sliderPosDown = &posDown;
    sc.sliderPosUp = &posUp;

    auto displayStriker = [&](const std::string& name) -> Object& {
        Object& d = e.create(name);
        d.setPosition({0, ml::kDisplayStrikerY, 0});
        Renderer& r = d.add<Renderer>();
        r.size = {2 * bf::kStrikerRadius, 2 * bf::kStrikerRadius};
        r.sortingOrder = 3;
        d.add<RigidBody>().setKinematic(true);
        d.add<strikerAnim>();
        d.setActive(false);
        return d;
    };
    sc.strikerEnable = &displayStriker("strikerEnable");
    sc.strikerDisable = &displayStriker("strikerDisable");

    // HUD.
    Canvas& hud = kit::canvas(e, "HUD", 0);
    Object& hudObj = hud.object();
    const Color cream{0.98f, 0.93f, 0.82f, 1};

    auto placementSlider = [&](const std::string& name, Vec2 at, Image*& bg) -> Slider& {
        bg = &kit::image(e, hudObj, name + " background", at, ml::kSliderSize, "Texture/ui/slider_bg_enable");
        Slider& s = kit::slider(e, hudObj, name, at, ml::kSliderSize, ml::kHandleSize);
        s.minX = -ml::kBaselineHalfLength;
        s.maxX = ml::kBaselineHalfLength;
        s.setValue(0.5f);
        kit::rawImage(e, *s.handle, "Handle striker", at, {ml::kHandleSize, ml::kHandleSize}, nullptr);
        s.object().add<AudioSource>().playOnAwake = false;
        return s;
    };
    sc.sliderEnable = Textures::load("Texture/ui/slider_bg_enable");
    sc.sliderDisable = Textures::load("Texture/ui/slider_bg_disable");
    sc.DownS = &placementSlider("DownS", ml::kDownSlider, sc.sliderDownBg);
    sc.UpS = &placementSlider("UpS", ml::kUpSlider, sc.sliderUpBg);
    for (Slider* s : {sc.DownS, sc.UpS}) {
        sliderChange& change = s->object().add<sliderChange>();
        s->onBeginDrag.push_back([&change] { change.onBeginDrag(); });
        s->onEndDrag.push_back([&change] { change.onEndDrag(); });
        s->onSelectedUpdate.push_back([&change] { change.onSelectedUpdate(); });
    }
    sc.DownS->onValueChanged.push_back([&sc](float) { sc.downSliderChange(); });
    sc.UpS->onValueChanged.push_back([&sc](float) { sc.upSliderChange(); });

    auto playerCorner = [&](Vec2 clockAt, Vec2 countAt, Vec2 markerAt, bool bottom, Image*& clock,
                            Image*& punk, Image*& marker, Text*& count, Text*& score) {
        kit::image(e, hudObj, "Clock ring", clockAt, {ml::kClockSize, ml::kClockSize}, "Texture/ui/clock",
                   {0.18f, 0.11f, 0.07f, 0.85f});
        clock = &kit::image(e, hudObj, bottom ? "Player_01" : "Player_02", clockAt,
                            {ml::kClockSize, ml::kClockSize}, "Texture/ui/clock", {0.95f, 0.78f, 0.25f, 1});
        clock->fillMethod = FillMethod::Radial360;
        clock->fillAmount = 0;
        punk = &kit::image(e, hudObj, bottom ? "PunkofPlayerW" : "PunkofPlayerB", clockAt,
                           {ml::kPunkSize, ml::kPunkSize}, "");
        count =
            &kit::text(e, hudObj, bottom ? "WhiteNumtxt" : "BlackNumtxt", countAt, {120, 60}, "0", 48, cream);
        score = &kit::text(e, hudObj, bottom ? "Player1ScoreText" : "Player2ScoreText", countAt, {160, 60},
                           "0", 40, cream);
        kit::text(e, hudObj, "Player name", {clockAt.x, clockAt.y + (bottom ? 80.0f : -80.0f)}, {200, 36},
                  bottom ? "Player 1" : "Player 2", 24, cream);
        marker = &kit::image(e, hudObj, bottom ? "QueenOfPlayerW" : "QueenOfPlayerB", markerAt, {56, 56},
                             "Texture/ui/queen_marker");
        Vec3 m = marker->object().position();
        marker->object().setPosition({m.x, ml::kTrayHeight, m.z});
        marker->object().setActive(false);
    };
    playerCorner(ml::kClock1, ml::kCount1, ml::kQueenMarker1, true, gm.Player_01, gm.PunkofPlayerW,
                 gm.QueenOfPlayerW, gm.WhiteNumtxt, gm.Player1ScoreText);
    playerCorner(ml::kClock2, ml::kCount2, ml::kQueenMarker2, false, gm.Player_02, gm.PunkofPlayerB,
                 gm.QueenOfPlayerB, gm.BlackNumtxt, gm.Player2ScoreText);
    // Tray pictures where pocketed men go.
    kit::image(e, hudObj, "White tray", ml::kTray1, {110, 80}, "Texture/ui/panel", {1, 1, 1, 0.6f});
    kit::image(e, hudObj, "Black tray", ml::kTray2, {110, 80}, "Texture/ui/panel", {1, 1, 1, 0.6f});

    // The aim: ring, power circle with its arrow, trajectory dots.
    Image& ring = kit::image(e, hudObj, "AimRing", ml::kCentre, {84, 84}, "Texture/ui/ring", Color::yellow());
    Animator& ringAnim = ring.object().add<Animator>();
    AnimClip on{"On", {AnimTrack{AnimProperty::LocalScale, {0, 0, 1}, {1, 1, 1}, 0.25f, 0, true, nullptr}}};
    ringAnim.bindTrigger("On", on);
    sc.rotateScript3D = &ring.object().add<RotateScript3D>();
    Image& circle =
        kit::image(e, hudObj, "Circle", ml::kCentre, {60, 60}, "Texture/ui/ring", {1, 1, 1, 0.9f});
    circle.object().setLocalScale({0, 0, 0});
    sc.Circle = &circle.object();
    Image& arrow = kit::image(e, circle.object(), "Arrow", ml::kCentre, {16, 70}, "Texture/ui/arrow",
                              {1, 0.95f, 0.8f, 1});
    uiRect(arrow.object()).pivot = {0.5f, 0.0f};
    sc.Arrow = &arrow.object();
    Object& dots = e.create("Dots", &hudObj);
    for (int i = 0; i < ml::kTrajectoryDots; ++i)
        kit::image(e, dots, "Dot", ml::kCentre, {14, 14}, "Texture/ui/dot", {1, 1, 1, 0.9f})
            .object()
            .setActive(false);
    sc.dotParent = &dots;

    // Notices and banners.
    Text* turnText = nullptr;
    sc.TurnOfPlayer =
        &kit::notice(e, hudObj, "TurnOfPlayer", {360, 470}, {440, 96}, "Turn Of Player1", 40, &turnText);
    sc.TurnOfPlayer->setActive(false);
    gm.HintPlayer1 = &kit::notice(e, hudObj, "HintPlayer1", {360, 905}, {600, 70},
                                  "Slide to place the striker, pull back to shoot", 24);
    gm.HintPlayer2 =
        &kit::notice(e, hudObj, "HintPlayer2", {360, 375}, {600, 70}, "Player 2 shoots from the top", 24);
    gm.HintPlayer2->setActive(false);
    gm.faulPanel = &kit::notice(e, hudObj, "faulPanel", ml::kCentre, {360, 120}, "Foul!", 56, &gm.faulText);
    gm.faulPanel->setActive(false);
    gm.QueenBannerPlayer1 = &kit::notice(e, hudObj, "QueenBannerPlayer1", {360, 860}, {520, 110},
                                         "Player 1 covered the queen", 32);
    gm.QueenBannerPlayer1->setActive(false);
    gm.QueenBannerPlayer2 = &kit::notice(e, hudObj, "QueenBannerPlayer2", {360, 420}, {520, 110},
                                         "Player 2 covered the queen", 32);
    gm.QueenBannerPlayer2->setActive(false);
    Text* winnerTitle = nullptr;
    Object& winner =
        kit::notice(e, hudObj, "winnerPanel", ml::kCentre, {520, 260}, "Winner", 36, &winnerTitle);
    uiRect(winnerTitle->object()).setReferencePosition({360, 585});
    gm.WinnerText = &kit::text(e, winner, "WinnerText", {360, 665}, {480, 80}, "", 64, {1, 0.85f, 0.3f, 1});
    gm.winnerPanel = &winner;
    winner.setActive(false);
    kit::button(
        e, hudObj, "Back", ml::kBackButton, {64, 64}, "", [&gm] { gm.btnBack(); }, "Texture/ui/back");

    if (!options.board.items.empty()) e.create("BoardSetup").add<BoardSetup>().board = options.board;
}

}  // namespace irorov
