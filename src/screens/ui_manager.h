// SPDX-License-Identifier: MIT
#pragma once
// The home menu's buttons and the information screen's close button (UImanager), and what the
// home screen does when it opens (home).
#include <functional>

#include "platform/core/behaviour.h"

namespace irorov {

class UImanager : public Behaviour {
  public:
    UImanager();
    void btnPlayWithRobot();
    void btnPlayWithLocalPlayer();
    void btnPlayWithScore();
    // The tournament form (a match of boards), for two players or against the robot.
    void btnTournament();
    void btnTournamentWithRobot();
    void btnSetting();
    void btnInfo();
    void btnPlayOnline();
    void btnInfoClose();
};

class home : public Behaviour {
  public:
    // Runs once the home screen has opened, with the screen's buttons: a hook for runs that
    // pick the next mode by themselves (robot against robot). Empty for a player.
    std::function<void(UImanager&)> whenOpened;
    UImanager* menu = nullptr;  // scene-set
    void start() override;
};

}  // namespace irorov
