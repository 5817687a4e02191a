// SPDX-License-Identifier: MIT
#include "screens/online_lobby.h"

#include "online/online_session.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"
#include "screens/screen_calls.h"
#include "settings/game_settings.h"

namespace irorov {

// Opens or joins an online room and follows it until the match begins. createRoom and join both
// start an OnlineSession and set started_, which locks code entry and makes update poll the
// session. When the room is ready, matchStarting_ ends the polling and lets the session outlive
// the screen; a failure stops the session and unlocks the screen for another try.
void OnlineLobby::show(const std::string& line) {
    if (status) status->text = line;
}

void OnlineLobby::showCode() {
    if (!codeText) return;
    std::string shown;
    // Missing letters show as underscores: with a length of six, "ABC" gives "A B C _ _ _".
    for (size_t i = 0; i < RoomLink::kCodeLength; ++i) {
        if (i) shown += ' ';
        shown += i < typed.size() ? typed[i] : '_';
    }
    codeText->text = shown;
}

void OnlineLobby::createRoom() {
    if (started_) return;
    screen_calls::buttonSound();
    RoomLinkSettings s;
    s.server = server;
    s.host = true;
    s.seatFile = OnlineSession::seatFile("host");
    std::string error;
    // started_ is still false here, so the player can simply try again.
    if (!OnlineSession::start(s, error)) return show(error);
    started_ = true;
    // Drops any half-typed code; the room's own code comes from the session once it is waiting.
    typed.clear();
    showCode();
    show("Opening a room...");
}

void OnlineLobby::typeLetter(char c) {
    if (started_ || typed.size() >= RoomLink::kCodeLength) return;
    // Raised to upper case before the lookup, so 'b' is tested as 'B'. Characters outside
    // kCodeLetters are dropped without a message.
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (std::string_view(RoomLink::kCodeLetters).find(c) == std::string_view::npos) return;
    typed += c;
    showCode();
}

void OnlineLobby::eraseLetter() {
    if (started_ || typed.empty()) return;
    typed.pop_back();
    showCode();
}

void OnlineLobby::join() {
    if (started_) return;
    screen_calls::buttonSound();
    if (!RoomLink::validCode(typed)) return show("A room code is six letters");
    RoomLinkSettings s;
    s.server = server;
    s.host = false;
    s.code = typed;
    s.seatFile = OnlineSession::seatFile("guest");
    std::string error;
    if (!OnlineSession::start(s, error)) return show(error);
    started_ = true;
    show("Joining room " + typed + "...");
}

// A room opened from the command line: the lobby shows its code and waits with it.
void OnlineLobby::start() {
    if (!OnlineSession::current()) return;
    started_ = true;
    show("Connecting...");
}

void OnlineLobby::update() {
    if (!started_) {
        // Letters from the keyboard go into the code; Backspace is not a letter: the Del key is.
        if (Input* in = engine().system<Input>())
            for (char c = 'a'; c <= 'z'; ++c)
                if (in->keyPressed(c)) typeLetter(c);
        return;
    }
    OnlineSession* s = OnlineSession::current();
    // Once the match is starting the session is no longer polled, so the Ready step and its fade
    // run only once.
    if (!s || matchStarting_) return;
    switch (s->poll()) {
        case OnlineSession::Stage::Connecting:
            break;
        case OnlineSession::Stage::Waiting:
            if (!toldCode_) {
                // Host and guest both take the code from the session, once per room.
                typed = s->code();
                showCode();
                toldCode_ = true;
            }
            show(s->isHost() ? "Give your friend the code above" : "Waiting for the other player...");
            break;
        case OnlineSession::Stage::Ready:
            // Tells onDestroy to leave the session running when this screen goes.
            matchStarting_ = true;
            typed = s->code();
            showCode();
            show("The other player is here");
            // The flags are static, so a mode chosen earlier would otherwise carry over into the
            // online match.
            TemporaryGameVars::isPlayWithRobot = false;
            TemporaryGameVars::isPlayWithScore = false;
            TemporaryGameVars::isPlayTournament = false;
            screen_calls::fadeForward("Play_screen");
            break;
        case OnlineSession::Stage::Failed:
            // The reason is read before stop, which ends the session s points to.
            show(s->reason());
            OnlineSession::stop();
            // typed is kept, so a guest can correct the code or join again with it.
            started_ = false;
            toldCode_ = false;
            break;
    }
}

void OnlineLobby::onDestroy() {
    // Back to the menu without a match: the room goes with the screen.
    if (!matchStarting_ && OnlineSession::current()) {
        // The room is left through the link while the session still exists; stop has to come
        // second.
        OnlineSession::current()->link().leave();
        OnlineSession::stop();
    }
}

}  // namespace irorov
