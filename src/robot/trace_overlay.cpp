// SPDX-License-Identifier: MIT
#include "robot/trace_overlay.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/painter.h"
#include "platform/render/render_system.h"
#include "robot/robot_manager.h"
#include "settings/game_settings.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov {

// Holds one traced shot and draws it as coloured lines while the overlay is on and the striker is
// set. The static showShot reaches the live object through instance, set on creation and cleared
// on destruction unless another overlay has taken it over. update drops a trace whose turn has
// ended and handles the key; drawing only reads what these two left.
TraceOverlay::~TraceOverlay() {
    if (instance == this) instance = nullptr;
}

void TraceOverlay::onCreate() {
    instance = this;
}

void TraceOverlay::update() {
    // A shot's trace ends with its turn: the next turn starts with none.
    StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
    // Done before the key is looked at, so an old trace goes even when there is no input system or
    // no key press.
    if (!sc || !sc->isStrikerSet) trace = {};
    Input* in = engine().system<Input>();
    if (!in || !in->keyPressed('t')) return;
    shown = !shown;
    // Emptied on both switches: after turning on, nothing is drawn until the next showShot.
    trace = {};
    Log::line(shown ? "trace overlay on" : "trace overlay off");
}

void TraceOverlay::showShot(Vec3 from, Vec3 dir) {
    RobotManager* robot = RobotManager::Instance;
    // Tested before tracing, so no casts are spent while the overlay is off.
    if (!shown || !instance || !robot) return;
    TraceSetup s{robot->SpeareRadius, robot->KukriRadius, robot->layerMaskKukri, robot->layerMaskPocket,
                 robot->layerMaskboundri};
    instance->trace = traceShot(from, dir, s);
}

Color traceColour(ShotTrace::Leg leg, bool colourBlind) {
    // The colour-blind look takes colours that stay apart for red-, green- and blue-blind eyes
    // (vermilion, near black, blue, reddish purple), all dark enough for the light board.
    switch (leg) {
        case ShotTrace::Leg::Striker:
            return colourBlind ? Color{0.84f, 0.37f, 0, 1} : Color{1, 0.15f, 0.15f, 1};
        case ShotTrace::Leg::Piece:
            return colourBlind ? Color{0.1f, 0.1f, 0.1f, 1} : Color{1, 1, 1, 1};
        case ShotTrace::Leg::Pocket:
            return colourBlind ? Color{0, 0.45f, 0.7f, 1} : Color{0.2f, 1, 0.3f, 1};
        case ShotTrace::Leg::Rim:
            return colourBlind ? Color{0.8f, 0.47f, 0.65f, 1} : Color{0.2f, 0.95f, 1, 1};
    }
    // Reached only by a value outside the four legs; without a default case the switch needs this
    // return.
    return Color::white();
}

void TraceOverlay::onImmediateGui() {
    StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
    if (!shown || !sc || !sc->isStrikerSet) return;
    RenderSystem* render = engine().system<RenderSystem>();
    Painter* p = render ? render->painter() : nullptr;
    Camera* cam = Camera::main();
    if (!p || !cam) return;
    // The width follows the screen scale but stays at 2 or more: scale 2 gives 6, scale 0.5 would
    // give 1.5 and is raised to 2.
    float width = std::max(2.0f, 3 * Screen::referenceScale());
    // Segments are kept in world positions and projected at each draw, so the lines stay on the
    // board if the camera changes.
    for (const ShotTrace::Segment& s : trace.segments)
        p->line(cam->worldToWindow(s.from), cam->worldToWindow(s.to), width,
                traceColour(s.leg, TemporaryGameVars::isColourBlindLook));
}

}  // namespace irorov
