// "setting_screen": sound on or off, share, rate, and the way to the customisation screen.
#include <memory>
#include <tuple>
#include <vector>

#include "audio/audio_manager.h"
#include "platform/ui/ui.h"
#include "robot/robot_level.h"
#include "scenes/menu_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "screens/setting.h"
#include "screens/store_link.h"
#include "settings/game_settings.h"

namespace irorov {

namespace {

// The robot's level (player 2 in the robot mode): the chosen one lit, the others dimmed.
void robotLevelRow(Engine& e, Object& root) {
    kit::text(e, root, "RobotLabel", {360, 842}, {640, 44}, "Robot level", 28, menu::kInk);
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
        Button& b = menu::wideButton(e, root, "Robot" + label, {x, 900}, label, "",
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

// The pieces' look: the standard colours, or the colour-blind-safe queen and traced line.
void lookRow(Engine& e, Object& root) {
    kit::text(e, root, "LookLabel", {360, 970}, {640, 44}, "Colours", 28, menu::kInk);
    auto picks = std::make_shared<std::vector<std::pair<bool, Image*>>>();
    auto show = [picks] {
        for (auto& [colourBlind, image] : *picks)
            if (image)
                image->color = colourBlind == TemporaryGameVars::isColourBlindLook
                                   ? Color::white()
                                   : Color{0.55f, 0.55f, 0.55f, 1};
    };
    const std::tuple<bool, const char*, const char*, float> row[] = {
        {false, "LookStandard", "Standard", 235}, {true, "LookColourBlind", "Colour-blind", 485}};
    for (auto [colourBlind, name, label, x] : row) {
        Button& b = menu::wideButton(e, root, name, {x, 1028}, label, "",
                                     [chosen = colourBlind, show] {
                                         if (AudioManager::instance)
                                             AudioManager::instance->PlayButtonClick();
                                         TemporaryGameVars::isColourBlindLook = chosen;
                                         show();
                                     },
                                     {230, 72});
        picks->push_back({colourBlind, b.object().get<Image>()});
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

    kit::image(e, root, "Logo", {360, 250}, {170, 170}, "Texture/ui/logo").raycastTarget = false;
    menu::roundButton(
        e, root, "SoundButton", {250, 450}, 150, "Texture/ui/icon_sound_on", "Sound",
        [&s] { s.soundOnOff(); }, &s.imgSoundEffect);
    menu::roundButton(e, root, "CustomiseButton", {470, 450}, 150, "Texture/ui/icon_customise", "Customise",
                      [&s] { s.ViewModificationScreen(); });
    menu::roundButton(e, root, "ShareButton", {250, 660}, 150, "Texture/ui/icon_share", "Share",
                      [&s] { s.ViewShare(); });
    menu::roundButton(e, root, "RateButton", {470, 660}, 150, "Texture/ui/icon_rate", "Rate us",
                      [&s] { s.ViewRatewUs(); });
    robotLevelRow(e, root);
    lookRow(e, root);
    kit::text(e, root, "Hint", {360, 1118}, {640, 70},
              "Customise: pick each player's striker and carrom men.", 24, menu::kSoftInk)
        .wrap = true;
}

}  // namespace irorov
