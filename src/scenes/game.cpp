// SPDX-License-Identifier: MIT
#include "scenes/game.h"

#include <memory>

#include "match/game_manager_3d.h"
#include "match/tournament.h"
#include "platform/core/output_file.h"
#include "platform/store/store.h"
#include "robot/robot_matches.h"
#include "scenes/match_tools.h"
#include "scenes/scenes.h"
#include "scenes/shot_states.h"
#include "screens/ui_manager.h"
#include "settings/game_settings.h"

namespace irorov {

namespace {
// The scenes loaded so far, in order, for the state report.
class SceneHistory : public EngineSystem {
  public:
    std::vector<std::string> names;
    void sceneLoaded(Engine& engine) override { names.push_back(engine.activeScene()); }
};
}  // namespace

// A board file that fails to load ends the set-up here, before a mode flag has changed or a scene
// has been registered. After that the order matters: initialise() comes first, so that the mute
// and mode choices below are laid over its values and not lost to them.
bool setupGame(Engine& engine, const GameSetup& setup, std::string& error) {
    // Shared because the Play_screen builder registered below keeps a copy of the pointer and runs
    // long after this function has returned.
    auto match = std::make_shared<MatchOptions>();
    if (!setup.boardFile.empty() && !match->board.load(setup.boardFile, error)) return false;
    TemporaryGameVars::initialise();
    if (setup.mute) TemporaryGameVars::isSoundPlay = false;
    // An empty mode leaves the flags as initialise() left them. "count" matches none of the tests
    // below, so it clears all three.
    if (!setup.mode.empty()) {
        TemporaryGameVars::isPlayWithRobot = setup.mode == "robot" || setup.mode == "tournament-robot";
        TemporaryGameVars::isPlayWithScore = setup.mode == "score";
        // A prefix test: it holds for both "tournament" and "tournament-robot", while the robot
        // flag above tells the two apart.
        TemporaryGameVars::isPlayTournament = setup.mode.rfind("tournament", 0) == 0;
        if (TemporaryGameVars::isPlayTournament) {
            Tournament::startMatch();
            // A set-up later in the match: the board it goes on at and the points so far.
            if (match->board.board) Tournament::board = match->board.board;
            // Unlike the board number, the points are copied without a test: with no set-up file
            // they are 0 and 0.
            Tournament::points[0] = match->board.points[0];
            Tournament::points[1] = match->board.points[1];
        }
    }
    RobotMatches::bothSides = setup.robotsBoth;
    auto homeOptions = std::make_shared<HomeOptions>();
    homeOptions->whenOpened = setup.homeOpened;
    if (setup.robotsBoth) {
        // The score game has no robot in the menus: here the robot plays both of its people.
        const bool score = setup.mode == "score";
        // Replaces the robot and score flags set from the mode above; the tournament flag stays,
        // so a tournament goes on as one between two robots.
        TemporaryGameVars::isPlayWithRobot = !score;
        TemporaryGameVars::isPlayWithScore = score;
        if (!RobotMatches::instance) RobotMatches::create(engine);
        // Back on the home screen, the next robot match starts as a player would start one.
        bool tournament = TemporaryGameVars::isPlayTournament;
        // A callback given by the caller wins over this one. The lambda holds copies of the two
        // choices, so later changes to the global flags do not alter which button it presses.
        if (!homeOptions->whenOpened)
            homeOptions->whenOpened = [tournament, score](UImanager& menu) {
                score        ? menu.btnPlayWithScore()
                : tournament ? menu.btnTournamentWithRobot()
                             : menu.btnPlayWithRobot();
            };
    }
    engine.registerScene("startup", buildStartupScene);
    engine.registerScene("home_screen", [homeOptions](Engine& e) { buildHomeScreen(e, *homeOptions); });
    // The builder clears the items in the shared options, so a second load of the scene finds none
    // to place.
    engine.registerScene("Play_screen", [match](Engine& e) {
        buildPlayScreen(e, *match);
        match->board.items.clear();  // the set-up is for the first match only
    });
    engine.registerScene("setting_screen", buildSettingScreen);
    engine.registerScene("modification_screen", buildModificationScreen);
    engine.registerScene("info_screen", buildInfoScreen);
    engine.registerScene("online_screen", buildOnlineScreen);
    engine.registerScene("widgets_demo", buildWidgetsDemoScene);
    // A repeated set-up on the same engine keeps the history it already has.
    if (!engine.system<SceneHistory>()) engine.addSystem(std::make_unique<SceneHistory>());
    return true;
}

std::string gameStateJson(Engine& engine) {
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    std::string j = "{\n";
    j += "  \"scene\": \"" + engine.activeScene() + "\",\n";
    j += "  \"dialogueOpen\": " + b(TemporaryGameVars::IsCloseDilogOpen) + ",\n";
    j += "  \"HasPlayed\": " + std::to_string(Store::instance().get("HasPlayed", 0)) + ",\n";
    j += "  \"scenes\": [";
    // The first name gets a bare opening quote and later ones a comma before it: two scenes a and
    // b give ["a", "b"].
    if (SceneHistory* h = engine.system<SceneHistory>())
        for (size_t i = 0; i < h->names.size(); ++i) j += (i ? ", \"" : "\"") + h->names[i] + "\"";
    j += "]";
    if (!GameManager3D::instance) return j + "\n}\n";
    std::string match = matchStateJson(engine);
    // Splices the match's fields into this object: the + 2 skips the match text's opening brace
    // and the one character after it, and its closing brace then ends the whole. So
    // matchStateJson() must start with a brace and a line break, and this function adds no brace
    // of its own here.
    return j + ",\n" + match.substr(match.find('{') + 2);
}

std::string startScene(Engine& engine) {
    return engine.sceneName(0);
}

bool openGameOutputs(Engine& engine, const GameSetup& setup, std::string& error) {
    return setup.shotStatesFile.empty() || openShotStates(engine, setup.shotStatesFile, error);
}

// The shot states are closed before the state is dumped; if closing them fails, the dump is not
// written and the error is that of the first failure.
bool finishGame(Engine& engine, const GameSetup& setup, std::string& error) {
    if (!setup.shotStatesFile.empty() && !closeShotStates(error)) return false;
    if (setup.dumpStateFile.empty()) return true;
    return writeWholeFile(setup.dumpStateFile, gameStateJson(engine), error);
}

}  // namespace irorov
