// SPDX-License-Identifier: MIT
#pragma once
// A shot played ahead. From the board as it stands, a copy of the board world plays one striker
// spot, direction and power to rest, with the rules that act on moving bodies (the men's rotation
// lock, the slowing striker's release, the pocket openings' brakes, the holes), and reports what
// fell and where everything stopped. The match's own world and objects are only read, and only
// while the copy is made: a shot then plays on its own, on any thread.
#include <memory>
#include <vector>

#include "platform/math/vec.h"
#include "platform/physics/board_world.h"
#include "striker/shot_formula.h"

namespace irorov {

class Object;

// A shot as the striker controller takes it: the striker's spot and the pull, from the release
// point of the drag to the press point (the way the striker flies). Its length, up to 2, is the
// power; a pull too short to shoot leaves everything where it is.
struct ShotInput {
    Vec3 striker{};
    Vec3 pull{};
};

struct ShotOutcome {
    struct Piece {
        Object* object = nullptr;  // the piece in the match
        Vec3 start{}, rest{};
        bool pocketed = false;
    };
    bool shot = false;              // the pull was long enough to shoot
    std::vector<Piece> pieces;      // the pieces on the board, in the match's order
    std::vector<Object*> pocketed;  // in the order they fell
    bool strikerFell = false;
    Vec3 strikerRest{};
    double seconds = 0;    // game time until everything was at rest
    bool settled = false;  // at rest within the time limit
    // With paths asked for: centres every kPathEvery steps, the striker's and each piece's (in
    // `pieces` order; empty for a piece that never moved).
    std::vector<Vec3> strikerPath;
    std::vector<std::vector<Vec3>> piecePaths;
};

// The board world of the running match, copied once; each shot plays on its own copy of this.
class BoardCopy {
  public:
    // The running match's board with its striker and the pieces on it; null outside a match.
    static std::unique_ptr<BoardCopy> ofMatch();
    ~BoardCopy();

    const std::vector<Object*>& pieces() const { return pieces_; }
    // Where the piece of pieces()[i] stands.
    Vec3 pieceAt(size_t i) const;
    Vec3 strikerAt() const;
    // Would the striker at `spot` stand on a piece?
    bool onAPiece(Vec3 spot) const;

  private:
    friend class ShotSimulation;
    BoardCopy() = default;
    // What a trigger collider is to the rules, found from the match's objects when copying.
    enum class Role { None, Opening, Hole };
    Role roleOf(const void* colliderUser) const;
    std::vector<std::pair<const void*, Role>> roles_;
    std::unique_ptr<physics::BoardWorld> world_;
    physics::BodyId striker_{};
    physics::ColliderId strikerCollider_{};
    std::vector<Object*> pieces_;
    std::vector<physics::BodyId> pieceBodies_;
    float strikerRadius_ = 0, pieceRadius_ = 0;
    float factor_ = shot::kForceFactor;  // the striker controller's
};

class ShotSimulation {
  public:
    static constexpr int kPathEvery = 4;
    static constexpr double kTimeLimit = 20;  // game seconds; a shot still moving then is cut off

    ShotSimulation(const BoardCopy& board, const ShotInput& shot, bool paths = false);
    ~ShotSimulation();
    // Plays physics steps until `work` solver runs are spent (a fast step is split into several,
    // so work, not steps, bounds the time taken); true once the shot is over.
    bool advance(int work);
    bool done() const { return done_; }
    int stepsRun() const { return steps_; }
    // Solver runs spent so far.
    int workDone() const { return work_; }
    const ShotOutcome& outcome() const { return out_; }

    // The whole shot at once.
    static ShotOutcome play(const BoardCopy& board, const ShotInput& shot, bool paths = false);

  private:
    void beforeStep();
    void afterStep();
    void finish();
    int pieceOf(physics::BodyId body) const;
    std::unique_ptr<physics::BoardWorld> world_;
    const BoardCopy& board_;
    bool paths_;
    bool done_ = false;
    int steps_ = 0;
    int work_ = 0;
    ShotOutcome out_;
};

}  // namespace irorov
