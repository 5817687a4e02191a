// SPDX-License-Identifier: MIT
#include "scenes/shot_states.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "match/game_manager_3d.h"
#include "match/match_rules.h"
#include "match/match_tally.h"
#include "platform/core/output_file.h"
#include "scenes/board_feel.h"
#include "scenes/match_tools.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov {
namespace {
struct ShotStates {
    std::FILE* out = nullptr;
    std::string file;
    Engine* engine = nullptr;
    int match = 0;  // MatchTally's: a new manager may take the address of the last one
    int resolutions = 0;
    // Watched every frame, for what the lines at the resolutions cannot see.
    double turnSeconds = 0;             // since the turn began, without the time its clock stood still
    std::map<Object*, double> falling;  // pieces falling or gliding now, and for how long
    double longestFall = 0;             // the longest such stretch since the last line
};
ShotStates& states() {
    static ShotStates s;
    return s;
}

bool matchOn() {
    GameManager3D* gm = GameManager3D::instance;
    return gm && !gm->winnerShown && MatchTally::match > 0;
}

void newMatchIfBegun() {
    ShotStates& s = states();
    if (MatchTally::match == s.match) return;
    s.match = MatchTally::match;
    s.resolutions = 0;
}

// Runs after every frame: a turn that never ends and a piece that never lands write no line.
class ShotWatch : public EngineSystem {
  public:
    void sceneLoaded(Engine&) override {
        ShotStates& s = states();
        s.turnSeconds = 0;
        s.falling.clear();
        newMatchIfBegun();
    }
    void objectRemoved(Object& o) override { states().falling.erase(&o); }
    void endFrame(Engine& engine) override {
        ShotStates& s = states();
        if (!s.out || !matchOn()) return;
        // Behind the exit dialogue or an interstitial the match's scene is held: its turn clock
        // and a piece on its way stand still with it.
        if (engine.sceneHeld()) return;
        const double dt = engine.time().deltaTime;
        s.turnSeconds += dt;
        for (Object* o : engine.sceneOrder()) {
            if (!isPieceTag(o->tag)) continue;
            std::string state = pieceState(*o);
            if (state == "falling" || state == "gliding") {
                double& t = s.falling[o];
                t += dt;
                s.longestFall = std::max(s.longestFall, t);
            } else {
                s.falling.erase(o);
            }
        }
    }
};

std::string watchFields() {
    ShotStates& s = states();
    char b[96];
    std::snprintf(b, sizeof b, "\"turnSeconds\": %.4f, \"fallSeconds\": %.4f", s.turnSeconds, s.longestFall);
    return b;
}

void writeLine(Engine& engine) {
    ShotStates& s = states();
    if (!s.out) return;
    newMatchIfBegun();
    ++s.resolutions;
    std::string state = matchStateJson(engine);
    std::string flat;
    flat.reserve(state.size());
    for (char c : state)
        if (c != '\n') flat += c;
    StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
    std::fprintf(
        s.out,
        "{\"time\": %.4f, \"match\": %d, \"resolution\": %d, \"turns\": %d, \"shots\": %d, "
        "\"fouls\": %d, \"turnTime\": %g, \"holeRadius\": %g, \"manRadius\": %g, %s, \"state\": %s}\n",
        engine.time().time, s.match, s.resolutions, MatchTally::shots + MatchTally::timeouts,
        MatchTally::shots, MatchTally::fouls, sc ? double(sc->totalTime) : 0.0,
        double(board_feel::kPocketRadius), double(board_feel::kManRadius), watchFields().c_str(),
        flat.c_str());
    std::fflush(s.out);  // a run that is stopped keeps every line so far
    // The next turn begins; a piece still on its way keeps its time.
    s.turnSeconds = 0;
    s.longestFall = 0;
    for (auto& [piece, t] : s.falling) s.longestFall = std::max(s.longestFall, t);
}
}  // namespace

bool openShotStates(Engine& engine, const std::string& file, std::string& error) {
    ShotStates& s = states();
    s = ShotStates{};
    s.file = file;
    s.engine = &engine;
    s.match = MatchTally::match;
    s.out = openOutput(file, error);
    if (!s.out) return false;
    if (!engine.system<ShotWatch>()) engine.addSystem(std::make_unique<ShotWatch>());
    StikerControllerFor23D::onResolved = [&engine]() { writeLine(engine); };
    return true;
}

bool closeShotStates(std::string& error) {
    StikerControllerFor23D::onResolved = nullptr;
    ShotStates& s = states();
    if (s.out && s.engine) {
        // The end of the run: where the turn under way and the pieces on their way had got to.
        StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
        std::fprintf(
            s.out, "{\"time\": %.4f, \"match\": %d, \"end\": true, \"matchOn\": %s, \"turnTime\": %g, %s}\n",
            s.engine->time().time, s.match, matchOn() ? "true" : "false", sc ? double(sc->totalTime) : 0.0,
            watchFields().c_str());
    }
    return closeChecked(s.out, s.file, error);
}

}  // namespace irorov
