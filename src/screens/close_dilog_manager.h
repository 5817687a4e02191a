// SPDX-License-Identifier: MIT
#pragma once
// The exit dialogue: one persistent pop-up that pauses the match and asks whether to leave.
#include "platform/core/behaviour.h"

namespace irorov {

class Animator;
class Canvas;
class Text;

class closeDilogManager : public Behaviour {
  public:
    static inline closeDilogManager* Instance = nullptr;
    Canvas* canvas = nullptr;
    Animator* animator = nullptr;
    float width = 0;
    // The line under the question, worded for quitting or for leaving a match.
    Text* subtitle = nullptr;
    closeDilogManager();
    ~closeDilogManager() override;
    void onCreate() override;
    void start() override;
    void openDailogue();
    void closeDailogue();
    void leaveBtnClick();
    void stayBtnClick();
    void closeBtnClick();
    void rateBtnClick();
};

}  // namespace irorov
