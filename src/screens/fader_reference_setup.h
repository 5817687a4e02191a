// SPDX-License-Identifier: MIT
#pragma once
// The behaviour inside the fader template: it keeps the template's canvas alive across scenes
// and makes sure only one fader image exists.
#include "platform/core/behaviour.h"

namespace irorov {

class RawImage;

class FaderReferenceSetup : public Behaviour {
  public:
    RawImage* faderRawImage = nullptr;
    Object* parentCanvas = nullptr;
    static inline FaderReferenceSetup* ourFaderReference = nullptr;
    static inline bool applicationIsQuiting = false;
    void onCreate() override;
    void onDestroy() override;
};

}  // namespace irorov
