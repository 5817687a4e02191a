// "setting_screen": sound on or off, share, rate, and the way to the customisation screen.
#include "platform/ui/ui.h"
#include "scenes/menu_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "screens/setting.h"
#include "screens/store_link.h"

namespace irorov {

void buildSettingScreen(Engine& e) {
    Object& root = menu::screen(e, "Settings");
    setting& s = root.add<setting>();
    s.SoundOn = Sprite::whole(Textures::load("Texture/ui/icon_sound_on"));
    s.SoundOff = Sprite::whole(Textures::load("Texture/ui/icon_sound_off"));
    s.body = storeLinkPrefix();
    menu::titleBar(e, root, "Settings", [&s] { s.btnBack(); });

    kit::image(e, root, "Logo", {360, 290}, {220, 220}, "Texture/ui/logo").raycastTarget = false;
    menu::roundButton(
        e, root, "SoundButton", {250, 520}, 150, "Texture/ui/icon_sound_on", "Sound",
        [&s] { s.soundOnOff(); }, &s.imgSoundEffect);
    menu::roundButton(e, root, "CustomiseButton", {470, 520}, 150, "Texture/ui/icon_customise", "Customise",
                      [&s] { s.ViewModificationScreen(); });
    menu::roundButton(e, root, "ShareButton", {250, 780}, 150, "Texture/ui/icon_share", "Share",
                      [&s] { s.ViewShare(); });
    menu::roundButton(e, root, "RateButton", {470, 780}, 150, "Texture/ui/icon_rate", "Rate us",
                      [&s] { s.ViewRatewUs(); });
    kit::text(e, root, "Hint", {360, 1010}, {640, 80},
              "Customise: pick each player's striker and carrom men.", 24, menu::kSoftInk)
        .wrap = true;
}

}  // namespace irorov
