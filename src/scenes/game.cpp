#include "scenes/game.h"

namespace irorov {

void buildPlaceholderScene(Engine& engine);

bool setupGame(Engine& engine, const GameSetup&, std::string&) {
    engine.registerScene("startup", buildPlaceholderScene);
    return true;
}

std::string startScene(Engine& engine) { return engine.sceneName(0); }

void finishGame(Engine&, const GameSetup&) {}

}  // namespace irorov
