#include "robot/robot_manager.h"

#include "platform/audio/audio.h"
#include "platform/core/log.h"

namespace irorov {

RobotManager::~RobotManager() {
    if (Instance == this) Instance = nullptr;
}

void RobotManager::awake() {
    Instance = this;
    robotDirection = Direction::Up;
}

void RobotManager::start() {
    audioSource = object().get<AudioSource>();
}

void RobotManager::setTurnOfRobot(bool, Direction dir) {
    robotDirection = dir;
    logOnce("robot-missing", "the robot cannot play yet: player 2 plays by hand");
}

}  // namespace irorov
