// SPDX-License-Identifier: MIT
#include "settings/game_settings.h"

namespace irorov {

// Set by the screens code: builds the fader canvas.
Template makeScreenFaderTemplate();

// Fills the static settings once per process and resets them or the per-shot state on request. The
// guard matters because a second pass would put the default textures back over the ones the
// players chose.
void TemporaryGameVars::initialise() {
    if (initialised_) return;
    initialised_ = true;
    screenFaderPrefab = makeScreenFaderTemplate();
    defaultStriker = Textures::load("Texture/s_1");
    defaultPlayer1Punk = Textures::load("Texture/p_2");
    defaultPlayer2Punk = Textures::load("Texture/p_1");
    Player1Striker = defaultStriker;
    Player2Striker = defaultStriker;
    Player1Punk = defaultPlayer1Punk;
    Player2Punk = defaultPlayer2Punk;
}

void TemporaryGameVars::resetForTests() {
    // Must be false before initialise() is called, which would otherwise return at once.
    initialised_ = false;
    isPlayWithRobot = isPlayWithScore = isPlayTournament = false;
    isSoundPlay = true;
    isColourBlindLook = false;
    appIsQuit = isPause = IsCloseDilogOpen = false;
    initialise();
}

void Global::clear() {
    isFaul = false;
    // Drops the pointers without destroying the objects.
    SameTimePocketedPicesList.clear();
    QueenKonathiThiNikli.reset();
    KukriKonathiNikli.reset();
}

}  // namespace irorov
