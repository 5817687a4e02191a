#pragma once
// The shipped match scene, headless, run until the first striker is ready: where the match
// benchmarks start.
#include <memory>
#include <string>

#include "match/game_settings.h"
#include "platform/platform.h"
#include "scenes/game.h"
#include "screens/screen_fader_singleton.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov {

inline std::unique_ptr<Engine> startMatch(const std::string& mode) {
    TemporaryGameVars::resetForTests();
    Global::clear();
    ScreenFaderSingleton::resetForTests();
    auto engine = std::make_unique<Engine>();
    std::string err;
    PlatformOptions o;
    installPlatform(*engine, o, err);
    setupGame(*engine, GameSetup{mode, "", "", true}, err);
    engine->loadSceneNow("Play_screen");
    while (!StikerControllerFor23D::InstanceFor23D || !StikerControllerFor23D::InstanceFor23D->isStrikerSet)
        engine->frame(1.0 / 60);
    return engine;
}

}  // namespace irorov
