// SPDX-License-Identifier: MIT
// The match scene "Play_screen": the match's managers, then its parts in the order the match
// needs them (see match_builders.h).
#include <vector>

#include "ads/ads_handler.h"
#include "audio/audio_manager.h"
#include "match/game_manager_3d.h"
#include "online/online_match.h"
#include "online/online_session.h"
#include "platform/adsdk/ad_server.h"
#include "platform/audio/audio.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "robot/coach.h"
#include "robot/robot_manager.h"
#include "robot/robot_matches.h"
#include "robot/trace_overlay.h"
#include "scenes/board_feel.h"
#include "scenes/match_builders.h"
#include "scenes/match_layout.h"
#include "scenes/match_tools.h"
#include "scenes/menu_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "screens/close_dilog_manager.h"
#include "screens/screen_fader_singleton.h"
#include "settings/game_settings.h"

namespace irorov {

namespace ml = match_layout;

namespace {

// The robot's search probes with its own hidden markers and sliders, which match the visible ones
// value for value, so that the player's slider can wander meanwhile.
void buildRobotProbes(Engine& e, RobotManager& robot) {
    auto probe = [&](const std::string& name, float z, Object*& marker, Slider*& slider) {
        Object& m = e.create(name + " probe");
        m.setPosition(match_scene::onBoard(0, z));
        m.setActive(false);
        marker = &m;
        Object& s = e.create(name + " probe slider");
        Slider& sl = s.add<Slider>();
        sl.minX = -ml::kBaselineHalfLength;
        sl.maxX = ml::kBaselineHalfLength;
        sl.handle = &e.create("Handle", &s);
        sl.setValue(0.5f);
        s.setActive(false);
        slider = &sl;
    };
    probe("sliderPosDown", -ml::kBaselineZ, robot.sliderPosDown, robot.DownS);
    probe("sliderPosUp", ml::kBaselineZ, robot.sliderPosUp, robot.UpS);
}

// The coach's small button beside the player's slider (beside both in the two-player game).
void coachButtons(Engine& e, Object& hud, Coach& coach) {
    std::vector<Vec2> at{{ml::kDownSlider.x + ml::kSliderSize.x * 0.5f + 50, ml::kDownSlider.y}};
    if (!TemporaryGameVars::isPlayWithRobot)
        at.push_back({ml::kUpSlider.x + ml::kSliderSize.x * 0.5f + 50, ml::kUpSlider.y});
    for (Vec2 p : at) {
        Button& b =
            menu::wideButton(e, hud, "CoachButton", p, "Coach", "", [] { Coach::toggle(); }, {84, 56});
        coach.buttons.push_back(b.object().get<Image>());
    }
}

// The match stands still, as a phone's game does, while the exit dialogue is open or an
// interstitial covers it; robot against robot, nobody closes an interstitial.
bool matchCovered() {
    if (TemporaryGameVars::isPause) return true;
    AdServer* ads = AdServer::current();
    return ads && ads->topInterstitial() && !RobotMatches::bothSides;
}

}  // namespace

void buildPlayScreen(Engine& e, const MatchOptions& options) {
    Object& camObj = kit::camera(e);
    e.time().fixedDeltaTime = board_feel::kPhysicsStep;
    e.maxPhysicsStepsPerFrame = board_feel::kMaxStepsPerFrame;
    e.holdSceneWhile(matchCovered);

    // Process-wide objects that the match may be the first scene to hold.
    ensurePersistentObjects(e);

    match_scene::buildBoard(e);

    // The robot exists from creation on; the match manager starts before the striker.
    Object& robotObj = e.create("RobotManager");
    robotObj.add<AudioSource>().playWhenLive = false;
    RobotManager& robot = robotObj.add<RobotManager>();
    robot.layerMaskKukri = 1u << ml::kPieceLayer;
    robot.layerMaskPocket = 1u << ml::kPocketLayer;
    robot.layerMaskboundri = 1u << ml::kRimLayer;
    robotObj.add<TraceOverlay>();
    Coach& coach = robotObj.add<Coach>();
    GameManager3D& gm = e.create("GameManager").add<GameManager3D>();

    match_scene::buildPieces(e, gm, *camObj.get<Camera>());
    Object& hud = kit::canvas(e, "HUD", 0).object();
    StikerControllerFor23D& sc = match_scene::buildStriker(e, hud);
    buildRobotProbes(e, robot);
    match_scene::buildHud(e, hud, gm);
    match_scene::buildNotices(e, hud, gm, sc);
    coachButtons(e, hud, coach);

    if (!options.board.items.empty()) e.create("BoardSetup").add<BoardSetup>().board = options.board;
    if (OnlineSession::current()) e.create("OnlineMatch").add<OnlineMatch>();
}

}  // namespace irorov
