// SPDX-License-Identifier: MIT
// Launch, the exit dialogue and the way back: the fader's delayed steps outlive the scenes.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "scenes/game.h"
#include "screens/close_dilog_manager.h"
#include "screens/fader_reference_setup.h"
#include "screens/screen_fader_singleton.h"
#include "settings/game_settings.h"
#include "support/match_fixture.h"

namespace irorov {
namespace {

using testing::Headless;
using testing::Match;

// Follows the launch on the engine's clock: the fade out starts at 3.5 s, and the next scene loads
// and the fade in starts at 4 s. The waits of 3.9 s and 0.15 s stop just before and just after
// that load.
TEST(Navigation, LaunchFadesFromTheStartUpSceneToTheNextAtFourSeconds) {
    // These are statics that outlive an engine, so what an earlier test left in them must go
    // before the new engine starts.
    TemporaryGameVars::resetForTests();
    ScreenFaderSingleton::resetForTests();
    FaderReferenceSetup::applicationIsQuiting = false;  // an engine torn down before may have set it
    Headless h;
    std::string err;
    ASSERT_TRUE(setupGame(h.engine(), GameSetup{"count", "", "", true}, err));
    h.engine().loadSceneNow(startScene(h.engine()));
    EXPECT_EQ(h.engine().sceneIndex(h.engine().activeScene()), 0);
    h.seconds(3.9);
    EXPECT_EQ(h.engine().sceneIndex(h.engine().activeScene()), 0);
    RawImage* fader = ScreenFaderSingleton::Instance()->screenFadeTexture;
    ASSERT_NE(fader, nullptr);
    // At 3.9 s the fade has run for 0.4 s of the 0.5 s it has before the load, so the screen is
    // well over half covered.
    EXPECT_GT(fader->displayedAlpha(), 0.5f);  // fading out since 3.5 s
    h.seconds(0.15);
    EXPECT_EQ(h.engine().activeScene(), "home_screen");
    EXPECT_TRUE(h.logged("Load google ad"));
    h.seconds(0.6);
    EXPECT_LT(fader->displayedAlpha(), 0.01f);                              // faded in again
    // The same pointer after the scene change shows that the fader was not destroyed with the
    // start-up scene; its later steps depend on that.
    EXPECT_EQ(ScreenFaderSingleton::Instance()->screenFadeTexture, fader);  // the same fader, kept
}

// The match clock counts down, so it must stand still during a second of pause and fall again once
// Stay is pressed.
TEST(Navigation, BackKeyOpensTheDialogueWhichPausesTheClockUntilStay) {
    Match m;
    m.engine().system<Input>()->push({InputKind::Back, {}});
    m.headless().frames(1);
    ASSERT_TRUE(TemporaryGameVars::isPause);
    EXPECT_TRUE(TemporaryGameVars::IsCloseDilogOpen);
    EXPECT_EQ(ScreenFaderSingleton::Instance()->PrevSceneName, "home_screen");
    float clock = m.sc().timeplay;
    // Frames still run here; only the match's own clock is held.
    m.headless().seconds(1);
    EXPECT_FLOAT_EQ(m.sc().timeplay, clock);
    closeDilogManager::Instance->stayBtnClick();
    EXPECT_FALSE(TemporaryGameVars::isPause);
    m.headless().seconds(1);
    // A second of play should take off about 1; the 0.1 of slack absorbs the rounding to whole
    // frames.
    EXPECT_LT(m.sc().timeplay, clock - 0.9f);
}

TEST(Navigation, LeavingTheMatchFromTheDialogueGoesHome) {
    Match m;
    m.gm().btnBack();
    ASSERT_TRUE(TemporaryGameVars::isPause);
    closeDilogManager::Instance->leaveBtnClick();
    // The pause is lifted at once, while the match scene is still fading, and not by the home
    // screen's arrival.
    EXPECT_FALSE(TemporaryGameVars::isPause);
    EXPECT_TRUE(m.headless().logged("priority = Google"));
    // Just past the 0.5 s after which the fade loads the next scene.
    m.headless().seconds(0.6);
    EXPECT_EQ(m.engine().activeScene(), "home_screen");
    // The static pointer must be cleared along with the match scene, or it would dangle.
    EXPECT_EQ(GameManager3D::instance, nullptr);
}

}  // namespace
}  // namespace irorov
