// SPDX-License-Identifier: MIT
#pragma once
// The scene builders and what the command line passes to them.
#include <functional>

#include "platform/core/engine.h"
#include "scenes/board_file.h"

namespace irorov {

class UImanager;

struct MatchOptions {
    BoardFile board;
};

struct HomeOptions {
    // Called each time the home screen has opened (see home::whenOpened).
    std::function<void(UImanager&)> whenOpened;
};

// The scene list, in order: start-up (index 0), then the named screens.
void buildStartupScene(Engine& e);
void buildHomeScreen(Engine& e, const HomeOptions& options);
void buildSettingScreen(Engine& e);
void buildModificationScreen(Engine& e);
void buildInfoScreen(Engine& e);
// "Play Online": create a room, or join one by its code.
void buildOnlineScreen(Engine& e);
void buildPlayScreen(Engine& e, const MatchOptions& options);
// A look at the UI widgets, pieces and text, for checking the drawing.
void buildWidgetsDemoScene(Engine& e);
// The exit dialogue with its own canvas; it survives scene loads.
void buildExitDialogue(Engine& e);

}  // namespace irorov
