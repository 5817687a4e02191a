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

    Image& panel = kit::image(e, root, "ExitDialogue", {360, 640}, {560, 420}, "Texture/ui/panel");
    Object& p = panel.object();
    p.setLocalScale({0, 0, 1});
    Animator& anim = p.add<Animator>();
    anim.unscaledTime = true;
    anim.bindBool(
        "isopen",
        AnimClip{"open", {AnimTrack{AnimProperty::LocalScale, {0, 0, 1}, {1, 1, 1}, 0.2f, 0, true}}},
        AnimClip{"close", {AnimTrack{AnimProperty::LocalScale, {1, 1, 1}, {0, 0, 1}, 0.15f, 0, true}}});
    closeDilogManager& d = p.add<closeDilogManager>();
    kit::text(e, p, "Title", {360, 540}, {500, 60}, "Leave the game?", 44, {0.98f, 0.93f, 0.82f, 1});
    kit::text(e, p, "Subtitle", {360, 600}, {500, 40}, "The match in progress will be lost", 24,
              {0.9f, 0.85f, 0.75f, 1});
    kit::button(e, p, "Leave", {235, 700}, {210, 80}, "Leave", [&d] { d.leaveBtnClick(); });
    kit::button(e, p, "Stay", {485, 700}, {210, 80}, "Stay", [&d] { d.stayBtnClick(); });
    kit::button(e, p, "Rate", {360, 790}, {180, 56}, "Rate us", [&d] { d.rateBtnClick(); });
}

}  // namespace irorov
