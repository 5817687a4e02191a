#include "scenes/game.h"

#include <fstream>
#include <memory>

#include "match/game_settings.h"
#include "platform/core/log.h"
#include "scenes/match_tools.h"
#include "scenes/scenes.h"

namespace irorov {

bool setupGame(Engine& engine, const GameSetup& setup, std::string& error) {
    auto match = std::make_shared<MatchOptions>();
    if (!setup.boardFile.empty() && !match->board.load(setup.boardFile, error)) return false;
    TemporaryGameVars::initialise();
    if (setup.mute) TemporaryGameVars::isSoundPlay = false;
    if (!setup.mode.empty()) {
        TemporaryGameVars::isPlayWithRobot = setup.mode == "robot";
        TemporaryGameVars::isPlayWithScore = setup.mode == "score";
    }
    engine.registerScene("startup", buildPlaceholderScene);
    engine.registerScene("Play_screen", [match](Engine& e) {
        buildPlayScreen(e, *match);
        match->board.items.clear();  // the set-up is for the first match only
    });
    engine.registerScene("widgets_demo", buildWidgetsDemoScene);
    return true;
}

std::string startScene(Engine& engine) {
    return engine.sceneName(0);
}

void finishGame(Engine& engine, const GameSetup& setup) {
    if (setup.dumpStateFile.empty()) return;
    std::ofstream out(setup.dumpStateFile);
    if (!out) {
        Log::line("cannot write the state file " + setup.dumpStateFile);
        return;
    }
    out << matchStateJson(engine);
}

}  // namespace irorov
