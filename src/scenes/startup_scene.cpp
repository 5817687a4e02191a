// SPDX-License-Identifier: MIT
// The start-up scene: the game's name on the board's wood colour, until the fader moves on.
#include "ads/ads_handler.h"
#include "platform/ui/ui.h"
#include "scenes/menu_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "screens/fader_caller.h"

namespace irorov {

void buildStartupScene(Engine& e) {
    kit::camera(e);
    if (!AdsHandler::Instance) e.create("AdsHandler").add<AdsHandler>();
    Canvas& canvas = kit::canvas(e, "Title", 0);
    Object& root = canvas.object();
    kit::image(e, root, "Background", {360, 640}, {720, 1280}, "", menu::kWood);
    kit::image(e, root, "Emblem", {360, 500}, {360, 360}, "Texture/ui/logo");
    kit::text(e, root, "Name", {360, 760}, {700, 120}, "3V Irorov", 96, {0.25f, 0.10f, 0.05f, 1});
    kit::text(e, root, "Tagline", {360, 850}, {700, 50}, "carrom for two", 36, {0.35f, 0.18f, 0.08f, 1});
    root.add<FaderCaller>();
}

}  // namespace irorov
