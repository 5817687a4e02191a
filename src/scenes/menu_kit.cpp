// SPDX-License-Identifier: MIT
#include "scenes/menu_kit.h"

#include "ads/ads_handler.h"
#include "audio/audio_manager.h"
#include "platform/audio/audio.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/ui/ui.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "screens/close_dilog_manager.h"
#include "screens/scale_width_camera.h"
#include "screens/screen_fader_singleton.h"

namespace irorov {

// Can be called for every screen: each object is made only if its instance is missing, so later
// calls keep the existing ones. The fader's Instance() is called for its effect alone, and its
// result is dropped.
void ensurePersistentObjects(Engine& e) {
    if (!AudioManager::instance) {
        Object& am = e.create("AudioManager");
        am.add<AudioSource>().playWhenLive = false;
        am.add<AudioManager>().loadClips();
    }
    if (!AdsHandler::Instance) e.create("AdsHandler").add<AdsHandler>();
    if (!closeDilogManager::Instance) buildExitDialogue(e);
    ScreenFaderSingleton::Instance();
}

namespace menu {

// Starts a menu screen and returns the root on which the caller builds the rest. The root is 720 x
// 1280 centred on {360, 640}, so it covers the whole reference layout. None of the background
// pictures is a raycast target, so they take no presses.
Object& screen(Engine& e, const std::string& name) {
    kit::camera(e).add<ScaleWidthCamera>();
    ensurePersistentObjects(e);
    Canvas& canvas = kit::canvas(e, name, 0);
    Object& root = canvas.object();
    uiRect(root, {720, 1280}).setReferencePosition({360, 640});
    Image& bg = root.add<Image>();
    bg.color = kWood;
    bg.raycastTarget = false;
    // A faint board in the wood, and a darker band where the banner goes. The board is larger
    // than the layout's width: only the part inside it is drawn, never in a wide window's bars.
    const float boardSide = 980, shown = Screen::kReferenceWidth / boardSide;
    RawImage& board = kit::rawImage(e, root, "Board shadow", {360, 600}, {Screen::kReferenceWidth, boardSide},
                                    Textures::load("Texture/board"));
    // The middle part of the texture at full height. For a width of 720, `shown` is 720 / 980 =
    // 0.735 and the left edge is 0.133, so the square board is cropped at both sides and not
    // squeezed.
    board.uvRect = {(1 - shown) * 0.5f, 0, shown, 1};
    board.color = {1, 1, 1, 0.10f};
    board.raycastTarget = false;
    // Centred at 1225 and 110 high, it runs from 1170, which is kAdStripTop, to the bottom at
    // 1280.
    kit::image(e, root, "Banner strip", {360, 1225}, {720, 110}, "", {0.45f, 0.30f, 0.16f, 0.35f})
        .raycastTarget = false;
    return root;
}

void titleBar(Engine& e, Object& root, const std::string& title, std::function<void()> onBack) {
    kit::image(e, root, "Title bar", {360, 70}, {720, 140}, "", {0.45f, 0.25f, 0.10f, 0.92f}).raycastTarget =
        false;
    kit::text(e, root, "Title", {360, 70}, {520, 80}, title, 52, kCream);
    // An empty function tests false, so a screen without a way back gets no button.
    if (onBack) roundButton(e, root, "Back", {70, 70}, 92, "Texture/ui/back", "", std::move(onBack));
}

// The button's own label is left empty, because the text has to be centred in the space beside the
// icon. Positions of the children are in screen reference pixels, not offsets from the button.
Button& wideButton(Engine& e, Object& parent, const std::string& name, Vec2 at, const std::string& label,
                   const std::string& icon, std::function<void()> onClick, Vec2 size) {
    Button& b = kit::button(e, parent, name, at, size, "", std::move(onClick));
    Object& o = b.object();
    float iconSize = size.y * 0.62f;
    float iconX = at.x - size.x * 0.5f + size.y * 0.62f;
    if (!icon.empty()) {
        Image& ic = kit::image(e, o, name + " icon", {iconX, at.y - 3}, {iconSize, iconSize}, icon, kInk);
        ic.raycastTarget = false;
    }
    // With the default 500 x 112 at x = 360, the icon is centred at 179.4 and ends at 214.2. The
    // text then runs from there to 576.4, leaving a margin at the right. Without an icon it has
    // the full width.
    float textLeft = icon.empty() ? at.x - size.x * 0.5f : iconX + iconSize * 0.5f;
    float textRight = icon.empty() ? at.x + size.x * 0.5f : at.x + size.x * 0.5f - size.y * 0.3f;
    kit::text(e, o, name + " label", {(textLeft + textRight) * 0.5f, at.y - 3},
              {textRight - textLeft, size.y}, label, size.y * 0.36f, kInk);
    return b;
}

// The rim carries the Button, and the face and icon lie on it as children that are no raycast
// targets, so presses reach the rim. At diameter 92 the face is 82.8 wide, which leaves a rim of
// 4.6 all round.
Button& roundButton(Engine& e, Object& parent, const std::string& name, Vec2 at, float diameter,
                    const std::string& icon, const std::string& caption, std::function<void()> onClick,
                    Image** iconOut) {
    Image& rim =
        kit::image(e, parent, name, at, {diameter, diameter}, "Texture/ui/clock", {0.36f, 0.20f, 0.08f, 1});
    Button& b = rim.object().add<Button>();
    b.round = true;
    b.onClick.push_back(std::move(onClick));
    Image& disc = kit::image(e, rim.object(), name + " face", at, {diameter * 0.9f, diameter * 0.9f},
                             "Texture/ui/clock", {0.96f, 0.80f, 0.42f, 1});
    disc.raycastTarget = false;
    Image& ic =
        kit::image(e, rim.object(), name + " icon", at, {diameter * 0.62f, diameter * 0.62f}, icon, kInk);
    ic.raycastTarget = false;
    if (iconOut) *iconOut = &ic;
    // The caption's box is 40 high and centred 26 below the disc's edge, so it starts 6 under the
    // rim.
    if (!caption.empty())
        kit::text(e, rim.object(), name + " caption", {at.x, at.y + diameter * 0.5f + 26}, {220, 40}, caption,
                  28, kInk);
    return b;
}

// The panel is no raycast target, so it does not itself stop presses from reaching what lies
// behind it.
Image& panel(Engine& e, Object& parent, const std::string& name, Vec2 at, Vec2 size) {
    Image& p = kit::image(e, parent, name, at, size, "Texture/ui/panel", {1, 1, 1, 0.95f});
    p.raycastTarget = false;
    return p;
}

}  // namespace menu
}  // namespace irorov
