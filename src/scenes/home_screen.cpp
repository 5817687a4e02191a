// "home_screen": the three ways to play, the settings and the rules.
#include "platform/ui/ui.h"
#include "scenes/menu_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "screens/ui_manager.h"

namespace irorov {

void buildHomeScreen(Engine& e, const HomeOptions& options) {
    Object& root = menu::screen(e, "Home");
    UImanager& ui = root.add<UImanager>();
    home& h = root.add<home>();
    h.menu = &ui;
    h.whenOpened = options.whenOpened;

    kit::image(e, root, "Logo", {360, 230}, {300, 300}, "Texture/ui/logo").raycastTarget = false;
    kit::text(e, root, "Name", {360, 430}, {680, 100}, "3V Irorov", 84, menu::kInk);
    kit::text(e, root, "Choose", {360, 500}, {680, 44}, "Choose how to play", 30, menu::kSoftInk);

    menu::wideButton(e, root, "PlayWithRobot", {360, 610}, "Play vs Robot", "Texture/ui/icon_robot",
                     [&ui] { ui.btnPlayWithRobot(); });
    menu::wideButton(e, root, "PlayWithLocalPlayer", {360, 740}, "Two Players", "Texture/ui/icon_two_players",
                     [&ui] { ui.btnPlayWithLocalPlayer(); });
    menu::wideButton(e, root, "PlayWithScore", {360, 870}, "Score Game", "Texture/ui/icon_score",
                     [&ui] { ui.btnPlayWithScore(); });
    menu::roundButton(e, root, "Setting", {250, 1030}, 116, "Texture/ui/icon_settings", "Settings",
                      [&ui] { ui.btnSetting(); });
    menu::roundButton(e, root, "Info", {470, 1030}, 116, "Texture/ui/icon_info", "How to play",
                      [&ui] { ui.btnInfo(); });
}

}  // namespace irorov
