// SPDX-License-Identifier: MIT
// "online_screen": Create room shows the room's code; Join takes a code from the keyboard or
// the on-screen letters.
#include "platform/net/room_link.h"
#include "platform/ui/ui.h"
#include "scenes/menu_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "screens/online_lobby.h"
#include "screens/screen_calls.h"

namespace irorov {

void buildOnlineScreen(Engine& e) {
    Object& root = menu::screen(e, "Online");
    OnlineLobby& lobby = root.add<OnlineLobby>();
    menu::titleBar(e, root, "Play Online", [] {
        if (screen_calls::sceneChanging()) return;
        screen_calls::buttonSound();
        screen_calls::fadeBack("home_screen");
    });
    menu::wideButton(e, root, "CreateRoom", {360, 230}, "Create room", "Texture/ui/icon_share",
                     [&lobby] { lobby.createRoom(); }, {500, 100});
    kit::text(e, root, "OrJoin", {360, 320}, {640, 40}, "or type your friend's code and join", 28,
              menu::kSoftInk);
    kit::image(e, root, "CodeBack", {360, 400}, {460, 90}, "", {0.2f, 0.18f, 0.16f, 1}).raycastTarget = false;
    lobby.codeText = &kit::text(e, root, "Code", {360, 400}, {440, 80}, "_ _ _ _ _ _", 54, menu::kCream);
    // The code's letters, six to a row; no I and no O, so that none reads as a digit.
    const std::string letters = RoomLink::kCodeLetters;
    for (size_t i = 0; i < letters.size(); ++i) {
        char c = letters[i];
        Vec2 at{110 + float(i % 6) * 100, 520 + float(i / 6) * 100};
        kit::button(e, root, std::string("Key ") + c, at, {88, 88}, std::string(1, c),
                    [&lobby, c] { lobby.typeLetter(c); });
    }
    kit::button(e, root, "KeyDelete", {210, 930}, {180, 88}, "Del", [&lobby] { lobby.eraseLetter(); });
    kit::button(e, root, "Join", {470, 930}, {280, 88}, "Join", [&lobby] { lobby.join(); });
    lobby.status = &kit::text(e, root, "Status", {360, 1060}, {680, 100}, "", 26, menu::kInk);
}

}  // namespace irorov
