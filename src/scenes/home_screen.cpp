// SPDX-License-Identifier: MIT
// "home_screen": the ways to play (the tournament asks for its opponent), the settings and the rules.
#include <memory>

#include "platform/ui/ui.h"
#include "scenes/menu_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "screens/screen_calls.h"
#include "screens/ui_manager.h"

namespace irorov {

void buildHomeScreen(Engine& e, const HomeOptions& options) {
    Object& root = menu::screen(e, "Home");
    UImanager& ui = root.add<UImanager>();
    home& h = root.add<home>();
    h.menu = &ui;
    h.whenOpened = options.whenOpened;

    kit::image(e, root, "Logo", {360, 130}, {170, 170}, "Texture/ui/logo").raycastTarget = false;
    kit::text(e, root, "Name", {360, 260}, {680, 90}, "3V Irorov", 72, menu::kInk);
    kit::text(e, root, "Choose", {360, 318}, {680, 40}, "Choose how to play", 28, menu::kSoftInk);

    // The five ways to play, 110 apart from the tournament at the top to Play Online at the foot.
    const Vec2 size{500, 96};
    menu::wideButton(
        e, root, "PlayWithRobot", {360, 510}, "Play vs Robot", "Texture/ui/icon_robot",
        [&ui] { ui.btnPlayWithRobot(); }, size);
    menu::wideButton(
        e, root, "PlayWithLocalPlayer", {360, 620}, "Two Players", "Texture/ui/icon_two_players",
        [&ui] { ui.btnPlayWithLocalPlayer(); }, size);
    menu::wideButton(
        e, root, "PlayWithScore", {360, 730}, "Score Game", "Texture/ui/icon_score",
        [&ui] { ui.btnPlayWithScore(); }, size);
    menu::wideButton(
        e, root, "PlayOnline", {360, 840}, "Play Online", "Texture/ui/icon_share",
        [&ui] { ui.btnPlayOnline(); }, size);
    menu::roundButton(e, root, "Setting", {250, 1000}, 110, "Texture/ui/icon_settings", "Settings",
                      [&ui] { ui.btnSetting(); });
    menu::roundButton(e, root, "Info", {470, 1000}, 110, "Texture/ui/icon_info", "How to play",
                      [&ui] { ui.btnInfo(); });
    // The tournament heads the modes but comes last in the focus order, after the buttons that
    // were there before it. It asks for its opponent on a panel of its own, drawn over the whole
    // menu and so made after it: the button learns of it once it exists.
    auto opened = std::make_shared<Object*>(nullptr);
    menu::wideButton(
        e, root, "Tournament", {360, 400}, "Tournament", "Texture/ui/queen_marker",
        [opened] {
            screen_calls::buttonSound();
            if (*opened) (*opened)->setActive(true);
        },
        size);
    // A shade over the whole screen takes the clicks meant for what lies under the panel.
    Object* choice =
        &kit::image(e, root, "TournamentChoice", {360, 640}, {720, 1280}, "", {0.1f, 0.05f, 0.02f, 0.8f})
             .object();
    kit::image(e, *choice, "TournamentPanelBack", {360, 690}, {580, 460}, "", {0.2f, 0.18f, 0.16f, 1});
    menu::panel(e, *choice, "TournamentPanel", {360, 690}, {620, 500});
    *opened = choice;
    kit::text(e, *choice, "TournamentTitle", {360, 500}, {560, 50}, "Tournament", 40, menu::kCream);
    kit::text(e, *choice, "TournamentRules", {360, 553}, {560, 36}, "Up to 8 boards, or first to 25 points",
              24, menu::kCream);
    menu::wideButton(e, *choice, "TournamentWithRobot", {360, 640}, "vs Robot", "Texture/ui/icon_robot",
                     [&ui] { ui.btnTournamentWithRobot(); }, {500, 100});
    menu::wideButton(e, *choice, "TournamentTwoPlayers", {360, 755}, "Two Players",
                     "Texture/ui/icon_two_players", [&ui] { ui.btnTournament(); }, {500, 100});
    kit::button(e, *choice, "TournamentClose", {360, 865}, {220, 64}, "Back",
                [choice] { choice->setActive(false); });
    choice->setActive(false);
}

}  // namespace irorov
