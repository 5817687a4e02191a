// The match's own sounds: pieces' contact clicks with their gates, and silence when sound is off.
#include <gtest/gtest.h>

#include "audio/audio_manager.h"
#include "match/kukri_script_3d.h"
#include "platform/audio/audio.h"
#include "platform/physics/rigid_body.h"
#include "support/match_fixture.h"

namespace irorov {
namespace {

using testing::Match;

// A piece struck by the striker moving at `speed`; the volume is speed x frame time x 2.
std::vector<std::string> strike(Match& m, Object& piece, float speed) {
    RigidBody* srb = m.sc().rb;
    srb->setVelocity({speed, 0, 0});
    AudioBackend::current().clearCalls();
    Collision c;
    c.other = &m.sc().object();
    c.body = srb;
    piece.get<KukriScript3D>()->onCollisionEnter(c);
    return AudioBackend::current().calls();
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
    AudioBackend::current().clearCalls();
    Object& w = m.onBoard("White");
    ASSERT_TRUE(m.turn({&w}, true));
    EXPECT_EQ(m.gm().WhiteCarrommen.size(), 0u);  // filed, then the foul's penalty put it back
    EXPECT_TRUE(m.headless().logged("faul"));
    for (const std::string& call : AudioBackend::current().calls())
        EXPECT_EQ(call.rfind("source", 0), 0u) << call;  // only engine sources, no one-shot
}

}  // namespace
}  // namespace irorov
