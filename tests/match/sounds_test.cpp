// SPDX-License-Identifier: MIT
// The match's own sounds: pieces' contact clicks with their gates, and silence when sound is off.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "audio/audio_manager.h"
#include "match/kukri_script_3d.h"
#include "platform/audio/audio.h"
#include "platform/headless/simulated_audio.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/ui.h"
#include "platform/ui/widgets.h"
#include "striker/slider_change.h"
#include "support/match_fixture.h"

namespace irorov {
namespace {

using testing::Match;

// A piece struck by the striker moving at `speed`; the volume is speed x frame time x 2.
std::vector<std::string> strike(Match& m, Object& piece, float speed) {
    RigidBody* srb = m.sc().rb;
    srb->setVelocity({speed, 0, 0});
    SimulatedAudio::current()->clearCalls();
    Collision c;
    c.other = &m.sc().object();
    c.body = srb;
    piece.get<KukriScript3D>()->onContactBegin(c);
    return SimulatedAudio::current()->calls();
}

TEST(MatchSounds, ContactClicksRestartAboveTheGateAndPlayAboveAFifth) {
    Match m;
    TemporaryGameVars::isSoundPlay = true;
    Object& w = m.onBoard("White");
    std::string id = std::to_string(AudioManager::instance->sfx_striker_hits_puck_1Id);
    // 9 units/s at 1/60 s: volume 0.3, a click.
    EXPECT_EQ(strike(m, w, 9), (std::vector<std::string>{"play " + id, "volume " + id + " 0.3"}));
    // While it sounds, a softer hit (0.1) only cuts it off; a faint one (0.04) leaves it alone.
    EXPECT_EQ(strike(m, w, 3), (std::vector<std::string>{"pause " + id, "seek " + id + " 0"}));
    EXPECT_TRUE(strike(m, w, 1.2f).empty());
    TemporaryGameVars::isSoundPlay = false;
    EXPECT_TRUE(strike(m, w, 9).empty());
}

TEST(MatchSounds, SoundOffStillRecordsThePocketButNeverTouchesThePlayer) {
    Match m;
    TemporaryGameVars::isSoundPlay = false;
    SimulatedAudio::current()->clearCalls();
    Object& w = m.onBoard("White");
    ASSERT_TRUE(m.turn({&w}, true));
    EXPECT_EQ(m.gm().WhiteCarrommen.size(), 0u);  // filed, then the foul's penalty put it back
    EXPECT_TRUE(m.headless().logged("faul"));
    for (const std::string& call : SimulatedAudio::current()->calls())
        EXPECT_EQ(call.rfind("source", 0), 0u) << call;  // only engine sources, no one-shot
}

// The loops of the real match scene: the clock's ticking, the striker's slide, the men's roll and
// the placement slider's drag, each on its own engine source with the clip the scene gave it.
TEST(MatchSounds, TheLoopsSoundInTheMatch) {
    Match m("count", "White 2 0");  // a man with room to roll
    TemporaryGameVars::isSoundPlay = true;
    AudioSource* clock = AudioManager::instance->object().get<AudioSource>();
    ASSERT_NE(clock, nullptr);
    EXPECT_FALSE(clock->isPlaying());
    m.sc().timeplay = 7.02f;
    m.headless().frames(3);
    ASSERT_TRUE(clock->isPlaying());
    EXPECT_EQ(clock->clip->name, "sfx_clock_LOOP");

    struct Loop {
        const char* what;
        AudioSource* source;
        std::function<void()> start;
    };
    Object& man = m.onBoard("White");
    Slider& slider = *m.sc().DownS;
    auto* change = slider.object().get<sliderChange>();
    const Loop loops[] = {
        {"striker", m.sc().audioSource.at(1),
         [&] {
             m.sc().rb->setVelocity({0, 0, 3});
         }},
        {"man", man.getAll<AudioSource>().at(1),
         [&] {
             man.get<RigidBody>()->setVelocity({3, 0, 0});
         }},
        {"slider", slider.object().get<AudioSource>(),
         [&] {
             change->onBeginDrag();
             slider.setValue(0.6f);
             change->onSelectedUpdate();
         }},
    };
    for (const Loop& l : loops) {
        EXPECT_FALSE(l.source->isPlaying()) << l.what;
        l.start();
        m.headless().frames(1);
        EXPECT_TRUE(l.source->isPlaying()) << l.what;
        ASSERT_NE(l.source->clip, nullptr) << l.what;
        EXPECT_EQ(l.source->clip->name, "sfx_striker_drag_LOOP") << l.what;
    }
}

// The clips the native player was asked to play since the last clear, by name, in call order.
std::vector<std::string> playedClips() {
    std::map<int, std::string> byId;
    for (const AudioManager::Sound& s : AudioManager::kSounds) byId[AudioManager::instance->*s.id] = s.name;
    std::vector<std::string> clips;
    for (const std::string& call : SimulatedAudio::current()->calls())
        if (call.rfind("play ", 0) == 0) clips.push_back(byId.at(std::stoi(call.substr(5))));
    return clips;
}

// A contact as the physics reports it to `self`: `other` touched it, `mover` moving at `speed`.
Collision contact(Object& other, RigidBody* mover, float speed) {
    mover->setVelocity({speed, 0, 0});
    Collision c;
    c.other = &other;
    c.body = other.get<RigidBody>();
    return c;
}

struct HeardEvent {
    const char* name;
    const char* board;                   // --board text of the match
    std::function<void(Match&)> before;  // leads the match up to the event, unheard
    std::function<void(Match&)> event;   // what the player does or sees
    std::vector<std::string> clips;      // what the native player must be asked to play, in order
};

void PrintTo(const HeardEvent& row, std::ostream* os) {
    *os << row.name;
}

class HeardEvents : public ::testing::TestWithParam<HeardEvent> {};

// Each match event asks the native player for its own clip, and for nothing else.
TEST_P(HeardEvents, PlayTheirClip) {
    const HeardEvent& row = GetParam();
    Match m("count", row.board);
    TemporaryGameVars::isSoundPlay = true;
    if (row.before) row.before(m);
    SimulatedAudio::current()->clearCalls();
    row.event(m);
    EXPECT_EQ(playedClips(), row.clips);
}

// clang-format off
const HeardEvent kHeardEvents[] = {
    {"AManFallsIntoAPocket", "", {}, [](Match& m) { m.pocket(m.onBoard("White")); }, {"sfx_puck_pot_3"}},
    {"TheStrikerFallsIntoAPocketIsAFoul", "", {}, [](Match& m) { m.pocketStriker(); },
     {"sfx_puck_pot_3", "sfx_foul"}},
    {"APocketedManGoesToItsTray", "", [](Match& m) { m.pocket(m.onBoard("Black")); },
     [](Match& m) { m.headless().seconds(1.2); }, {"sfx_puck_addToPuckCounter"}},
    {"APocketedQueenGoesToItsTray", "tray White 1", [](Match& m) { m.pocket(m.onBoard("Queen")); },
     [](Match& m) { m.headless().seconds(1.2); }, {"sfx_queen_addToPuckCounter"}},
    {"TheQueenGoesBackAndTheTurnPasses", "", [](Match& m) {
         m.pocket(m.onBoard("Queen"));
         m.headless().seconds(1.2);  // off to the tray
     },
     [](Match& m) { ASSERT_TRUE(m.endTurn()); }, {"sfx_queen_cover_fail", "sfx_your_turn_1"}},
    {"ACoverSucceeds", "tray White 1", [](Match& m) {
         ASSERT_TRUE(m.turn({&m.onBoard("Queen")}));
         m.pocket(m.onBoard("White"));
         m.headless().seconds(1.2);
     },
     [](Match& m) { ASSERT_TRUE(m.endTurn()); }, {"sfx_queen_cover_success", "sfx_your_turn_1"}},
    {"ACoverFails", "tray White 1", [](Match& m) { ASSERT_TRUE(m.turn({&m.onBoard("Queen")})); },
     [](Match& m) { ASSERT_TRUE(m.endTurn()); }, {"sfx_queen_cover_fail", "sfx_your_turn_1"}},
    {"TheMatchsBackButton", "", {},
     [](Match& m) {
         Object* back = m.engine().find("Back");
         ASSERT_TRUE(back && back->get<Button>());
         back->get<Button>()->click();
     },
     {"sfx_button"}},
    {"AManStrikesAMan", "", {},
     [](Match& m) {
         Object& other = m.piece("Black", 0);
         m.piece("White", 0).get<KukriScript3D>()->onContactBegin(contact(other, other.get<RigidBody>(), 9));
     },
     {"sfx_puck_hits_puck_1"}},
    {"TheStrikerStrikesAMan", "", {},
     [](Match& m) {
         Object& man = m.piece("White", 0);
         man.get<KukriScript3D>()->onContactBegin(contact(m.sc().object(), m.sc().rb, 9));
         m.sc().onContactBegin(contact(man, man.get<RigidBody>(), 9));
     },
     {"sfx_striker_hits_puck_1", "sfx_striker_hits_puck_1"}},
    {"AManAndTheStrikerStrikeTheRim", "", {},
     [](Match& m) {
         Object& rim = *m.engine().findByTag(kRimTag);
         Object& man = m.piece("White", 0);
         man.get<KukriScript3D>()->onContactBegin(contact(rim, man.get<RigidBody>(), 9));
         m.sc().onContactBegin(contact(rim, m.sc().rb, 9));
     },
     {"sfx_puck_hits_edge_1", "sfx_puck_hits_edge_1"}},
    {"TheNextTurnIsAnnounced", "", {}, [](Match& m) { ASSERT_TRUE(m.endTurn()); }, {"sfx_your_turn_1"}},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Match, HeardEvents, ::testing::ValuesIn(kHeardEvents),
                         [](const ::testing::TestParamInfo<HeardEvent>& i) {
                             return std::string(i.param.name);
                         });

// Switching sound off while the clock ticks, then pausing: the ticking stops all the same.
TEST(MatchSounds, StoppingTheClockAlwaysStops) {
    Match m;
    TemporaryGameVars::isSoundPlay = true;
    AudioSource* clock = AudioManager::instance->object().get<AudioSource>();
    m.sc().timeplay = 6.5f;
    m.headless().frames(1);
    ASSERT_TRUE(clock->isPlaying());
    TemporaryGameVars::isSoundPlay = false;
    TemporaryGameVars::isPause = true;
    m.headless().frames(1);
    EXPECT_FALSE(clock->isPlaying());
}

}  // namespace
}  // namespace irorov

namespace irorov {
namespace {

using testing::Match;

// Behind the exit dialogue the match's sounds stand where they are and go on after it; the
// buttons' clicks are the dialogue's own and are not held.
TEST(MatchSounds, APauseHoldsTheMatchsSoundsButNotTheButtons) {
    Match m;
    TemporaryGameVars::isSoundPlay = true;
    AudioManager& am = *AudioManager::instance;
    std::vector<AudioSource*> sources = m.sc().object().getAll<AudioSource>();
    ASSERT_GT(sources.size(), 1u);
    AudioSource* slide = sources[1];  // the striker's sliding loop
    slide->play();
    AudioManager::playOneShot(am.sfx_your_turn_1Id);
    TemporaryGameVars::isPause = true;
    m.headless().frames(1);
    am.PlayButtonClick();
    m.headless().frames(1);
    EXPECT_TRUE(NativeAudio::isPlaying(am.sfx_buttonId));
    m.headless().frames(30);
    EXPECT_FALSE(NativeAudio::isPlaying(am.sfx_your_turn_1Id));
    EXPECT_FALSE(slide->isPlaying());
    SimulatedAudio::current()->clearCalls();
    TemporaryGameVars::isPause = false;
    m.headless().frames(1);
    EXPECT_TRUE(NativeAudio::isPlaying(am.sfx_your_turn_1Id));
    // Both resumed where they stood, not started again.
    const std::vector<std::string>& calls = SimulatedAudio::current()->calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "source play sfx_striker_drag_LOOP"), calls.end());
    for (const std::string& call : calls) EXPECT_EQ(call.find("seek"), std::string::npos) << call;
}

}  // namespace
}  // namespace irorov

namespace irorov {
namespace {

using testing::Match;

// Leaving a match while it is held (an interstitial over it as the fade goes home): its held
// ticking does not come back on the home screen.
TEST(MatchSounds, AHeldClockDoesNotTickOnAfterTheMatch) {
    Match m;
    TemporaryGameVars::isSoundPlay = true;
    AudioSource* ticking = AudioManager::instance->object().get<AudioSource>();
    m.sc().timeplay = 6.5f;
    m.headless().frames(1);
    ASSERT_TRUE(ticking->isPlaying());
    TemporaryGameVars::isPause = true;
    m.headless().frames(2);
    ASSERT_FALSE(ticking->isPlaying());
    m.engine().loadScene("home_screen");
    TemporaryGameVars::isPause = false;
    m.headless().frames(10);
    EXPECT_EQ(m.engine().activeScene(), "home_screen");
    EXPECT_FALSE(ticking->isPlaying());
}

}  // namespace
}  // namespace irorov
