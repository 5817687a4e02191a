#pragma once
// The scene builders and what the command line passes to them.
#include "platform/core/engine.h"
#include "scenes/board_file.h"

namespace irorov {

struct MatchOptions {
    BoardFile board;
};

void buildPlaceholderScene(Engine& e);
void buildPlayScreen(Engine& e, const MatchOptions& options);
// A look at the UI widgets, pieces and text, for checking the drawing.
void buildWidgetsDemoScene(Engine& e);
// The exit dialogue with its own canvas; it survives scene loads.
void buildExitDialogue(Engine& e);

}  // namespace irorov
