// SPDX-License-Identifier: MIT
#pragma once
// A headless engine for tests: the platform's systems without a window, fixed frames, the log
// captured, asserts turned into test failures, and a fresh store of its own (never the user's).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/adsdk/ad_server.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace irorov::testing {

class Headless {
  public:
    // The offline ad networks stay silent unless a test asks for them: an interstitial would
    // take the scripted pointer.
    explicit Headless(bool withPlatform = true, AdServerSettings ads = silentAds());
    static AdServerSettings silentAds() {
        AdServerSettings s;
        s.google = s.audience = AdAnswer::Off;
        return s;
    }
    ~Headless();
    Engine& engine() { return *engine_; }
    // Advances whole frames of `dt` game seconds.
    void frames(int n, double dt = 1.0 / 60.0);
    // Advances until at least `seconds` more game time has passed.
    void seconds(double s, double dt = 1.0 / 60.0);
    std::vector<std::string> log() const { return Log::captured(); }
    bool logged(const std::string& line) const;
    void clearLog() { Log::takeCaptured(); }

  private:
    std::unique_ptr<Store> store_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace irorov::testing
