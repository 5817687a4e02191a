// SPDX-License-Identifier: MIT
// The turn's timing and touch rules: what the other parts rely on.
#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "match/kukri_script_3d.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "striker/striker_anim.h"
#include "support/match_fixture.h"

namespace irorov {
namespace {

using testing::Match;

// Pushes pointer events at world points, one frame each.
void drag(Match& m, std::initializer_list<Vec3> points) {
    Input& in = *m.engine().system<Input>();
    Camera& cam = *Camera::main();
    bool first = true;
    for (Vec3 p : points) {
        in.push({first ? InputKind::Press : InputKind::Move, cam.worldToWindow(p)});
        first = false;
        m.headless().frames(1);
    }
    in.push({InputKind::Release, cam.worldToWindow(*(points.end() - 1))});
    m.headless().frames(1);
}

// A shot whose last pull comes in the frame of the release shoots with that pull, as the same
// shot with the pull a frame earlier does.
TEST(Turn, APullInTheFrameOfTheReleaseCounts) {
    auto shoot = [](bool together) {
        Match m;
        Input& in = *m.engine().system<Input>();
        Camera& cam = *Camera::main();
        Vec3 s = m.sc().object().position();
        in.push({InputKind::Press, cam.worldToWindow(s)});
        m.headless().frames(1);
        in.push({InputKind::Move, cam.worldToWindow(s - Vec3{0, 0, 0.6f})});
        m.headless().frames(1);
        Vec2 last = cam.worldToWindow(s - Vec3{0.3f, 0, 1.8f});
        in.push({InputKind::Move, last});
        if (!together) m.headless().frames(1);
        in.push({InputKind::Release, last});
        m.headless().frames(3);
        return m.sc().rb->velocity();
    };
    Vec3 apart = shoot(false), together = shoot(true);
    EXPECT_GT(apart.magnitude(), 10);
    EXPECT_EQ(together, apart);
}

// Game seconds until `done` holds, stepping whole frames.
template <class F>
double timeUntil(Match& m, F done, double limit = 10) {
    double start = m.engine().time().time;
    while (!done() && m.engine().time().time - start < limit) m.headless().frames(1);
    return m.engine().time().time - start;
}

TEST(Turn, PocketedPieceGlidesOneSecondAfterItFallsAndIsFiledAtTheTray) {
    Match m;
    Object& white = m.onBoard("White");
    m.pocket(white);
    auto* k = white.get<KukriScript3D>();
    double wait = timeUntil(m, [&] { return k->isStartAnim; });
    EXPECT_NEAR(wait, 1.0, 1.0 / 60 + 1e-6);
    Vec3 from = white.position();
    m.headless().frames(1);
    EXPECT_NEAR(Vec3::distance(from, white.position()), 40.0 / 60, 1e-3);  // 40 units a second
    timeUntil(m, [&] { return !white.activeFlag(); });
    EXPECT_EQ(m.gm().WhiteCarrommen.size(), 1u);
    EXPECT_EQ(m.gm().nikleliKukrio.size(), 1u);
    EXPECT_LT(Vec3::distance(white.position(), m.engine().find("WhitePlayer")->position()), 1e-3);
}

// A man gliding to its tray passes over a man resting in its way, and one gliding back lands on
// its return spot, which sees it.
TEST(Turn, GlidingManLeavesRestingPiecesWhereTheyAre) {
    Match m("count", "White 3.72 0\nBlack 3.72 -2");  // the white tray lies straight below
    m.sc().releaseAllKukri();                         // as during a shot: nothing is held
    m.headless().frames(1);
    Object& white = m.onBoard("White");
    Object& black = m.piece("Black");
    Vec3 rest = black.position();
    ASSERT_NEAR(rest.z, -2, 1e-4);
    m.pocket(white);
    timeUntil(m, [&] { return !white.activeFlag(); });
    ASSERT_EQ(m.gm().WhiteCarrommen.size(), 1u);
    EXPECT_EQ(black.position(), rest);
    EXPECT_EQ(black.get<RigidBody>()->velocity(), Vec3(0, 0, 0));

    m.gm().WhiteMuko();
    auto* k = white.get<KukriScript3D>();
    timeUntil(m, [&] { return k->isSet; });
    m.headless().frames(2);
    KukriCheck3D* spot = nullptr;
    for (Object* o : m.gm().checkKukriList)
        if (o->position() == k->targetPos) spot = o->get<KukriCheck3D>();
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(white.position(), k->targetPos);
    EXPECT_FALSE(white.get<Collider>()->isTrigger());
    EXPECT_NE(std::find(spot->objs.begin(), spot->objs.end(), &white), spot->objs.end());
    EXPECT_FALSE(spot->isEmpty);
    EXPECT_EQ(black.position(), rest);
}

TEST(Turn, ResolutionTwoSecondsAfterRestThenAHandOverGlide) {
    Match m;
    m.sc().timeplay = 0.0001f;
    m.headless().frames(1);  // timeout: the turn ends without a shot
    ASSERT_TRUE(m.sc().issetDir);
    double resolved = timeUntil(m, [&] { return !m.sc().issetDir; });
    EXPECT_NEAR(resolved, 2.0, 3.0 / 60);
    EXPECT_TRUE(m.headless().logged("Turn Of Player2") || m.sc().TurnOfPlayer->activeFlag());
    // Player 1 to player 2: strikerEnable glides from the top handle to the top baseline.
    auto* glide = m.sc().strikerEnable->get<strikerAnim>();
    ASSERT_TRUE(m.sc().strikerEnable->activeFlag());
    double still = timeUntil(m, [&] { return glide->isStartAnim; });
    EXPECT_NEAR(still, 0.2, 1.0 / 60 + 1e-6);
    Vec3 a = m.sc().strikerEnable->position();
    m.headless().frames(1);
    Vec3 b = m.sc().strikerEnable->position();
    float step = Vec3::distance(a, b);
    EXPECT_TRUE(std::fabs(step - 35.0f / 60) < 1e-3 || !m.sc().strikerEnable->activeFlag()) << step;
    ASSERT_TRUE(m.untilPrepared());
    EXPECT_FALSE(m.player1Shoots());
    EXPECT_TRUE(m.sc().UpS->interactable);
    EXPECT_FALSE(m.sc().DownS->interactable);
}

TEST(Turn, NoticesHideOnTime) {
    Match m;
    m.headless().seconds(2);  // the first turn banner has gone
    struct Row {
        const char* what;
        std::function<void()> show;
        Object* panel;
        double seconds;
    } rows[] = {
        {"turn banner", [&] { m.sc().showTurnOfPlayer("Turn Of Player2"); }, m.sc().TurnOfPlayer, 1.5},
        {"foul notice", [&] { m.sc().Faul(); }, m.gm().faulPanel, 2.0},
    };
    for (Row& r : rows) {
        r.show();
        EXPECT_TRUE(r.panel->activeFlag()) << r.what;
        double shown = timeUntil(m, [&] { return !r.panel->activeFlag(); });
        EXPECT_NEAR(shown, r.seconds, 1.0 / 60 + 1e-6) << r.what;
    }
}

TEST(Turn, TouchIsRefusedWhileTheStrikerOverlapsAPiece) {
    Match m("count", "White 0.3 -3.45");
    ASSERT_FALSE(m.sc().rotateScript3D->CanHit);
    const float z = -3.45f;
    drag(m, {{0, 20, z}, {0, 20, z - 1.2f}, {0, 20, z - 2}});
    EXPECT_TRUE(m.sc().isStrikerSet);  // no shot
    EXPECT_FALSE(m.sc().isTouched);
    // Sliding the striker off the piece makes it grabbable again.
    m.sc().DownS->setValue(0.2f);
    m.headless().frames(2);
    EXPECT_TRUE(m.sc().rotateScript3D->CanHit);
    Vec3 s = m.sc().object().position();
    drag(m, {{s.x, 20, s.z}, {s.x, 20, s.z - 1.2f}, {s.x, 20, s.z - 2}});
    EXPECT_FALSE(m.sc().isStrikerSet);  // shot
    m.headless().frames(1);
    EXPECT_GT(m.sc().rb->velocity().magnitude(), 20);
}

// Slid onto a second piece and back off it while still on the first: still blocked, until it has
// left both.
TEST(Turn, GrabbingWaitsUntilTheStrikerOverlapsNoPieceAtAll) {
    Match m("count", "White 0.3 -3.45\nWhite 0.75 -3.45");
    auto at = [&](float x) {
        m.sc().DownS->setValue(0.5f + x / (2 * 3.18f));
        m.headless().frames(2);
        return m.sc().rotateScript3D->CanHit;
    };
    EXPECT_FALSE(at(0));      // on the first
    EXPECT_FALSE(at(0.55f));  // on both
    EXPECT_FALSE(at(0));      // off the second, still on the first
    EXPECT_TRUE(at(-0.5f));   // on none
}

// A foul pending when a match ends is not charged in the next one.
TEST(Turn, EachMatchStartsWithNoPocketStateOfTheLast) {
    Match m;
    Global::isFaul = true;
    Global::SameTimePocketedPicesList.push_back(&m.onBoard("White"));
    Global::KukriKonathiNikli = "Player2";
    Global::QueenKonathiThiNikli = "up";
    m.engine().loadSceneNow("Play_screen");
    EXPECT_FALSE(Global::isFaul);
    EXPECT_TRUE(Global::SameTimePocketedPicesList.empty());
    EXPECT_FALSE(Global::KukriKonathiNikli.has_value());
    EXPECT_FALSE(Global::QueenKonathiThiNikli.has_value());
    ASSERT_TRUE(m.untilPrepared());
    EXPECT_FALSE(Global::isFaul);
}

TEST(Turn, WeakPullDoesNotShootAndAFullPullIsCapped) {
    Match m;
    const float z = -3.45f;
    drag(m, {{0, 20, z}, {0, 20, z - 0.35f}});  // squared length 0.1225: too weak
    EXPECT_TRUE(m.sc().isStrikerSet);
    EXPECT_TRUE(m.sc().rotateScript3D->isRotate);
    drag(m, {{0, 20, z}, {0, 20, z - 4}});  // twice the longest pull
    EXPECT_FALSE(m.sc().isStrikerSet);
    m.headless().frames(1);  // the force acts in the next physics step
    Vec3 v = m.sc().rb->velocity();
    // 30 * 2 / 0.017 in continuous-force mode for one step, on the striker's mass.
    EXPECT_NEAR(v.z, 30 * 2 / 0.017 * (1.0 / 120) / m.sc().rb->mass(), 1.5);
}

TEST(Turn, ClockTicksBelowSevenSecondsAndStandsStillWhilePaused) {
    Match m;
    TemporaryGameVars::isSoundPlay = true;
    AudioSource* ticking = AudioManager::instance->object().get<AudioSource>();
    m.sc().timeplay = 7.05f;
    m.headless().frames(6);
    EXPECT_TRUE(m.sc().playTimeAudio);
    EXPECT_TRUE(ticking->isPlaying());
    TemporaryGameVars::isPause = true;
    float at = m.sc().timeplay;
    m.headless().frames(30);
    EXPECT_FLOAT_EQ(m.sc().timeplay, at);
    EXPECT_FALSE(ticking->isPlaying());  // the ticking stands with the clock
    TemporaryGameVars::isPause = false;
    m.headless().frames(2);
    EXPECT_TRUE(ticking->isPlaying());
    EXPECT_TRUE(m.sc().playTimeAudio);
    EXPECT_NEAR(m.gm().Player_01->fillAmount, m.sc().timeplay / 15, 1e-6);
    EXPECT_EQ(m.gm().Player_02->fillAmount, 0);
}

}  // namespace
}  // namespace irorov

namespace irorov {
namespace {

// A striker that really drops into a pocket is a foul, and comes back to the baseline whole.
TEST(Turn, PocketedStrikerIsAFoulAndReturnsToPlay) {
    Match m("count", "tray White 1");
    // A gentle shot straight down the right edge into the bottom-right pocket.
    m.sc().DownS->setValue(1.0f);
    m.headless().frames(1);
    Vec3 s = m.sc().object().position();
    Vec3 pocket{4.66f, s.y, -4.66f};
    Vec3 dir = (pocket - s).normalized();
    drag(m, {{s.x, 20, s.z}, {s.x - dir.x * 0.6f, 20, s.z - dir.z * 0.6f}});
    ASSERT_FALSE(m.sc().isStrikerSet);
    double t = 0;
    while (!Global::isFaul && t < 5) {
        m.headless().frames(1);
        t += 1.0 / 60;
    }
    ASSERT_TRUE(Global::isFaul) << "striker at " << m.sc().object().position().x << " "
                                << m.sc().object().position().z;
    EXPECT_TRUE(m.headless().logged("faul"));
    EXPECT_TRUE(m.gm().faulPanel->activeFlag());
    ASSERT_TRUE(m.untilPrepared());
    EXPECT_EQ(m.gm().WhiteCarrommen.size(), 0u);  // the penalty man went back
    EXPECT_FALSE(m.player1Shoots());
    EXPECT_FALSE(m.sc().rb->inHole());
    EXPECT_NEAR(m.sc().object().position().y, 0.05f, 1e-4);
    // It plays again: a shot moves it along the board.
    Vec3 p = m.sc().object().position();
    drag(m, {{p.x, 20, p.z}, {p.x, 20, p.z + 1.0f}});
    m.headless().frames(2);
    EXPECT_LT(m.sc().rb->velocity().z, -10);
    EXPECT_NEAR(m.sc().object().position().y, 0.05f, 1e-3);
}

}  // namespace
}  // namespace irorov
