// "setting_screen": sound on or off, share, rate, and the way to the customisation screen.
#include <memory>
#include <vector>

#include "audio/audio_manager.h"
#include "platform/ui/ui.h"
#include "robot/robot_level.h"
#include "scenes/menu_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "screens/setting.h"
#include "screens/store_link.h"

namespace irorov {

namespace {

// The robot's level (player 2 in the robot mode): the chosen one lit, the others dimmed.
void robotLevelRow(Engine& e, Object& root) {
    kit::text(e, root, "RobotLabel", {360, 945}, {640, 44}, "Robot level", 28, menu::kInk);
    auto picks = std::make_shared<std::vector<std::pair<RobotLevel, Image*>>>();
    auto show = [picks] {
        for (auto& [level, image] : *picks)
            if (image)
                image->color = level == RobotLevels::player2 ? Color::white() : Color{0.55f, 0.55f, 0.55f, 1};
    };
    const std::pair<RobotLevel, float> row[] = {
        {RobotLevel::Easy, 190}, {RobotLevel::Classic, 360}, {RobotLevel::Hard, 530}};
    for (auto [level, x] : row) {
        std::string label = RobotLevels::name(level);
        Button& b = menu::wideButton(e, root, "Robot" + label, {x, 1010}, label, "",
                                     // A copy: clang 14 cannot capture a structured binding.
                                     [chosen = level, show] {
                                         if (AudioManager::instance)
                                             AudioManager::instance->PlayButtonClick();
                                         RobotLevels::player2 = chosen;
                                         show();
                                     },
                                     {160, 72});
        picks->push_back({level, b.object().get<Image>()});
    }
    show();
}

}  // namespace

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
    robotLevelRow(e, root);
    kit::text(e, root, "Hint", {360, 1112}, {640, 80},
              "Customise: pick each player's striker and carrom men.", 24, menu::kSoftInk)
        .wrap = true;
}

}  // namespace irorov
