// SPDX-License-Identifier: MIT
#pragma once
// Puts the platform's systems into an engine, in the order the frame needs them.
#include <string>

#include "platform/adsdk/ad_server.h"
#include "platform/core/engine.h"

namespace irorov {

struct PlatformOptions {
    bool headless = true;
    bool mute = false;
    bool fullscreen = false;
    int windowWidth = 540, windowHeight = 960;
    AdServerSettings ads;
};

// Returns false with a message when the window cannot be opened.
bool installPlatform(Engine& engine, const PlatformOptions& options, std::string& error);

}  // namespace irorov
