// SPDX-License-Identifier: MIT
// The robot in the shipped match scene: its search, its choices and its turn through the controls.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "match/match_tally.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "robot/robot_manager.h"
#include "robot/robot_matches.h"
#include "robot/shot_trace.h"
#include "robot/trace_overlay.h"
#include "striker/striker_anim.h"
#include "support/files.h"
#include "support/match_fixture.h"

namespace irorov {
namespace {

using testing::Match;
using Selected = RobotManager::SelectedStrikerPosition;

RobotManager& robot() {
    return *RobotManager::Instance;
}

// A robot-mode match whose player 1 lets the clock run out: the robot's turn has just begun.
struct RobotTurn {
    Match m;
    explicit RobotTurn(const std::string& board = "") : m("robot", board) {
        MatchTally::reset();
        EXPECT_TRUE(m.endTurn());
        EXPECT_FALSE(m.player1Shoots());
        EXPECT_TRUE(robot().turnOfRobot);
    }
    // Frames until `done` holds; false after `limit` game seconds.
    template <class F>
    bool until(F done, double limit = 10) {
        double end = m.engine().time().time + limit;
        while (!done()) {
            if (m.engine().time().time > end) return false;
            m.headless().frames(1);
        }
        return true;
    }
    bool placing() { return robot().isSliderChange && !robot().isTestSlider; }
};

// One Black man a thin cut from the bottom-left pocket (a full-power hit on it stays slow enough
// to drop); the other is boxed in by white men, the rest in the trays.
std::string easyBlack() {
    return testing::dataFile("robot_easy_black.txt");
}

TEST(RobotSearch, TriesTenSliderValuesOverThirtyOneFramesAndRanksTheShots) {
    RobotTurn t;
    ASSERT_TRUE(t.until([&] { return robot().isTestSlider && robot().isSliderChange; }));
    ASSERT_TRUE(t.until([&] { return t.placing(); }));
    // The placing glide took over the wander halfway, from where the slider stood.
    EXPECT_EQ(robot().oldValueOfslider, t.m.sc().UpS->value());
    EXPECT_NE(t.m.sc().UpS->value(), 0.5f);
    // Again, counted from the call: the first slice runs at once, then one frame per pause.
    robot().setTurnOfRobot(true, Direction::Up);
    int frames = 0;
    while (!t.placing() && frames < 100) {
        t.m.headless().frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    ASSERT_EQ(robot().strikerPositionList.size(), 10u);
    Slider& visible = *t.m.sc().UpS;
    float before = visible.value();
    for (int i = 0; i < 10; ++i) {
        // Each probe position stands where the visible slider puts the striker at i/10.
        visible.setValueQuietly(float(i + 1) / 10);
        EXPECT_FLOAT_EQ(robot().strikerPositionList[size_t(i)].strikerPos.x, visible.handle->position().x);
        EXPECT_FLOAT_EQ(robot().strikerPositionList[size_t(i)].strikerPos.z,
                        t.m.sc().sliderPosUp->position().z);
    }
    visible.setValueQuietly(before);
    // The opening has no pocket shot for the top, but rim shots.
    EXPECT_TRUE(robot().selectedStrikerPositionList.empty());
    const auto& best = robot().selectedStrikerPositionListExtra;
    ASSERT_EQ(best.size(), 10u);
    for (size_t k = 0; k + 1 < best.size(); ++k) EXPECT_LE(best[k].distance, best[k + 1].distance);
    for (const Selected& s : best) {
        float tenths = s.sliderValue * 10;
        EXPECT_NEAR(tenths, std::round(tenths), 1e-5);
        EXPECT_GE(s.sliderValue, 0.1f - 1e-6f);
        // The release point: 2 units off the striker in the board plane, one above.
        Vec3 d = s.forcePos - s.strikerPos;
        EXPECT_NEAR(std::hypot(d.x, d.z), 2, 1e-4);
        EXPECT_NEAR(d.y, 1, 1e-5);
        float legs = 0;
        for (float l : s.subDistanceList) legs += l;
        EXPECT_NEAR(legs, s.distance, 1e-3);
    }
    // The visible slider wandered meanwhile, but the search never used it.
    EXPECT_TRUE(t.m.headless().logged("drag start"));
}

// Which traced shots are recorded, and in which list.
TEST(RobotSearch, RecordsOwnColourAndQueenIntoPocketsAndAnythingIntoTheRim) {
    struct Case {
        const char* name;
        const char* board;  // one piece straight below the striker at (-4.2, 3.45)
        Direction side;
        int pocket, rim;
    } cases[] = {
        {"own man to the pocket", "Black -4.2 -2\n", Direction::Up, 1, 0},
        {"opponent's man to the pocket: dropped, not even a rim shot", "White -4.2 -2\n", Direction::Up, 0,
         0},
        {"the queen for the top", "Queen -4.2 -2\n", Direction::Up, 1, 0},
        {"the queen for the bottom", "Queen -4.2 -2\n", Direction::Down, 1, 0},
        {"opponent's man to the rim", "White -3.5 -2\n", Direction::Up, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The other pieces stay in the rosette, out of the line.
        Match m("robot", c.board);
        RobotManager& r = robot();
        r.robotDirection = c.side;
        r.cmpStrikerPosition = {};
        r.cmpStrikerPositionExtra = {};
        float x = std::string(c.board).find("-3.5") != std::string::npos ? -3.5f : -4.2f;
        Vec3 at{x, m.sc().sliderPosUp->position().y, 3.45f};
        // Straight down the board; the piece runs on to the bottom-left pocket or the rim.
        r.findDirection({0, -1, -2}, at + Vec3{0, 1, 2}, at);
        EXPECT_EQ(int(r.cmpStrikerPosition.distanceList.size()), c.pocket);
        EXPECT_EQ(int(r.cmpStrikerPositionExtra.distanceList.size()), c.rim);
        for (auto* rec : {&r.cmpStrikerPosition, &r.cmpStrikerPositionExtra}) {
            if (rec->distanceList.empty()) continue;
            ASSERT_EQ(rec->subDistanceList[0].size(), 2u);  // striker leg, then the piece's leg
            EXPECT_FLOAT_EQ(rec->subDistanceList[0][0] + rec->subDistanceList[0][1], rec->distanceList[0]);
            EXPECT_FLOAT_EQ(rec->forcePosList[0].z, 5.45f);
        }
    }
}

// A touching row of men along x, left to right from x = -3, below the rosette.
std::string row(int men) {
    std::string board;
    for (int i = 0; i < men; ++i)
        board += std::string(i % 2 ? "Black " : "White ") + std::to_string(-3 + 0.43 * i) + " -2.5\n";
    return board;
}

TEST(RobotSearch, AChainOfTwelveCastsAndAStrikerThatMeetsNothingRecordNothing) {
    for (int men : {13, 12}) {
        SCOPED_TRACE(men);
        Match m("robot", row(men));
        RobotManager& r = robot();
        r.cmpStrikerPosition = {};
        r.cmpStrikerPositionExtra = {};
        Vec3 at{-4.2f, m.sc().sliderPosUp->position().y, -2.5f};
        // Along the row: the first man is the striker's, each further one a chain cast.
        r.findDirection({1, -1, 0}, at + Vec3{-2, 1, 0}, at);
        TraceSetup s{r.SpeareRadius, r.KukriRadius, r.layerMaskKukri, r.layerMaskPocket, r.layerMaskboundri};
        ShotTrace tr = traceShot(at, {1, 0, 0}, s);
        if (men == 13) {
            EXPECT_EQ(tr.end, ShotTrace::End::Chain);
            EXPECT_TRUE(r.cmpStrikerPositionExtra.distanceList.empty());
        } else {
            EXPECT_EQ(tr.end, ShotTrace::End::Rim);
            EXPECT_EQ(tr.legs.size(), 13u);  // the striker's leg, 11 chain legs, the rim leg
            EXPECT_EQ(r.cmpStrikerPositionExtra.distanceList.size(), 1u);
        }
        // Straight up from the bottom-right corner: no piece in the way.
        Vec3 corner{4.5f, at.y, -1.5f};
        r.findDirection({0, -1, 1}, corner + Vec3{0, 1, -2}, corner);
        EXPECT_EQ(r.cmpStrikerPosition.distanceList.size() + r.cmpStrikerPositionExtra.distanceList.size(),
                  men == 13 ? 0u : 1u);
        EXPECT_TRUE(r.cmpStrikerPosition.distanceList.empty());
    }
}

TEST(RobotSearch, TiesKeepTheLowerDirectionAndTheLowerSliderValue) {
    RobotManager::StrikerPosition p;
    p.strikerPos = {1, 0, 3};
    p.distanceList = {5, 3, 4, 3};
    p.forcePosList = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    p.subDistanceList = {{5}, {1, 2}, {4}, {3}};
    std::vector<Selected> list;
    selectShortest(p, 0.4f, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].forcePos.x, 1);  // index 1, not index 3
    EXPECT_EQ(list[0].subDistanceList, (std::vector<float>{1, 2}));
    selectShortest(RobotManager::StrikerPosition{}, 0.5f, list);  // nothing recorded: nothing added
    EXPECT_EQ(list.size(), 1u);

    std::vector<Selected> ranked(5);
    float d[] = {7, 2, 7, 2, 1};
    for (int i = 0; i < 5; ++i)
        ranked[size_t(i)].distance = d[i], ranked[size_t(i)].sliderValue = 0.1f * float(i + 1);
    sortByDistance(ranked);
    std::vector<float> order;
    for (const Selected& s : ranked) order.push_back(s.sliderValue);
    EXPECT_EQ(order, (std::vector<float>{0.5f, 0.2f, 0.4f, 0.1f, 0.3f}));
}

// ---- the turn ------------------------------------------------------------------------------

TEST(RobotTurn, PocketsTheEasyBlackManThroughTheRealControls) {
    RobotTurn t(easyBlack());
    ASSERT_TRUE(t.until([&] { return t.placing(); }));
    ASSERT_FALSE(robot().selectedStrikerPositionList.empty());
    float target = robot().selectedStrikerPositionList[0].sliderValue;
    ASSERT_TRUE(t.until([&] { return robot().isStrikerStrech; }));
    // The top slider ends exactly on the chosen value.
    EXPECT_EQ(t.m.sc().UpS->value(), target);
    EXPECT_TRUE(t.m.sc().isTouched);
    // The dots follow the simulated finger.
    t.m.headless().frames(40);
    EXPECT_TRUE(t.m.sc().dots.front()->activeFlag());
    ASSERT_TRUE(t.until([&] { return !robot().turnOfRobot; }));
    EXPECT_EQ(MatchTally::shots, 1);
    ASSERT_TRUE(t.until([&] { return t.m.gm().BlackCarrommen.size() == 8; }));
}

TEST(RobotTurn, NoShotFoundStillShootsFromARandomSpotAndDrag) {
    RobotTurn t;
    // Pieces the search cannot see: nothing is found.
    robot().layerMaskKukri = 0;
    robot().setTurnOfRobot(true, Direction::Up);
    ASSERT_TRUE(t.until([&] { return t.placing(); }));
    EXPECT_TRUE(robot().selectedStrikerPositionList.empty());
    EXPECT_TRUE(robot().selectedStrikerPositionListExtra.empty());
    EXPECT_GE(robot().newValueOfslider, 0);
    EXPECT_LE(robot().newValueOfslider, 1);
    // Keep the spot free so the drag follows.
    t.m.sc().rotateScript3D->CanHit = true;
    ASSERT_TRUE(t.until([&] { return robot().isStrikerStrech; }));
    Vec3 from = t.m.sc().object().position(), to = robot().newPosition;
    EXPECT_LE(std::fabs(to.x - from.x), 3);
    EXPECT_GE(to.z, from.z);  // behind the top baseline
    EXPECT_LE(to.z, from.z + 3);
    EXPECT_GE(t.m.sc().calculatForce(from - to).sqrMagnitude(), 0.15f);
    ASSERT_TRUE(t.until([&] { return !robot().turnOfRobot; }));
    EXPECT_EQ(MatchTally::shots, 1);
    EXPECT_FALSE(t.m.sc().isStrikerSet);
}

// Where the robot's slider at `value` puts the striker, in world x.
float spotX(float value) {
    Slider& slider = *StikerControllerFor23D::InstanceFor23D->UpS;
    float now = slider.value();
    slider.setValueQuietly(value);
    float x = slider.handle->position().x;
    slider.setValueQuietly(now);
    return x;
}

TEST(RobotTurn, ABlockedSpotMovesOnToTheNextCandidateAndPastTheLastToRandom) {
    RobotTurn t;
    ASSERT_TRUE(t.until([&] { return t.placing(); }));
    auto& list = robot().selectedStrikerPositionList.empty() ? robot().selectedStrikerPositionListExtra
                                                             : robot().selectedStrikerPositionList;
    ASSERT_GE(list.size(), 2u);
    // A piece sits on the first spot: on arrival the robot glides on to the second.
    Object& man = t.m.onBoard("White");
    man.setPosition({spotX(list[0].sliderValue), man.position().y, t.m.sc().object().position().z});
    ASSERT_TRUE(t.until([&] { return robot().CurrentIndex == 1; }));
    EXPECT_TRUE(t.placing());
    EXPECT_EQ(robot().newValueOfslider, list[1].sliderValue);
    // Every spot blocked: past the end of the list the robot places at random, never reading on.
    robot().CurrentIndex = int(list.size());
    robot().setPositionOfStriker();
    EXPECT_TRUE(t.placing());
    EXPECT_EQ(robot().currentCandidate(), nullptr);
    man.setPosition({0, man.position().y, 0});
    ASSERT_TRUE(t.until([&] { return !robot().turnOfRobot; }));
    EXPECT_EQ(MatchTally::shots, 1);
}

// The glide's last step sets the spot; the striker's trigger hears of it only in the next physics
// step. A man that the spot overlaps by a hair, and the step before did not, still sends the robot
// on to its next candidate: no robot shot starts on a man.
TEST(RobotTurn, TheFreeSpotCheckReadsWhereTheStrikerStandsNow) {
    RobotTurn t;
    ASSERT_TRUE(t.until([&] { return t.placing(); }));
    auto& list = robot().selectedStrikerPositionList.empty() ? robot().selectedStrikerPositionListExtra
                                                             : robot().selectedStrikerPositionList;
    ASSERT_GE(list.size(), 2u);
    // Beyond the spot as seen from where the glide comes, overlapping the spot by 0.02 units.
    float side = list[0].sliderValue > t.m.sc().UpS->value() ? 1.0f : -1.0f;
    float reach = t.m.sc().object().get<CylinderCollider>()->radius() + robot().KukriRadius;
    Object& man = t.m.onBoard("White");
    man.setPosition({spotX(list[0].sliderValue) + side * (reach - 0.02f), man.position().y,
                     t.m.sc().object().position().z});
    ASSERT_TRUE(t.until([&] { return robot().CurrentIndex == 1 || robot().isStrikerStrech; }));
    EXPECT_EQ(robot().CurrentIndex, 1);
    EXPECT_FALSE(robot().isStrikerStrech);
    ASSERT_TRUE(t.until([&] { return !robot().turnOfRobot; }));
    EXPECT_EQ(MatchTally::shots, 1);
}

TEST(RobotTurn, TouchesAndSlidersAreClosedToThePersonWhileTheRobotPlays) {
    RobotTurn t;
    EXPECT_FALSE(t.m.sc().UpS->interactable);
    EXPECT_FALSE(t.m.sc().DownS->interactable);
    EXPECT_FLOAT_EQ(t.m.sc().UpS->handle->findInSubtree<RawImage>()->color.a, 1);
    EXPECT_FLOAT_EQ(t.m.sc().DownS->handle->findInSubtree<RawImage>()->color.a, 0.5f);
    // A person's drag on the striker during the search does nothing.
    Input& in = *t.m.engine().system<Input>();
    Camera& cam = *Camera::main();
    Vec3 s = t.m.sc().object().position();
    in.push({InputKind::Press, cam.worldToWindow(s)});
    t.m.headless().frames(1);
    in.push({InputKind::Move, cam.worldToWindow(s + Vec3{0, 0, 2})});
    t.m.headless().frames(1);
    EXPECT_FALSE(t.m.sc().isTouched);
    in.push({InputKind::Release, cam.worldToWindow(s + Vec3{0, 0, 2})});
    t.m.headless().frames(1);
    EXPECT_EQ(MatchTally::shots, 0);
    EXPECT_TRUE(t.m.sc().isStrikerSet);
}

TEST(RobotTurn, TheClockRunningOutStopsTheRobotAndNoShotLeavesAfterIt) {
    RobotTurn t;
    ASSERT_TRUE(t.until([&] { return robot().isStrikerStrech; }, 14));
    t.m.sc().timeplay = 0.0001f;
    t.m.headless().frames(1);
    EXPECT_FALSE(robot().turnOfRobot);
    EXPECT_FALSE(robot().isStrikerStrech);
    EXPECT_FALSE(robot().isSliderChange);
    t.m.headless().seconds(4);
    EXPECT_EQ(MatchTally::shots, 0);
    EXPECT_TRUE(t.m.player1Shoots() || !t.m.sc().isStrikerSet);
}

TEST(RobotTurn, ASearchEndingBeforeTheWanderIsDueCancelsTheWander) {
    RobotTurn t;
    ASSERT_TRUE(t.until([&] { return t.placing(); }));
    // Ten directions a position: the whole search runs at once, before the 0.3 s wander start.
    robot().numberOfanglePosition = 10;
    robot().setTurnOfRobot(true, Direction::Up);
    EXPECT_TRUE(t.placing());
    for (int i = 0; i < 30; ++i) {
        t.m.headless().frames(1);
        EXPECT_FALSE(robot().isTestSlider);
    }
}

TEST(RobotTurn, TheDragSoundLogsAndFollowsTheSoundSetting) {
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        RobotTurn t;
        TemporaryGameVars::isSoundPlay = sound;
        t.m.headless().clearLog();
        ASSERT_TRUE(t.until([&] { return robot().isSliderChange; }));
        t.m.headless().frames(5);
        AudioSource* loop = RobotManager::Instance->object().get<AudioSource>();
        EXPECT_EQ(loop->isPlaying(), sound);
        EXPECT_EQ(loop->loop, true);
        ASSERT_TRUE(t.until([&] { return robot().isStrikerStrech; }));
        EXPECT_FALSE(loop->isPlaying());
        EXPECT_TRUE(t.m.headless().logged("drag start"));
        EXPECT_TRUE(t.m.headless().logged("drag end"));
        EXPECT_EQ(t.m.headless().logged("start"), sound);
    }
}

// Robot against robot, player 1 on the mirror image of the easy board: its slider ends exactly on
// the chosen value (left 0.01 short, the striker stood up to 0.06 off the searched spot and the cut
// missed) and the first shot pockets the white man.
TEST(RobotTurn, BothSidesTheBottomRobotPocketsTheMirroredEasyMan) {
    std::stringstream mirrored;
    std::istringstream lines(easyBlack());
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string name, count;
        float x = 0, z = 0;
        in >> name;
        if (name == "tray") {
            in >> name >> count;
            mirrored << "tray " << (name == "Black" ? "White" : "Black") << " " << count << "\n";
        } else if (in >> x >> z) {
            const char* swapped = name == "Black" ? "White" : name == "White" ? "Black" : "Queen";
            mirrored << swapped << " " << x << " " << -z << "\n";
        }
    }
    Match m("robot", mirrored.str(), true);
    MatchTally::reset();
    ASSERT_TRUE(m.player1Shoots());
    ASSERT_TRUE(robot().turnOfRobot);
    EXPECT_EQ(robot().robotDirection, Direction::Down);
    double end = m.engine().time().time + 10;
    while (!robot().isStrikerStrech && m.engine().time().time < end) m.headless().frames(1);
    ASSERT_TRUE(robot().isStrikerStrech);
    ASSERT_FALSE(robot().selectedStrikerPositionList.empty());
    ASSERT_TRUE(robot().currentCandidate());
    EXPECT_EQ(m.sc().DownS->value(), robot().currentCandidate()->sliderValue);
    end = m.engine().time().time + 10;
    while (m.gm().WhiteCarrommen.size() < 8 && m.engine().time().time < end) m.headless().frames(1);
    EXPECT_EQ(MatchTally::shots, 1);
    EXPECT_EQ(m.gm().WhiteCarrommen.size(), 8u);
}

TEST(TraceOverlay, TheTKeyTurnsItOnAndAPersonsAimIsTraced) {
    Match m;
    TraceOverlay::shown = false;
    Input& in = *m.engine().system<Input>();
    Camera& cam = *Camera::main();
    Vec3 s = m.sc().object().position();
    auto aim = [&] {
        in.push({InputKind::Press, cam.worldToWindow(s)});
        m.headless().frames(1);
        in.push({InputKind::Move, cam.worldToWindow(s + Vec3{0, 0, -1.5f})});
        m.headless().frames(1);
    };
    aim();
    EXPECT_TRUE(TraceOverlay::instance->trace.segments.empty());  // off by default
    in.push({InputKind::Key, {}, 't'});
    m.headless().frames(1);
    EXPECT_TRUE(TraceOverlay::shown);
    EXPECT_TRUE(m.headless().logged("trace overlay on"));
    in.push({InputKind::Move, cam.worldToWindow(s + Vec3{0, 0, -1.6f})});
    m.headless().frames(1);
    // Straight up the board from the bottom baseline: the striker meets the rosette.
    const ShotTrace& tr = TraceOverlay::instance->trace;
    ASSERT_FALSE(tr.segments.empty());
    EXPECT_EQ(tr.segments[0].leg, ShotTrace::Leg::Striker);
    EXPECT_NEAR(tr.segments[0].from.x, s.x, 1e-5);
    EXPECT_GT(tr.segments[0].to.z, s.z);
    // Once the shot is away the trace is gone, also for the next turn.
    in.push({InputKind::Release, cam.worldToWindow(s + Vec3{0, 0, -1.6f})});
    m.headless().frames(2);
    EXPECT_FALSE(m.sc().isStrikerSet);
    EXPECT_TRUE(TraceOverlay::instance->trace.segments.empty());
    in.push({InputKind::Key, {}, 't'});
    m.headless().frames(1);
    EXPECT_FALSE(TraceOverlay::shown);
}

}  // namespace
}  // namespace irorov
