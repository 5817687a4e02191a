// SPDX-License-Identifier: MIT
#include "screens/ui_manager.h"

#include "match/tournament.h"
#include "platform/store/store.h"
#include "screens/screen_calls.h"
#include "settings/game_settings.h"

namespace irorov {

using namespace screen_calls;

// Turns menu presses into a game mode and a scene change. The mode lives in three static flags of
// TemporaryGameVars, which outlast the scene, so the button sets them here and the next scene
// reads them. home::start() clears them whenever the home screen opens, and btnInfoClose relies on
// that to know where to go.
UImanager::UImanager() {
    method("btnPlayWithRobot", [this] { btnPlayWithRobot(); });
    method("btnPlayWithLocalPlayer", [this] { btnPlayWithLocalPlayer(); });
    method("btnPlayWithScore", [this] { btnPlayWithScore(); });
    method("btnTournament", [this] { btnTournament(); });
    method("btnTournamentWithRobot", [this] { btnTournamentWithRobot(); });
    method("btnSetting", [this] { btnSetting(); });
    method("btnInfo", [this] { btnInfo(); });
    method("btnPlayOnline", [this] { btnPlayOnline(); });
    method("btnInfoClose", [this] { btnInfoClose(); });
}

// The flags are set after the fade is asked for: the match is only built 0.5 s later.
void UImanager::btnPlayWithRobot() {
    // The test comes before the flags: a second press during the fade must not change the mode of
    // a match already on its way.
    if (sceneChanging()) return;
    interstitial();
    fadeForward("Play_screen");
    TemporaryGameVars::isPlayWithRobot = true;
    TemporaryGameVars::isPlayWithScore = false;
    TemporaryGameVars::isPlayTournament = false;
    buttonSound();
}

void UImanager::btnPlayWithLocalPlayer() {
    if (sceneChanging()) return;
    interstitial();
    fadeForward("Play_screen");
    TemporaryGameVars::isPlayWithRobot = false;
    TemporaryGameVars::isPlayWithScore = false;
    TemporaryGameVars::isPlayTournament = false;
    buttonSound();
}

void UImanager::btnTournament() {
    interstitial();
    fadeForward("Play_screen");
    TemporaryGameVars::isPlayWithRobot = false;
    TemporaryGameVars::isPlayWithScore = false;
    TemporaryGameVars::isPlayTournament = true;
    Tournament::startMatch();
    buttonSound();
}

void UImanager::btnTournamentWithRobot() {
    btnTournament();
    // Has to follow btnTournament(), which sets this flag to false.
    TemporaryGameVars::isPlayWithRobot = true;
}

// The very first score game opens the rules first.
void UImanager::btnPlayWithScore() {
    if (sceneChanging()) return;
    TemporaryGameVars::isPlayWithRobot = false;
    TemporaryGameVars::isPlayWithScore = true;
    TemporaryGameVars::isPlayTournament = false;
    buttonSound();
    interstitial();
    Store& store = Store::instance();
    std::string next = "Play_screen";
    // A missing key reads as 0, the same as never played. The mark is stored before the fade, so
    // the next press goes straight to Play_screen.
    if (store.get("HasPlayed", 0) == 0) {
        store.set("HasPlayed", 1);
        next = "info_screen";
    }
    fadeForward(next);
}

void UImanager::btnSetting() {
    if (sceneChanging()) return;
    interstitial();
    fadeForward("setting_screen");
    buttonSound();
}

void UImanager::btnInfo() {
    if (sceneChanging()) return;
    fadeForward("info_screen");
    buttonSound();
}

void UImanager::btnPlayOnline() {
    if (sceneChanging()) return;
    fadeForward("online_screen");
    buttonSound();
}

void UImanager::btnInfoClose() {
    if (sceneChanging()) return;
    // Opened by a first score game, the rules lead on to Play_screen. Opened with btnInfo from the
    // home menu, they lead back, since home::start() has cleared the flag.
    fadeForward(TemporaryGameVars::isPlayWithScore ? "Play_screen" : "home_screen");
    buttonSound();
}

void home::start() {
    TemporaryGameVars::isPlayWithRobot = false;
    TemporaryGameVars::isPlayWithScore = false;
    TemporaryGameVars::isPlayTournament = false;
    banner();
    // The clock loop may still be sounding from a match that was left in mid-turn.
    if (AudioManager::instance) AudioManager::instance->stopsfx_clock_LOOP();
    // Calling an empty std::function throws, so the hook is tested as well as the menu.
    if (whenOpened && menu) whenOpened(*menu);
}

}  // namespace irorov
