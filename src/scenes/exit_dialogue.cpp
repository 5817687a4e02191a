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

    // Tall enough to hold the dialogue's own banner, which the ad networks put at (80, 650),
    // 480 x 100 reference pixels, between the answers and the rating button.
    Image& panel = kit::image(e, root, "ExitDialogue", {360, 640}, {600, 580}, "Texture/ui/panel");
    Object& p = panel.object();
    p.setLocalScale({0, 0, 1});
    Animator& anim = p.add<Animator>();
    anim.unscaledTime = true;
    anim.bindBool(
        "isopen",
        AnimClip{"open", {AnimTrack{AnimProperty::LocalScale, {0, 0, 1}, {1, 1, 1}, 0.2f, 0, true}}},
        AnimClip{"close", {AnimTrack{AnimProperty::LocalScale, {1, 1, 1}, {0, 0, 1}, 0.15f, 0, true}}});
    closeDilogManager& d = p.add<closeDilogManager>();
    kit::text(e, p, "Title", {360, 415}, {500, 60}, "Leave the game?", 44, {0.98f, 0.93f, 0.82f, 1});
    d.subtitle = &kit::text(e, p, "Subtitle", {360, 470}, {500, 40}, "The match in progress will be lost", 24,
                            {0.9f, 0.85f, 0.75f, 1});
    kit::button(e, p, "Leave", {235, 565}, {210, 80}, "Leave", [&d] { d.leaveBtnClick(); });
    kit::button(e, p, "Stay", {485, 565}, {210, 80}, "Stay", [&d] { d.stayBtnClick(); });
    kit::image(e, p, "AdSlot", {320, 700}, {492, 112}, "", {0, 0, 0, 0.25f});
    kit::button(e, p, "Rate", {360, 840}, {180, 56}, "Rate us", [&d] { d.rateBtnClick(); });
    // The corner's close button answers like Stay.
    Image& close =
        kit::image(e, p, "Close", {614, 396}, {64, 64}, "Texture/ui/clock", {0.96f, 0.80f, 0.42f, 1});
    close.object().add<Button>().onClick.push_back([&d] { d.closeBtnClick(); });
    kit::text(e, close.object(), "Close label", {614, 393}, {64, 64}, "\u00d7", 48, {0.25f, 0.11f, 0.04f, 1});
}

}  // namespace irorov
