#include "scenes/shot_states.h"

#include <cstdio>

#include "match/match_tally.h"
#include "platform/core/output_file.h"
#include "robot/robot_matches.h"
#include "scenes/board_feel.h"
#include "scenes/match_tools.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov {
namespace {
struct ShotStates {
    std::FILE* out = nullptr;
    std::string file;
    int match = 0;  // MatchTally's: a new manager may take the address of the last one
    int matchNumber = 0;
    int resolutions = 0;
};
ShotStates& states() {
    static ShotStates s;
    return s;
}

void writeLine(Engine& engine) {
    ShotStates& s = states();
    if (!s.out) return;
    // A match's number begins with it (a new match manager may take the address of the last one);
    // a tournament's later boards go on with its match.
    if (MatchTally::match != s.match) {
        s.match = MatchTally::match;
        s.resolutions = 0;
        ++s.matchNumber;
    }
    ++s.resolutions;
    std::string state = matchStateJson(engine);
    std::string flat;
    flat.reserve(state.size());
    for (char c : state)
        if (c != '\n') flat += c;
    StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
    int match = RobotMatches::instance ? RobotMatches::instance->matchNumber : s.matchNumber;
    std::fprintf(s.out,
                 "{\"time\": %.4f, \"match\": %d, \"resolution\": %d, \"turns\": %d, \"shots\": %d, "
                 "\"fouls\": %d, \"turnTime\": %g, \"holeRadius\": %g, \"manRadius\": %g, \"state\": %s}\n",
                 engine.time().time, match, s.resolutions, MatchTally::shots + MatchTally::timeouts,
                 MatchTally::shots, MatchTally::fouls, sc ? double(sc->totalTime) : 0.0,
                 double(board_feel::kPocketRadius), double(board_feel::kManRadius), flat.c_str());
    std::fflush(s.out);  // a run that is stopped keeps every line so far
}
}  // namespace

bool openShotStates(Engine& engine, const std::string& file, std::string& error) {
    ShotStates& s = states();
    s = ShotStates{};
    s.file = file;
    s.out = openOutput(file, error);
    if (!s.out) return false;
    StikerControllerFor23D::onResolved = [&engine]() { writeLine(engine); };
    return true;
}

bool closeShotStates(std::string& error) {
    StikerControllerFor23D::onResolved = nullptr;
    ShotStates& s = states();
    return closeChecked(s.out, s.file, error);
}

}  // namespace irorov
