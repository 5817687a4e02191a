// SPDX-License-Identifier: MIT
#include "support/match_fixture.h"

#include <unistd.h>

#include "match/goal_controller_3d.h"
#include "platform/physics/collider.h"
#include "scenes/game.h"
#include "screens/fader_reference_setup.h"
#include "screens/screen_fader_singleton.h"

namespace irorov::testing {

// Starts a real match and drives it by calling its rules directly instead of simulating shots. The
// constructor clears state left by the previous match, writes any board text to a file, loads the
// scene and waits for the first shooter. From there a turn reports pieces to a hole, expires the
// clock and runs frames until a striker is ready again.
Match::Match(const std::string& mode, const std::string& board, bool robotsBoth) {
    h_ = std::make_unique<Headless>();  // first: it points the textures at the assets
    TemporaryGameVars::resetForTests();
    Global::clear();
    ScreenFaderSingleton::resetForTests();
    FaderReferenceSetup::applicationIsQuiting = false;  // set when the last test's fader went
    std::string file;
    if (!board.empty()) {
        file = ::testing::TempDir() + "irorov_board_" + std::to_string(::getpid()) + ".txt";
        FILE* f = std::fopen(file.c_str(), "w");
        std::fputs(board.c_str(), f);
        std::fclose(f);
    }
    GameSetup setup{mode, file, "", true};
    setup.robotsBoth = robotsBoth;
    std::string error;
    EXPECT_TRUE(setupGame(engine(), setup, error)) << error;
    engine().loadSceneNow("Play_screen");
    EXPECT_TRUE(untilPrepared());
    // Start-up lines are dropped, so a test sees only what its own actions log.
    h_->clearLog();
}

Match::~Match() {
    h_.reset();
}

bool Match::untilPrepared(double limit) {
    double end = engine().time().time + limit;
    while (engine().time().time < end) {
        h_->frames(1);
        // Ready once the striker is placed and both display strikers have landed.
        if (StikerControllerFor23D::InstanceFor23D && sc().isStrikerSet &&
            !sc().strikerEnable->activeFlag() && !sc().strikerDisable->activeFlag())
            return true;
    }
    return false;
}

Object& Match::piece(const std::string& name, int n) {
    for (Object* o : engine().sceneOrder())
        if (o->name == name && (o->tag == "Carrommen" || o->tag == "Queen") && n-- == 0) return *o;
    throw std::runtime_error("no piece " + name);
}

Object& Match::onBoard(const std::string& name) {
    for (Object* o : gm().AllCarrommen)
        if (o->name == name) return *o;
    throw std::runtime_error("no " + name + " on the board");
}

void Match::pocket(Object& body, int hole) {
    int i = 0;
    for (Object* o : engine().sceneOrder()) {
        auto* g = o->get<GoalController3D>();
        // The index advances only on objects that have a goal controller, so hole 2 is the third
        // such object in scene order.
        if (!g || i++ != hole) continue;
        g->onEnterTrigger(*body.get<Collider>());
        return;
    }
}

bool Match::endTurn() {
    // Less than one frame of time is left, so the single frame below uses it up.
    sc().timeplay = 0.0001f;
    h_->frames(1);
    return untilPrepared(10);
}

bool Match::turn(const std::vector<Object*>& pocketed, bool foul) {
    // No frame runs between these calls: the pieces go in the order given, then the striker, all
    // within the same turn.
    for (Object* p : pocketed) pocket(*p);
    if (foul) pocketStriker();
    return endTurn();
}

}  // namespace irorov::testing
