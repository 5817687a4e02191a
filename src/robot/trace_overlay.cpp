#include "robot/trace_overlay.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/painter.h"
#include "platform/render/render_system.h"
#include "robot/robot_manager.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov {

TraceOverlay::~TraceOverlay() {
    if (instance == this) instance = nullptr;
}

void TraceOverlay::onCreate() {
    instance = this;
}

void TraceOverlay::update() {
    // A shot's trace ends with its turn: the next turn starts with none.
    StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
    if (!sc || !sc->isStrikerSet) trace = {};
    Input* in = engine().system<Input>();
    if (!in || !in->keyPressed('t')) return;
    shown = !shown;
    trace = {};
    Log::line(shown ? "trace overlay on" : "trace overlay off");
}

void TraceOverlay::showShot(Vec3 from, Vec3 dir) {
    RobotManager* robot = RobotManager::Instance;
    if (!shown || !instance || !robot) return;
    TraceSetup s{robot->SpeareRadius, robot->KukriRadius, robot->layerMaskKukri, robot->layerMaskPocket,
                 robot->layerMaskboundri};
    instance->trace = traceShot(from, dir, s);
}

void TraceOverlay::onImmediateGui() {
    StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
    if (!shown || !sc || !sc->isStrikerSet) return;
    RenderSystem* render = engine().system<RenderSystem>();
    Painter* p = render ? render->painter() : nullptr;
    Camera* cam = Camera::main();
    if (!p || !cam) return;
    float width = std::max(2.0f, 3 * Screen::referenceScale());
    for (const ShotTrace::Segment& s : trace.segments) {
        Color c = Color::white();
        switch (s.leg) {
            case ShotTrace::Leg::Striker:
                c = {1, 0.15f, 0.15f, 1};
                break;
            case ShotTrace::Leg::Piece:
                c = {1, 1, 1, 1};
                break;
            case ShotTrace::Leg::Pocket:
                c = {0.2f, 1, 0.3f, 1};
                break;
            case ShotTrace::Leg::Rim:
                c = {0.2f, 0.95f, 1, 1};
                break;
        }
        p->line(cam->worldToWindow(s.from), cam->worldToWindow(s.to), width, c);
    }
}

}  // namespace irorov
