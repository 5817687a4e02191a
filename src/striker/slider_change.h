// SPDX-License-Identifier: MIT
#pragma once
// The sliding sound of a placement slider while it is dragged.
#include "platform/core/behaviour.h"

namespace irorov {

class AudioSource;
class Slider;

class sliderChange : public Behaviour {
  public:
    sliderChange();
    void start() override;
    // Bound to the slider's events.
    void onBeginDrag();
    void onEndDrag();
    void onSelectedUpdate();

  private:
    AudioSource* audioSource = nullptr;
    Slider* slider_ = nullptr;
    float oldValue = -1;
    float currValue = -1;
    bool isBeingDragged = false;
};

}  // namespace irorov
