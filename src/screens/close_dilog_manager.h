#pragma once
// The exit dialogue: one persistent pop-up that pauses the match and asks whether to leave.
#include "platform/core/behaviour.h"

namespace irorov {

class Animator;
class Canvas;

class closeDilogManager : public Behaviour {
  public:
    static inline closeDilogManager* Instance = nullptr;
    Canvas* canvas = nullptr;
    Animator* animator = nullptr;
    float width = 0;
    closeDilogManager();
    ~closeDilogManager() override;
    void awake() override;
    void start() override;
    void openDailogue();
    void closeDailogue();
    void leaveBtnClick();
    void stayBtnClick();
    void closeBtnClick();
    void rateBtnClick();
};

}  // namespace irorov
