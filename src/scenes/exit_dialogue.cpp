// SPDX-License-Identifier: MIT
// The exit dialogue: a dimmed screen with a panel that asks whether to leave.
#include "platform/ui/ui.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "screens/close_dilog_manager.h"

namespace irorov {

void buildExitDialogue(Engine& e) {
    Canvas& canvas = kit::canvas(e, "ExitDialogueCanvas", 500);
    Object& root = canvas.object();
    uiRect(root, {720, 1280}).setReferencePosition({360, 640});
    Image& dimmer = root.add<Image>();
    dimmer.color = {0, 0, 0, 0.55f};
    dimmer.setEnabled(false);

    // The networks put the dialogue's own banner at (80, 650), 480 x 100 reference pixels: the
    // panel is centred on it (x 320, a little left of the screen's middle) and tall enough to
    // hold it between the answers and the rating button. Nothing marks the slot while it is empty.
    const float cx = 320;
    Image& panel = kit::image(e, root, "ExitDialogue", {cx, 640}, {560, 580}, "Texture/ui/dialog");
    Object& p = panel.object();
    p.setLocalScale({0, 0, 1});
    Animator& anim = p.add<Animator>();
    anim.unscaledTime = true;
    anim.bindBool(
        "isopen",
        AnimClip{"open", {AnimTrack{AnimProperty::LocalScale, {0, 0, 1}, {1, 1, 1}, 0.2f, 0, true}}},
        AnimClip{"close", {AnimTrack{AnimProperty::LocalScale, {1, 1, 1}, {0, 0, 1}, 0.15f, 0, true}}});
    closeDilogManager& d = p.add<closeDilogManager>();
    kit::text(e, p, "Title", {cx, 415}, {440, 60}, "Leave the game?", 44, {0.98f, 0.93f, 0.82f, 1});
    d.subtitle = &kit::text(e, p, "Subtitle", {cx, 470}, {480, 40}, "The match in progress will be lost", 24,
                            {0.9f, 0.85f, 0.75f, 1});
    kit::button(e, p, "Leave", {cx - 125, 565}, {210, 80}, "Leave", [&d] { d.leaveBtnClick(); });
    // The first key lands on Stay: Tab and Enter never leave the game by accident.
    kit::button(e, p, "Stay", {cx + 125, 565}, {210, 80}, "Stay", [&d] { d.stayBtnClick(); }).focusFirst =
        true;
    kit::button(e, p, "Rate", {cx, 840}, {180, 56}, "Rate us", [&d] { d.rateBtnClick(); });
    // The corner's close button answers like Stay.
    Image& close =
        kit::image(e, p, "Close", {cx + 234, 396}, {64, 64}, "Texture/ui/clock", {0.96f, 0.80f, 0.42f, 1});
    Button& closeButton = close.object().add<Button>();
    closeButton.round = true;
    closeButton.onClick.push_back([&d] { d.closeBtnClick(); });
    kit::text(e, close.object(), "Close label", {cx + 234, 393}, {64, 64}, "\u00d7", 48,
              {0.25f, 0.11f, 0.04f, 1});
}

}  // namespace irorov
