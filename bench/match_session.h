// SPDX-License-Identifier: MIT
#pragma once
// The shipped match scene, headless, run until the first striker is ready: where the match
// benchmarks start.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "match/game_manager_3d.h"
#include "platform/core/random.h"
#include "platform/platform.h"
#include "scenes/game.h"
#include "screens/screen_fader_singleton.h"
#include "settings/game_settings.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov {

// The scene just loaded, its first frame not yet run.
inline std::unique_ptr<Engine> loadMatch(const std::string& mode, bool mute = false) {
    TemporaryGameVars::resetForTests();
    Global::clear();
    ScreenFaderSingleton::resetForTests();
    auto engine = std::make_unique<Engine>();
    std::string err;
    PlatformOptions o;
    o.mute = mute;
    installPlatform(*engine, o, err);
    setupGame(*engine, GameSetup{mode, "", "", true}, err);
    engine->loadSceneNow("Play_screen");
    return engine;
}

inline std::unique_ptr<Engine> startMatch(const std::string& mode, bool mute = false) {
    auto engine = loadMatch(mode, mute);
    while (!StikerControllerFor23D::InstanceFor23D || !StikerControllerFor23D::InstanceFor23D->isStrikerSet)
        engine->frame(1.0 / 60);
    return engine;
}

// A mid-game board: fourteen men spread over the board, none touching another; the rest off it.
inline void scatterPieces() {
    Random::seed(3);
    std::vector<Vec3> placed;
    auto& pieces = GameManager3D::instance->AllCarrommen;
    for (size_t i = 0; i < pieces.size() && i < 14; ++i) {
        Vec3 p;
        bool free;
        do {
            p = {Random::range(-4.2f, 4.2f), pieces[i]->position().y, Random::range(-3.0f, 3.0f)};
            free = std::all_of(placed.begin(), placed.end(),
                               [&](Vec3 q) { return Vec3::distance(p, q) > 0.5f; });
        } while (!free);
        placed.push_back(p);
        pieces[i]->setPosition(p);
    }
    for (size_t i = 14; i < pieces.size(); ++i) pieces[i]->setPosition({6.5f, pieces[i]->position().y, 0});
}

}  // namespace irorov
