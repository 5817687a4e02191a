#include "scenes/shot_states.h"

#include <cstdio>

#include "match/game_manager_3d.h"
#include "match/match_tally.h"
#include "match/tournament.h"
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
    GameManager3D* match = nullptr;
    int matchNumber = 0;
    int robotMatch = 0;
    int resolutions = 0;
};
ShotStates& states() {
    static ShotStates s;
    return s;
}

void writeLine(Engine& engine) {
    ShotStates& s = states();
    if (!s.out) return;
    // Robot matches are numbered as they begin (a new match manager may take the address of the
    // last one); a tournament's later boards go on with its match.
    const int robotMatch = RobotMatches::instance ? RobotMatches::instance->matchNumber : 0;
    const bool laterBoard = TemporaryGameVars::isPlayTournament && Tournament::board > 1;
    const bool newMatch =
        robotMatch ? robotMatch != s.robotMatch : GameManager3D::instance != s.match && !laterBoard;
    s.match = GameManager3D::instance;
    s.robotMatch = robotMatch;
    if (newMatch) {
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
