// SPDX-License-Identifier: MIT
// A turn played on the other device of an online match: its aim shown live, its shot played
// here through the same release as a local one, so that both devices run the same shot.
#include "platform/physics/rigid_body.h"
#include "platform/ui/ui.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov {

namespace {
// The striker on its baseline at x, the placement marker and the slider with it.
void placeAt(StikerControllerFor23D& sc, float x) {
    Object* mark = sc.strikeDirection == Direction::Down ? sc.sliderPosDown : sc.sliderPosUp;
    Slider* slider = sc.strikeDirection == Direction::Down ? sc.DownS : sc.UpS;
    if (mark) {
        Vec3 p = mark->position();
        mark->setPosition({x, p.y, p.z});
        sc.object().setPosition(mark->position());
    }
    if (slider) slider->setValueQuietly(slider->valueAtWorldX(x));
}
}  // namespace

void StikerControllerFor23D::showRemoteAim(float x, Vec3 pull, bool held) {
    if (!isStrikerSet) return;
    placeAt(*this, x);
    if (held && pull.sqrMagnitude() > 0) {
        if (Circle) Circle->setPosition(object().position());
        SetTrajectoryPoints(object().position(), pull);
    } else {
        if (Circle) Circle->setLocalScale({0, 0, 0});
        for (Object* d : dots) d->setActive(false);
    }
}

void StikerControllerFor23D::playRemoteShot(float x, Vec3 pull) {
    if (!isStrikerSet) return;
    placeAt(*this, x);
    if (rb) rb->setVelocity({0, 0, 0});
    // The pull as the shooter's device had it, bit for bit; clamped only when it is past full power.
    forcePos = pull.magnitude() > 2 ? calculatForce(pull) : pull;
    isTouched = true;
    MouseButtonUpProcess();
}

}  // namespace irorov
