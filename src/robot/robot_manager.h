// SPDX-License-Identifier: MIT
#pragma once
// The computer player. It plays through the controls a person uses: it glides its side's
// placement slider, then drags from the striker and lets go. Where to stand and where to drag to
// comes from its shot search (shot_search.cpp), which runs over many frames while the slider
// wanders.
#include <vector>

#include "platform/core/behaviour.h"
#include "robot/shot_trace.h"
#include "settings/game_settings.h"

namespace irorov {

class AudioSource;
class Slider;

class RobotManager : public Behaviour {
  public:
    class StrikerPosition {
      public:
        Vec3 strikerPos{};
        // Parallel lists, one entry per recorded shot: the release point of the drag, the total
        // travel and its separate legs in travel order.
        std::vector<Vec3> forcePosList;
        std::vector<float> distanceList;
        std::vector<std::vector<float>> subDistanceList;
    };
    class SelectedStrikerPosition {
      public:
        Vec3 strikerPos{};
        Vec3 forcePos{};
        float distance = 0;     // total travel of the shot; shorter is better
        float sliderValue = 0;  // the placement-slider value that puts the striker at strikerPos
        std::vector<float> subDistanceList;
        // The way the robot means to shoot before its level's aim noise; zero when the pull has
        // none (Classic's), whose own direction is then the aim.
        Vec3 aim{};
    };

    static inline RobotManager* Instance = nullptr;
    bool PlayWithRobot = true;
    bool turnOfRobot = false;
    Direction robotDirection = Direction::Up;
    bool isSliderChange = false;
    float oldValueOfslider = 0;
    float newValueOfslider = 0;
    bool isStrikerStrech = false;
    Vec3 oldPosition{};
    Vec3 newPosition{};
    float SpeareRadius = 0;  // the striker's radius, world units
    float KukriRadius = 0;   // a piece's radius, world units
    uint32_t layerMaskKukri = 0;
    uint32_t layerMaskPocket = 0;
    uint32_t layerMaskboundri = 0;
    int numberOfanglePosition = 1000;
    int numberOfstrikerPosition = 10;
    std::vector<StrikerPosition> strikerPositionList;
    std::vector<StrikerPosition> strikerPositionListExtra;
    std::vector<SelectedStrikerPosition> selectedStrikerPositionList;
    std::vector<SelectedStrikerPosition> selectedStrikerPositionListExtra;
    // The search's own probe markers and sliders: hidden, never the visible ones.
    Object* sliderPosDown = nullptr;
    Object* sliderPosUp = nullptr;
    Slider* DownS = nullptr;
    Slider* UpS = nullptr;
    bool isTestSlider = false;
    int CurrentIndex = 0;
    // The records being filled for the striker position being searched: pocket and rim shots.
    StrikerPosition cmpStrikerPosition;
    StrikerPosition cmpStrikerPositionExtra;

    RobotManager();
    ~RobotManager() override;
    void onCreate() override;
    void start() override;
    void update() override;

    // Starts the robot's turn on `dir`: the slider wanders from 0.3 s on while the search runs.
    void setTurnOfRobot(bool isTurnOfRobot, Direction dir);
    // A placing glide to the current candidate (or a random spot when there is none left).
    void setPositionOfStriker();
    // A wander glide to a random slider value.
    void sliderChangeForTest();
    // Presses on the striker and starts the pull-back towards the release point.
    void setstrikerStrech();
    // The turn clock ran out: no glide, drag or shot goes on after it.
    void turnTimedOut();

    void OnBeginDragRobot();
    void OnUpdateSelectedRobot(float Val, float Vol);
    void OnEndDragRobot();

    // The shot search.
    Routine getAllPositionOfStriker();
    Routine getAllPointOfangle(Vec3 CenterPosition);
    void findDirection(Vec3 dir, Vec3 tmppos, Vec3 currentPos);

    // Easy's and Hard's own choice among the search's candidates (robot_levels.cpp); Classic's
    // lists stand as they are.
    Routine levelChoice();
    void easyChoice();

    // The candidate being tried, or null when there is none (no list, or every spot tried).
    const SelectedStrikerPosition* currentCandidate() const;
    // The visible placement slider of the robot's side.
    Slider* visibleSlider() const;
    // Whether the striker, where it stands in this frame, is clear of every piece on the board.
    bool spotIsFree() const;

  private:
    // The piece the shot in play aims into a pocket, until it drops (for the strength table).
    void watchAimedPiece();
    Object* aimedPiece = nullptr;
    AudioSource* audioSource = nullptr;
    float oldValue = -1;
    float currValue = -1;
    bool isBeingDragged = false;
    ShotTrace searchTrace_;  // reused by every trace of the search
};

// Ranking of the search. The shortest recorded shot of a position goes to `into` (the lowest
// direction index on ties); nothing when the position has none.
void selectShortest(const RobotManager::StrikerPosition& from, float sliderValue,
                    std::vector<RobotManager::SelectedStrikerPosition>& into);
// Ascending by distance, a bubble sort that swaps only on a strictly shorter distance, so equal
// distances keep their order.
void sortByDistance(std::vector<RobotManager::SelectedStrikerPosition>& list);

class ShotPlanner;
// Hard's candidates from the last search: the best shots of each striker position, at several pulls.
void addHardCandidates(const RobotManager& robot, ShotPlanner& planner);

}  // namespace irorov
