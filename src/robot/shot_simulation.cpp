// SPDX-License-Identifier: MIT
#include "robot/shot_simulation.h"

#include <algorithm>
#include <cmath>

#include "match/game_manager_3d.h"
#include "match/goal_controller_3d.h"
#include "match/match_rules.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "striker/shot_formula.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov {

namespace fz = physics::freeze;

// ---- the copy of the board ------------------------------------------------------------------

BoardCopy::~BoardCopy() = default;

std::unique_ptr<BoardCopy> BoardCopy::ofMatch() {
    PhysicsSystem* ps = PhysicsSystem::current();
    GameManager3D* gm = GameManager3D::instance;
    StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
    if (!ps || !gm || !sc || !sc->rb || !sc->col || !sc->rb->bodyId().valid()) return nullptr;
    // Objects moved by the game since the last step stand where the game put them.
    ps->syncTransforms();
    std::unique_ptr<BoardCopy> b(new BoardCopy);
    b->world_ = ps->world().clone();
    b->striker_ = sc->rb->bodyId();
    b->strikerCollider_ = sc->col->colliderId();
    b->factor_ = sc->factor;
    b->strikerRadius_ = ps->world().def(b->strikerCollider_).radius;
    for (Object* o : gm->AllCarrommen) {
        RigidBody* rb = o->get<RigidBody>();
        if (!rb || !rb->bodyId().valid()) continue;
        b->pieces_.push_back(o);
        b->pieceBodies_.push_back(rb->bodyId());
        if (Collider* c = o->get<Collider>(); c && c->colliderId().valid())
            b->pieceRadius_ = std::max(b->pieceRadius_, ps->world().def(c->colliderId()).radius);
    }
    // The pockets' openings brake, their holes take what falls in.
    for (Object* o : Engine::current().sceneOrder()) {
        Role role = o->tag == kPocketTag         ? Role::Opening
                    : o->get<GoalController3D>() ? Role::Hole
                                                 : Role::None;
        if (role == Role::None) continue;
        for (Collider* c : o->getAll<Collider>()) b->roles_.push_back({c, role});
    }
    return b;
}

BoardCopy::Role BoardCopy::roleOf(const void* colliderUser) const {
    for (const auto& [user, role] : roles_)
        if (user == colliderUser) return role;
    return Role::None;
}

Vec3 BoardCopy::pieceAt(size_t i) const {
    return world_->position(pieceBodies_[i]);
}

bool BoardCopy::onAPiece(Vec3 spot) const {
    float r = strikerRadius_ + pieceRadius_;
    for (physics::BodyId id : pieceBodies_) {
        Vec3 p = world_->position(id);
        float dx = p.x - spot.x, dz = p.z - spot.z;
        if (dx * dx + dz * dz < r * r) return true;
    }
    return false;
}

Vec3 BoardCopy::strikerAt() const {
    return world_->position(striker_);
}

// ---- one shot ---------------------------------------------------------------------------------

ShotSimulation::ShotSimulation(const BoardCopy& board, const ShotInput& shot, bool paths)
    : world_(board.world_->clone()), board_(board), paths_(paths) {
    physics::BoardWorld& w = *world_;
    for (size_t i = 0; i < board.pieces_.size(); ++i) {
        Vec3 p = w.position(board.pieceBodies_[i]);
        out_.pieces.push_back({board.pieces_[i], p, p, false});
    }
    if (paths_) out_.piecePaths.resize(out_.pieces.size());
    w.setPosition(board.striker_, shot.striker);
    w.setVelocity(board.striker_, {0, 0, 0});
    out_.strikerRest = w.position(board.striker_);
    Vec3 pull = shot::clampedPull(shot.pull);
    out_.shot = shot::shoots(pull);
    if (!out_.shot) {
        done_ = true;
        out_.settled = true;
        return;
    }
    // The release, in the striker controller's order: the men let go, the force, the striker solid
    // with its rotation frozen.
    for (physics::BodyId id : board.pieceBodies_) w.setConstraints(id, fz::kNone);
    w.addForce(board.striker_, shot::force(shot::scaledPull(pull), board.factor_), physics::ForceMode::Force);
    w.setTrigger(board.strikerCollider_, false);
    w.setConstraints(board.striker_, fz::kRotation);
    if (paths_) out_.strikerPath.push_back(shot.striker);
}

ShotSimulation::~ShotSimulation() = default;

ShotOutcome ShotSimulation::play(const BoardCopy& board, const ShotInput& shot, bool paths) {
    ShotSimulation s(board, shot, paths);
    while (!s.advance(1000)) {
    }
    return s.outcome();
}

int ShotSimulation::pieceOf(physics::BodyId body) const {
    for (size_t i = 0; i < board_.pieceBodies_.size(); ++i)
        if (board_.pieceBodies_[i] == body) return int(i);
    return -1;
}

bool ShotSimulation::advance(int work) {
    physics::BoardWorld& w = *world_;
    const double step = w.settings().step;
    // A step at rest runs no solver; it still counts as one.
    for (int spent = 0; spent < work && !done_;) {
        const std::uint64_t before = w.solverStepCount();
        beforeStep();
        w.stepOnce();
        const int cost = std::max(1, int(w.solverStepCount() - before));
        spent += cost;
        work_ += cost;
        ++steps_;
        afterStep();
        if (paths_ && steps_ % kPathEvery == 0) {
            out_.strikerPath.push_back(w.position(board_.striker_));
            for (size_t i = 0; i < out_.pieces.size(); ++i) {
                Vec3 p = w.position(board_.pieceBodies_[i]);
                auto& path = out_.piecePaths[i];
                if (path.empty() && (p - out_.pieces[i].start).sqrMagnitude() < 1e-8f) continue;
                if (path.empty()) path.push_back(out_.pieces[i].start);
                path.push_back(p);
            }
        }
        // At rest as the turn loop sees it: the striker and every piece slower than its threshold.
        bool rest = double(w.velocity(board_.striker_).sqrMagnitude()) < 0.015;
        for (size_t i = 0; rest && i < board_.pieceBodies_.size(); ++i)
            rest = double(w.velocity(board_.pieceBodies_[i]).sqrMagnitude()) < 0.015;
        out_.seconds = steps_ * step;
        if (rest || out_.seconds >= kTimeLimit) {
            out_.settled = rest;
            finish();
        }
    }
    return done_;
}

// The rules the match runs before each physics step.
void ShotSimulation::beforeStep() {
    physics::BoardWorld& w = *world_;
    // A man's rotation is locked while it moves fast.
    for (physics::BodyId id : board_.pieceBodies_) {
        std::uint8_t c = w.constraints(id);
        bool fast = w.velocity(id).sqrMagnitude() >= 0.09f;
        std::uint8_t want = fast ? std::uint8_t(c | fz::kRotation) : std::uint8_t(c & ~fz::kRotation);
        if (want != c) w.setConstraints(id, want);
    }
    // A slowing striker may rotate again.
    float s = w.velocity(board_.striker_).sqrMagnitude();
    if (double(s) >= 0.015 && double(s) < 0.07) w.setConstraints(board_.striker_, fz::kNone);
}

// The rules the match runs on the step's trigger events.
void ShotSimulation::afterStep() {
    physics::BoardWorld& w = *world_;
    using Role = BoardCopy::Role;
    auto enters = [&](physics::BodyId self, Role other) {
        bool opening = other == Role::Opening;
        if (self == board_.striker_) {
            // A fast striker is braked at a pocket's opening; one that drops into a hole is a foul.
            Vec3 v = w.velocity(self);
            if (opening && v.magnitude() > 20) w.setVelocity(self, v * 0.3f);
            return;
        }
        // A man loses half his speed in a pocket's opening.
        if (opening && pieceOf(self) >= 0) w.setVelocity(self, w.velocity(self) * 0.5f);
    };
    auto falls = [&](Role hole, physics::BodyId body) {
        if (hole != Role::Hole) return;
        if (body == board_.striker_) {
            out_.strikerFell = true;
            return;
        }
        int i = pieceOf(body);
        if (i < 0 || out_.pieces[size_t(i)].pocketed) return;
        out_.pieces[size_t(i)].pocketed = true;
        out_.pocketed.push_back(out_.pieces[size_t(i)].object);
    };
    for (const physics::Event& e : w.takeEvents()) {
        if (e.type != physics::EventType::TriggerEnter) continue;
        if (!w.alive(e.a) || !w.alive(e.b)) continue;
        Role oa = board_.roleOf(w.user(e.a));
        Role ob = board_.roleOf(w.user(e.b));
        // Each side hears of the other, as the match delivers them.
        enters(e.bodyA, ob);
        falls(oa, e.bodyB);
        enters(e.bodyB, oa);
        falls(ob, e.bodyA);
    }
}

void ShotSimulation::finish() {
    done_ = true;
    physics::BoardWorld& w = *world_;
    for (size_t i = 0; i < out_.pieces.size(); ++i) out_.pieces[i].rest = w.position(board_.pieceBodies_[i]);
    out_.strikerRest = w.position(board_.striker_);
    world_.reset();
}

}  // namespace irorov
