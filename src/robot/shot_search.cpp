// SPDX-License-Identifier: MIT
// The robot's shot search: from each of its striker positions along the baseline, shots in
// evenly spread directions are traced by geometry alone; the shortest pocket shot (or, failing
// any, rim shot) of each position is kept and the positions are ranked by it.
#include <cmath>
#include <utility>

#include "match/tournament.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "robot/robot_level.h"
#include "robot/robot_manager.h"
#include "robot/shot_trace.h"

namespace irorov {

void sortByDistance(std::vector<RobotManager::SelectedStrikerPosition>& list) {
    const int count = int(list.size());
    for (int j = 0; j <= count - 2; ++j)
        for (int k = 0; k <= count - j - 2; ++k)
            if (list[size_t(k) + 1].distance < list[size_t(k)].distance)
                std::swap(list[size_t(k)], list[size_t(k) + 1]);
}

void selectShortest(const RobotManager::StrikerPosition& from, float sliderValue,
                    std::vector<RobotManager::SelectedStrikerPosition>& into) {
    if (from.distanceList.empty()) return;
    size_t a = 0;
    for (size_t k = 1; k < from.distanceList.size(); ++k)
        if (from.distanceList[k] < from.distanceList[a]) a = k;
    RobotManager::SelectedStrikerPosition s;
    s.strikerPos = from.strikerPos;
    s.forcePos = from.forcePosList[a];
    s.distance = from.distanceList[a];
    s.sliderValue = sliderValue;
    s.subDistanceList = from.subDistanceList[a];
    into.push_back(std::move(s));
}

Routine RobotManager::getAllPositionOfStriker() {
    if (robotDirection == Direction::Down || robotDirection == Direction::Up) {
        strikerPositionList = {};
        selectedStrikerPositionList = {};
        strikerPositionListExtra = {};
        selectedStrikerPositionListExtra = {};
        bool down = robotDirection == Direction::Down;
        Slider* probe = down ? DownS : UpS;
        Object* marker = down ? sliderPosDown : sliderPosUp;
        // Positions from one end of the slider to the other; the value 0 itself is never tried.
        for (int i = 1; probe && probe->handle && marker && i <= numberOfstrikerPosition; ++i) {
            probe->setValue(float(i) / float(numberOfstrikerPosition));
            Vec3 m = marker->position();
            marker->setPosition({probe->handle->position().x, m.y, m.z});
            co_await getAllPointOfangle(marker->position());
        }
    }
    sortByDistance(selectedStrikerPositionList);
    sortByDistance(selectedStrikerPositionListExtra);
    if (RobotLevels::of(robotDirection) != RobotLevel::Classic) co_await levelChoice();
    // The search may end before the first wander glide was due: that glide must not start then.
    cancelCalls("sliderChangeForTest");
    setPositionOfStriker();
}

Routine RobotManager::getAllPointOfangle(Vec3 CenterPosition) {
    cmpStrikerPosition = StrikerPosition{};
    cmpStrikerPosition.strikerPos = CenterPosition;
    cmpStrikerPositionExtra = StrikerPosition{};
    cmpStrikerPositionExtra.strikerPos = CenterPosition;
    const int n = numberOfanglePosition;
    int counter = 1;
    for (int i = 0; i < n; ++i) {
        // Single precision, in this order, so that the directions are the same on every run.
        float theta = (float(i) * 3.1415927f) * 2.0f / float(n);
        float vx = std::cos(theta) * 2, vz = std::sin(theta) * 2;
        // The release point of the drag, 2 units from the striker and one above; the shot goes
        // from there through the striker.
        Vec3 tmppos = CenterPosition + Vec3{vx, 1, vz};
        Vec3 dir{-vx, -1, -vz};
        findDirection(dir, tmppos, CenterPosition);
        // A frame's pause after every 300 directions keeps the game drawing.
        if (i == 300 * counter) {
            ++counter;
            co_await waitSeconds(0.00001);
        }
    }
    Slider* probe = robotDirection == Direction::Down ? DownS : UpS;
    float value = probe ? probe->value() : 0;
    selectShortest(cmpStrikerPosition, value, selectedStrikerPositionList);
    strikerPositionList.push_back(std::move(cmpStrikerPosition));
    selectShortest(cmpStrikerPositionExtra, value, selectedStrikerPositionListExtra);
    strikerPositionListExtra.push_back(std::move(cmpStrikerPositionExtra));
}

void RobotManager::findDirection(Vec3 dir, Vec3 tmppos, Vec3 currentPos) {
    TraceSetup setup{SpeareRadius, KukriRadius, layerMaskKukri, layerMaskPocket, layerMaskboundri};
    ShotTrace& t = searchTrace_;
    traceShot(currentPos, dir, setup, t);
    auto record = [&](StrikerPosition& into) {
        into.subDistanceList.push_back(t.legs);
        into.distanceList.push_back(t.total + t.legs.back());
        into.forcePosList.push_back(tmppos);
    };
    if (t.end == ShotTrace::End::Pocket) {
        // Only the robot's own colour or the queen may go in; anything else drops the shot. In the
        // score game (robot against robot) every man is the shooter's.
        bool own = false;
        if (robotDirection == Direction::Down || robotDirection == Direction::Up)
            own = t.lastName == ownColourName(robotDirection) || t.lastName == "Queen" ||
                  TemporaryGameVars::isPlayWithScore;
        if (own) record(cmpStrikerPosition);
    } else if (t.end == ShotTrace::End::Rim) {
        record(cmpStrikerPositionExtra);
    }
}

}  // namespace irorov
