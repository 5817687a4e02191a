// SPDX-License-Identifier: MIT
#include "striker/striker_anim.h"

#include "audio/audio_manager.h"
#include "platform/core/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/ui.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov {

// callAfter finds its target by name, so the two strings registered here must match those used in
// startStrikerAnim.
strikerAnim::strikerAnim() {
    method("setIsAnim", [this] { setIsAnim(); });
    method("startAudio", [this] { startAudio(); });
}

// Shows the object at startPos at once, but update holds it there until setIsAnim runs 0.2 s
// later. In a hand-over only the next shooter's striker passes fadeIn, so the sound plays once.
void strikerAnim::startStrikerAnim(Vec3 startPos, Vec3 endPos, bool fadeIn, Direction dir) {
    object().setActive(true);
    targetPos = endPos;
    startPosition = startPos;
    object().setPosition(startPos);
    isFadeIn = fadeIn;
    if (isFadeIn) callAfter("startAudio", 0.1);
    callAfter("setIsAnim", 0.2);
    direction = dir;
}

void strikerAnim::setIsAnim() {
    isStartAnim = true;
}

void strikerAnim::startAudio() {
    if (AudioManager::instance) AudioManager::instance->playStartGame();
}

void strikerAnim::update() {
    if (!isStartAnim) return;
    // The step scales with frame time: a 0.02 s frame moves it at most 0.7 units.
    startPosition = Vec3::moveTowards(startPosition, targetPos, 35.0f * float(engine().time().deltaTime));
    object().setPosition(startPosition);
    Vec3 d = object().position() - targetPos;
    double dist = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    if (dist < 0.001) {
        if (auto* rb = object().get<RigidBody>()) rb->setVelocity({0, 0, 0});
        isStartAnim = false;
        object().setActive(false);
        StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
        if (!sc) return;
        // Both strikers of a hand-over carry the next shooter's direction, so isStrikerSet keeps a
        // later arrival from preparing a turn already set.
        if (direction == Direction::Up && !sc->isStrikerSet) sc->DirectionUp();
        if (direction == Direction::Down && !sc->isStrikerSet) sc->DirectionDown();
    }
}

void RotateScript3D::onCreate() {
    anim = object().get<Animator>();
    image_ = object().get<Image>();
    if (auto* sc = engine().findOfType<StikerControllerFor23D>()) striker = &sc->object();
}

void RotateScript3D::start() {
    CanHit = true;
}

void RotateScript3D::update() {
    if (isRotate) {
        // A quarter turn per second, following the striker as it is dragged along the baseline.
        object().rotateLocal({0, 0, 1}, 90.0f * float(engine().time().deltaTime));
        if (striker) object().setPosition(striker->position());
    }
    if (image_) {
        // Yellow means the striker may be grabbed; red means it overlaps a piece.
        Color want = CanHit ? Color::yellow() : Color::red();
        if (!(image_->color == want)) image_->color = want;
    }
}

void RotateScript3D::EnableRotate() {
    Object& o = anim ? anim->object() : object();
    o.setActive(true);
    if (anim) anim->setTrigger("On");
    isRotate = true;
}

void RotateScript3D::DisableRotate() {
    // Flattens the ring to nothing; EnableRotate does not restore this scale itself.
    object().setLocalScale({0, 0, 1});
    Object& o = anim ? anim->object() : object();
    o.setActive(false);
    isRotate = false;
}

void Rotate::start() {
    angle = object().eulerDegrees();
}

void Rotate::update() {
    // The angle accumulates from the starting pose, one full turn every 3.6 s, and overwrites any
    // rotation set elsewhere.
    angle.y += 100.0f * float(engine().time().deltaTime);
    object().setEulerDegrees(angle);
}

}  // namespace irorov
