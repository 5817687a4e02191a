// SPDX-License-Identifier: MIT
#include "robot/robot_matches.h"

#include <cstdio>
#include <string>

#include "match/game_manager_3d.h"
#include "match/match_tally.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"

namespace irorov {

RobotMatches::~RobotMatches() {
    if (instance == this) instance = nullptr;
}

void RobotMatches::onCreate() {
    instance = this;
}

RobotMatches& RobotMatches::create(Engine& e) {
    Object& o = e.create("RobotMatches");
    RobotMatches& m = o.add<RobotMatches>();
    e.surviveLoads(o);
    return m;
}

void RobotMatches::update() {
    // The first score game opens the rules before the match: read, as a player would close them.
    if (engine().activeScene() == "info_screen")
        if (Object* close = engine().find("InfoClose"))
            if (Button* b = close->get<Button>(); b && b->isLive()) b->click();
    GameManager3D* gm = GameManager3D::instance;
    // A tournament's later boards go on with its match.
    if (gm && MatchTally::match != seenMatches_) {
        seenMatches_ = MatchTally::match;
        ++matchNumber;
        matchStart_ = engine().time().time;
        reported_ = false;
    }
    if (gm && gm->winnerShown && !reported_) {
        reported_ = true;
        std::string w = *gm->winnerShown;
        w = w == "Player 1" ? "Player1" : w == "Player 2" ? "Player2" : w;
        char line[160];
        std::snprintf(line, sizeof line, "match %d winner %s shots %d fouls %d seconds %.2f", matchNumber,
                      w.c_str(), MatchTally::shots, MatchTally::fouls, engine().time().time - matchStart_);
        Log::line(line);
    }
}

}  // namespace irorov
