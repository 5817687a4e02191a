// SPDX-License-Identifier: MIT
// The match's striker: the disc, its places on the baselines, the two display strikers of the
// hand-over, the placement sliders and the aim (ring, power circle and arrow, trajectory dots).
#include "match/match_rules.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"
#include "scenes/board_feel.h"
#include "scenes/match_builders.h"
#include "scenes/match_layout.h"
#include "scenes/scene_kit.h"
#include "striker/slider_change.h"
#include "striker/stiker_controller_for_23d.h"
#include "striker/striker_anim.h"

namespace irorov::match_scene {

namespace bf = board_feel;
namespace ml = match_layout;

namespace {

// Makes one of the two strikers shown during the hand-over. It is only a picture moved by script:
// the body is kinematic, so gravity and impacts do not move it. It starts inactive at x = 0, z =
// 0, so whoever shows it must place it and activate it. The sprite size is a diameter, hence twice
// the radius.
Object& displayStriker(Engine& e, const std::string& name) {
    Object& d = e.create(name);
    d.setPosition({0, ml::kDisplayStrikerY, 0});
    Renderer& r = d.add<Renderer>();
    r.size = {2 * bf::kStrikerRadius, 2 * bf::kStrikerRadius};
    r.sortingOrder = ml::kDisplayStrikerOrder;
    d.add<RigidBody>().setKinematic(true);
    d.add<strikerAnim>();
    d.setActive(false);
    return d;
}

// Builds one player's slider and hands its background back through `bg`, which buildStriker binds
// straight to a field of the controller. The limits are world x along the baseline, -3.18 to 3.18,
// and not pixels of the 520-wide track. The starting value is set before buildStriker attaches its
// listeners.
Slider& placementSlider(Engine& e, Object& hud, const std::string& name, Vec2 at, Image*& bg) {
    bg = &kit::image(e, hud, name + " background", at, ml::kSliderSize, "Texture/ui/slider_bg_enable");
    Slider& s = kit::slider(e, hud, name, at, ml::kSliderSize, ml::kHandleSize);
    s.minX = -ml::kBaselineHalfLength;
    s.maxX = ml::kBaselineHalfLength;
    s.setValue(0.5f);
    kit::rawImage(e, *s.handle, "Handle striker", at, {ml::kHandleSize, ml::kHandleSize}, nullptr);
    s.object().add<AudioSource>().playWhenLive = false;
    return s;
}

// Builds the aim's parts and stores them in the controller, which needs all four pointers: the
// ring's rotation script, the circle, the arrow and the parent of the dots. The centre of the
// screen is only a starting place.
void buildAim(Engine& e, Object& hud, StikerControllerFor23D& sc) {
    Image& ring = kit::image(e, hud, "AimRing", ml::kCentre, {ml::kAimRingSize, ml::kAimRingSize},
                             "Texture/ui/ring", Color::yellow());
    Animator& ringAnim = ring.object().add<Animator>();
    AnimClip on{"On", {AnimTrack{AnimProperty::LocalScale, {0, 0, 1}, {1, 1, 1}, 0.25f, 0, true, nullptr}}};
    ringAnim.bindTrigger("On", on);
    sc.rotateScript3D = &ring.object().add<RotateScript3D>();
    Image& circle = kit::image(e, hud, "Circle", ml::kCentre, {ml::kPowerCircleSize, ml::kPowerCircleSize},
                               "Texture/ui/ring", {1, 1, 1, 0.9f});
    // Zero scale hides the circle while it stays active, and hides the arrow too, as the arrow is
    // its child.
    circle.object().setLocalScale({0, 0, 0});
    sc.Circle = &circle.object();
    Image& arrow = kit::image(e, circle.object(), "Arrow", ml::kCentre, ml::kArrowSize, "Texture/ui/arrow",
                              {1, 0.95f, 0.8f, 1});
    // The pivot is the middle of a short end, so turning the arrow keeps that end in place.
    uiRect(arrow.object()).pivot = {0.5f, 0.0f};
    sc.Arrow = &arrow.object();
    Object& dots = e.create("Dots", &hud);
    // The dots share one name and start inactive; they are reached as children of `dotParent`.
    for (int i = 0; i < ml::kTrajectoryDots; ++i)
        kit::image(e, dots, "Dot", ml::kCentre, {ml::kDotSize, ml::kDotSize}, "Texture/ui/dot",
                   {1, 1, 1, 0.9f})
            .object()
            .setActive(false);
    sc.dotParent = &dots;
}

}  // namespace

StikerControllerFor23D& buildStriker(Engine& e, Object& hud) {
    Object& striker = disc(e, "Striker", kStrikerTag, onBoard(0, -ml::kBaselineZ), "Texture/s_1",
                           {bf::kStrikerRadius, bf::kStrikerMass, bf::kStrikerLinearDrag,
                            bf::kStrikerFriction, bf::kStrikerRestitution, ml::kStrikerOrder});
    striker.get<RigidBody>()->setDropsAtBackWall(bf::kStrikerDropsAtBackWall);
    // A trigger while it is placed, so that it notices the pieces it overlaps.
    striker.get<CylinderCollider>()->setTrigger(true);
    StikerControllerFor23D& sc = striker.add<StikerControllerFor23D>();
    sc.totalTime = ml::kTurnTime;
    // Markers at the middle of each baseline, z = -3.45 and z = 3.45. The striker itself starts at
    // the lower one.
    Object& posDown = e.create("sliderPosDown");
    posDown.setPosition(onBoard(0, -ml::kBaselineZ));
    Object& posUp = e.create("sliderPosUp");
    posUp.setPosition(onBoard(0, ml::kBaselineZ));
    sc.sliderPosDown = &posDown;
    sc.sliderPosUp = &posUp;
    sc.strikerEnable = &displayStriker(e, "strikerEnable");
    sc.strikerDisable = &displayStriker(e, "strikerDisable");

    sc.sliderEnable = Textures::load("Texture/ui/slider_bg_enable");
    sc.sliderDisable = Textures::load("Texture/ui/slider_bg_disable");
    sc.DownS = &placementSlider(e, hud, "DownS", ml::kDownSlider, sc.sliderDownBg);
    sc.UpS = &placementSlider(e, hud, "UpS", ml::kUpSlider, sc.sliderUpBg);
    // `change` is a reference to a component, so capturing it by reference stays valid after this
    // loop ends, for as long as the component lives.
    for (Slider* s : {sc.DownS, sc.UpS}) {
        sliderChange& change = s->object().add<sliderChange>();
        s->onBeginDrag.push_back([&change] { change.onBeginDrag(); });
        s->onEndDrag.push_back([&change] { change.onEndDrag(); });
        s->onSelectedUpdate.push_back([&change] { change.onSelectedUpdate(); });
    }
    // Each slider calls its own handler and the new value is dropped, so the handler itself must
    // know which slider it serves.
    sc.DownS->onValueChanged.push_back([&sc](float) { sc.downSliderChange(); });
    sc.UpS->onValueChanged.push_back([&sc](float) { sc.upSliderChange(); });

    buildAim(e, hud, sc);
    return sc;
}

}  // namespace irorov::match_scene
