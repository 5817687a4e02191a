#pragma once
// The computer player of player 2: its data, and the entry point the striker controller calls
// at the start of a robot turn.
#include <vector>

#include "match/game_settings.h"
#include "platform/core/behaviour.h"

namespace irorov {

class AudioSource;
class Slider;

class RobotManager : public Behaviour {
  public:
    class StrikerPosition {
      public:
        Vec3 strikerPos{};
        std::vector<Vec3> forcePosList;
        std::vector<float> distanceList;
        std::vector<std::vector<float>> subDistanceList;
    };
    class SelectedStrikerPosition {
      public:
        Vec3 strikerPos{};
        Vec3 forcePos{};
        float distance = 0;
        float sliderValue = 0;
        std::vector<float> subDistanceList;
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
    float SpeareRadius = 0;
    float KukriRadius = 0;
    uint32_t layerMaskKukri = 0;
    uint32_t layerMaskPocket = 0;
    uint32_t layerMaskboundri = 0;
    int numberOfanglePosition = 1000;
    int numberOfstrikerPosition = 10;
    std::vector<StrikerPosition> strikerPositionList;
    std::vector<StrikerPosition> strikerPositionListExtra;
    std::vector<SelectedStrikerPosition> selectedStrikerPositionList;
    std::vector<SelectedStrikerPosition> selectedStrikerPositionListExtra;
    Object* sliderPosDown = nullptr;
    Object* sliderPosUp = nullptr;
    Slider* DownS = nullptr;
    Slider* UpS = nullptr;
    bool isTestSlider = false;
    int CurrentIndex = 0;

    ~RobotManager() override;
    void awake() override;
    void start() override;
    // Starts the robot's turn on `dir`. The robot's play itself is not built yet: the turn is
    // left to the person holding the device.
    void setTurnOfRobot(bool isTurnOfRobot, Direction dir);

  private:
    AudioSource* audioSource = nullptr;
    float oldValue = -1;
    float currValue = -1;
    bool isBeingDragged = false;
    StrikerPosition* cmpStrikerPosition = nullptr;
    StrikerPosition* cmpStrikerPositionExtra = nullptr;
};

}  // namespace irorov
