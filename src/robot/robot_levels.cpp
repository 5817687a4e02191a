// SPDX-License-Identifier: MIT
// The robot's levels: Easy and Hard make their own choice among the candidates of the search.
#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/core/worker.h"
#include "robot/robot_level.h"
#include "robot/robot_manager.h"
#include "robot/shot_planner.h"

namespace irorov {

const char* RobotLevels::name(RobotLevel level) {
    switch (level) {
        case RobotLevel::Easy:
            return "Easy";
        case RobotLevel::Classic:
            return "Classic";
        case RobotLevel::Hard:
            return "Hard";
    }
    return "Classic";
}

bool RobotLevels::parse(const std::string& text, RobotLevel& p1, RobotLevel& p2, std::string& error) {
    auto one = [](const std::string& s, RobotLevel& out) {
        if (s == "easy") return out = RobotLevel::Easy, true;
        if (s == "classic") return out = RobotLevel::Classic, true;
        if (s == "hard") return out = RobotLevel::Hard, true;
        return false;
    };
    size_t comma = text.find(',');
    bool ok = comma == std::string::npos ? one(text, p1) && one(text, p2)
                                         : one(text.substr(0, comma), p1) && one(text.substr(comma + 1), p2);
    if (!ok)
        error =
            "--robot-level: expected easy, classic or hard, or player 1's and player 2's as hard,classic; "
            "got " +
            text;
    return ok;
}

namespace {

// The pull of a candidate: from its release point to the striker, in the board plane.
Vec3 pullOf(const RobotManager::SelectedStrikerPosition& s) {
    return {s.strikerPos.x - s.forcePos.x, 0, s.strikerPos.z - s.forcePos.z};
}

Vec3 turned(Vec3 v, float degrees) {
    float a = degrees * kDeg2Rad;
    float c = std::cos(a), s = std::sin(a);
    return {v.x * c - v.z * s, 0, v.x * s + v.z * c};
}

// The release point that gives `pull`, one unit above the striker as the search's are.
void setPull(RobotManager::SelectedStrikerPosition& s, Vec3 pull) {
    s.forcePos = {s.strikerPos.x - pull.x, s.strikerPos.y + 1, s.strikerPos.z - pull.z};
}

constexpr float kEasyAimNoise = 10;      // degrees either way
constexpr float kEasyLeastPower = 0.8f;  // of the 2 units of a full pull
constexpr float kEasyMostPower = 1.6f;
constexpr float kHardAimNoise = 0.3f;
// Hard's candidates: the two shortest pocket shots of each striker position whose directions
// differ by kHardDistinct, topped up with rim shots, each at full and at a lower pull: at most 40
// shots played ahead, a third of a second of work on one core.
constexpr int kHardWidePositions = 2;
constexpr float kHardDistinct = 3;  // degrees
constexpr float kHardPowers[] = {2.0f, 1.3f};
// Game time Hard takes over its shots played ahead. They play on a worker thread meanwhile, so a
// frame of the match carries none of that work; the choice is taken when this time is up, whatever
// the machine, so that a run replays the same.
constexpr double kHardThinkSeconds = 0.9;

// The shortest recorded shots of a position, each direction at least kHardDistinct from the ones
// already taken.
std::vector<Vec3> shortest(const RobotManager::StrikerPosition& p, int most) {
    std::vector<size_t> order(p.distanceList.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return p.distanceList[a] < p.distanceList[b]; });
    std::vector<Vec3> dirs;
    for (size_t i : order) {
        if (int(dirs.size()) >= most) break;
        Vec3 d{p.strikerPos.x - p.forcePosList[i].x, 0, p.strikerPos.z - p.forcePosList[i].z};
        d = d.normalized();
        bool distinct = true;
        for (Vec3 e : dirs)
            if (std::acos(clampf(d.x * e.x + d.z * e.z, -1, 1)) * kRad2Deg < kHardDistinct) distinct = false;
        if (distinct) dirs.push_back(d);
    }
    return dirs;
}

}  // namespace

void RobotManager::easyChoice() {
    for (auto* list : {&selectedStrikerPositionList, &selectedStrikerPositionListExtra})
        for (SelectedStrikerPosition& s : *list) {
            Vec3 pull = pullOf(s).normalized();
            s.aim = pull;
            pull = turned(pull, Random::range(-kEasyAimNoise, kEasyAimNoise));
            setPull(s, pull * Random::range(kEasyLeastPower, kEasyMostPower));
        }
}

void addHardCandidates(const RobotManager& r, ShotPlanner& planner) {
    const size_t n = std::min(r.strikerPositionList.size(), r.strikerPositionListExtra.size());
    // The positions with the shortest pocket shots get a second direction.
    std::vector<std::pair<float, size_t>> ranked;
    for (size_t i = 0; i < n; ++i) {
        const auto& d = r.strikerPositionList[i].distanceList;
        if (!d.empty()) ranked.push_back({*std::min_element(d.begin(), d.end()), i});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<int> width(n, 1);
    for (size_t k = 0; k < ranked.size() && k < size_t(kHardWidePositions); ++k) width[ranked[k].second] = 2;
    for (size_t i = 0; i < n; ++i) {
        const RobotManager::StrikerPosition& pocket = r.strikerPositionList[i];
        float slider = float(i + 1) / float(r.numberOfstrikerPosition);
        std::vector<Vec3> dirs = shortest(pocket, width[i]);
        int rim = width[i] - int(dirs.size());
        if (rim > 0)
            for (Vec3 d : shortest(r.strikerPositionListExtra[i], rim)) dirs.push_back(d);
        for (Vec3 d : dirs)
            for (float power : kHardPowers) planner.add(pocket.strikerPos, d, power, slider);
    }
}

Routine RobotManager::levelChoice() {
    RobotLevel level = RobotLevels::of(robotDirection);
    if (level == RobotLevel::Easy) easyChoice();
    if (level != RobotLevel::Hard) co_return;
    ShotPlanner planner(BoardCopy::ofMatch(), TurnState::ofMatch(robotDirection));
    addHardCandidates(*this, planner);
    {
        // Stopped and joined when the match leaves before the time is up; the planner outlives it.
        Worker worker([&planner] { return planner.work(kPlannerSlice); });
        co_await waitSeconds(kHardThinkSeconds);  // the slider wanders meanwhile
        worker.join();                            // long done on any desktop; a slow machine waits here
    }
    std::vector<PlannedShot> ranked = planner.best(planner.size());
    if (ranked.empty()) co_return;  // nothing to play ahead: Classic's choice stands
    std::vector<SelectedStrikerPosition> choice;
    for (const PlannedShot& p : ranked) {
        SelectedStrikerPosition s;
        s.strikerPos = p.input.striker;
        s.sliderValue = p.sliderValue;
        s.distance = -p.score;
        s.aim = p.input.pull;
        setPull(s, turned(p.input.pull, Random::range(-kHardAimNoise, kHardAimNoise)));
        choice.push_back(std::move(s));
    }
    // The placement tries them best first, as it tries the search's list.
    selectedStrikerPositionList = std::move(choice);
}

}  // namespace irorov
