// SPDX-License-Identifier: MIT
#pragma once
// Makes sure the fader exists from the start-up scene on.
#include "screens/screen_fader_singleton.h"

namespace irorov {

class FaderCaller : public Behaviour {
  public:
    void start() override {
        if (ScreenFaderSingleton* f = ScreenFaderSingleton::Instance()) f->DebugSpawn();
    }
};

}  // namespace irorov
