// SPDX-License-Identifier: MIT
// "setting_screen": sound on or off, share, rate, and the way to the customisation screen.
#include <functional>
#include <memory>
#include <string>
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

// One button of a row of choices.
struct Choice {
    std::string name, label;
    // Centre of the button in reference pixels; the row supplies the y.
    float x;
    std::function<void()> choose;
    // Asked again at each refresh instead of being stored, so the lit button follows the setting
    // itself.
    std::function<bool()> chosen;
};

// A labelled row of choices: the chosen one lit, the others dimmed.
void choiceRow(Engine& e, Object& root, const std::string& name, const std::string& label, float y, Vec2 size,
               std::vector<Choice> row) {
    kit::text(e, root, name + "Label", {360, y}, {640, 44}, label, 28, menu::kInk);
    // Shared because the handlers run long after this function has returned: each holds a copy of
    // show, and with it the same list. The list is filled after the capture, yet the first
    // button's handler still sees the buttons added later.
    auto picks = std::make_shared<std::vector<std::pair<std::function<bool()>, Image*>>>();
    auto show = [picks] {
        // Recolours the whole row, since a press both lights one button and dims another.
        for (auto& [chosen, image] : *picks)
            if (image) image->color = chosen() ? Color::white() : Color{0.55f, 0.55f, 0.55f, 1};
    };
    for (Choice& c : row) {
        Button& b = menu::wideButton(
            e, root, c.name, {c.x, y + 58}, c.label, "",
            [choose = c.choose, show] {
                if (AudioManager::instance) AudioManager::instance->PlayButtonClick();
                // Must come before show(), which reads the setting that this changes.
                choose();
                show();
            },
            size);
        picks->push_back({c.chosen, b.object().get<Image>()});
    }
    // Lights the current choice before anything has been pressed.
    show();
}

// The robot's level (player 2 in the robot mode).
void robotLevelRow(Engine& e, Object& root) {
    std::vector<Choice> row;
    // The centres are 170 apart and the buttons 160 wide, which leaves gaps of 10; the middle one
    // sits at 360, the screen's centre line.
    for (auto [level, x] :
         {std::pair{RobotLevel::Easy, 190.0f}, {RobotLevel::Classic, 360.0f}, {RobotLevel::Hard, 530.0f}}) {
        std::string label = RobotLevels::name(level);
        // Copies: clang 14 cannot capture a structured binding.
        row.push_back({"Robot" + label, label, x, [l = level] { RobotLevels::player2 = l; },
                       [l = level] { return RobotLevels::player2 == l; }});
    }
    choiceRow(e, root, "Robot", "Robot level", 842, {160, 72}, std::move(row));
}

// The pieces' look: the standard colours, or the colour-blind-safe queen and traced line.
void lookRow(Engine& e, Object& root) {
    std::vector<Choice> row;
    for (bool colourBlind : {false, true})
        row.push_back({colourBlind ? "LookColourBlind" : "LookStandard",
                       colourBlind ? "Colour-blind" : "Standard", colourBlind ? 485.0f : 235.0f,
                       [colourBlind] { TemporaryGameVars::isColourBlindLook = colourBlind; },
                       [colourBlind] { return TemporaryGameVars::isColourBlindLook == colourBlind; }});
    // Centres 235 and 485 lie 125 to either side of 360; with a width of 230 the gap between the
    // buttons is 20.
    choiceRow(e, root, "Look", "Colours", 970, {230, 72}, std::move(row));
}

}  // namespace

void buildSettingScreen(Engine& e) {
    Object& root = menu::screen(e, "Settings");
    // The handlers below capture this component by reference; it lives on the same root that the
    // buttons are built under.
    setting& s = root.add<setting>();
    s.SoundOn = Sprite::whole(Textures::load("Texture/ui/icon_sound_on"));
    s.SoundOff = Sprite::whole(Textures::load("Texture/ui/icon_sound_off"));
    s.body = storeLinkPrefix();
    menu::titleBar(e, root, "Settings", [&s] { s.btnBack(); });

    kit::image(e, root, "Logo", {360, 250}, {170, 170}, "Texture/ui/logo").raycastTarget = false;
    // The button is built with the sound-on icon whatever the setting is; passing imgSoundEffect's
    // address ties the button's picture to the component, which holds both sprites.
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
