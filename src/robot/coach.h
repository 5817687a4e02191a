// SPDX-License-Identifier: MIT
#pragma once
// The coach, for the person playing: the three best shots that the Hard robot finds from where
// the striker stands now, drawn as dotted traces with rings round the pieces they pocket. The H
// key and the small button beside the slider turn it on and off (off at launch). It only reads
// the board: the player takes a shot by placing and aiming as usual.
#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/worker.h"
#include "robot/shot_planner.h"

namespace irorov {

class Image;

class Coach : public Behaviour {
  public:
    static inline Coach* instance = nullptr;
    // Whether the coach is on; lasts for the process, like the other settings.
    static inline bool shown = false;
    static constexpr int kShots = 3;
    // Directions swept from the striker's spot, and how many a frame.
    static constexpr int kDirections = 360;
    static constexpr int kDirectionsPerFrame = 120;
    // Scene-set: the buttons that turn it on and off, lit while it is on.
    std::vector<Image*> buttons;

    ~Coach() override;
    void onCreate() override;
    void update() override;
    void onImmediateGui() override;

    static void toggle();
    // The shots shown now, best first (empty while the coach is off or still working).
    const std::vector<PlannedShot>& shots() const { return shots_; }
    // The coach has finished with the striker where it stands.
    bool ready() const { return phase_ == Phase::Ready; }

  private:
    enum class Phase { Idle, Sweep, Play, Ready };
    void restart(Vec3 from);
    void sweep();
    void stop();
    Phase phase_ = Phase::Idle;
    Vec3 from_{};
    int direction_ = 0;
    struct Candidate {
        Vec3 dir;
        float travel;
    };
    std::vector<Candidate> candidates_;
    std::unique_ptr<ShotPlanner> planner_;
    double due_ = 0;  // game time the played shots are taken
    // Plays the planner's shots; declared after it, so it is joined before the planner goes.
    Worker worker_;
    std::vector<PlannedShot> shots_;
};

}  // namespace irorov
