// SPDX-License-Identifier: MIT
#include "support/headless.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/platform.h"
#include "platform/render/assets.h"

namespace irorov::testing {

// Sets up the process-wide state a test engine runs in, then steps that engine by fixed frames.
// Log capture, the assert handler, the asset root and the store are in place before the engine is
// created. The destructor drops the engine first, then detaches the store, log and handler.
Headless::Headless(bool withPlatform, AdServerSettings ads) {
    Log::setTarget(Log::Target::None);
    Log::startCapture();
    setAssertHandler([](const char* file, int line, const std::string& msg) {
        ADD_FAILURE_AT(file, line) << "assert: " << msg;
    });
    Assets::setRoot(IROROV_ASSET_DIR);
    std::string storeFile = ::testing::TempDir() + "irorov_store_" + std::to_string(::getpid()) + ".txt";
    // The name differs only by process, so an earlier fixture here may have left its values in it.
    std::remove(storeFile.c_str());
    store_ = std::make_unique<Store>(storeFile);
    Store::setInstance(store_.get());
    engine_ = std::make_unique<Engine>();
    if (withPlatform) {
        std::string err;
        PlatformOptions o;
        o.headless = true;
        o.mute = true;
        o.ads = ads;
        EXPECT_TRUE(installPlatform(*engine_, o, err)) << err;
    }
}

Headless::~Headless() {
    engine_.reset();
    Store::setInstance(nullptr);
    Log::stopCapture();
    setAssertHandler(nullptr);
    Log::setTarget(Log::Target::StandardError);
}

void Headless::frames(int n, double dt) {
    for (int i = 0; i < n; ++i) engine_->frame(dt);
}

void Headless::seconds(double s, double dt) {
    // The small slack absorbs rounding in the summed frame times, which could otherwise cost one
    // extra frame.
    double end = engine_->time().time + s - 1e-9;
    while (engine_->time().time < end) engine_->frame(dt);
}

bool Headless::logged(const std::string& line) const {
    const auto& l = Log::captured();
    return std::find(l.begin(), l.end(), line) != l.end();
}

}  // namespace irorov::testing
