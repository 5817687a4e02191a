// SPDX-License-Identifier: MIT
#pragma once
// The browser page around the game: its display metrics, its Back button, the store kept in
// the page's IndexedDB, and the frame loop that hands control back to the browser every frame.
#include <functional>
#include <memory>

#include "platform/device/device.h"

namespace irorov {

class Engine;

namespace web {

// The page's phone services: links in a new tab, the page's clipboard, its share sheet, and
// its closing screen.
std::unique_ptr<DeviceServices> makeDevice();

// Fills the display metrics from the page (device pixel ratio, its size in CSS pixels), and
// keeps a history entry so that the browser's Back button reaches the game as its back key.
void installPage(Engine& engine);

// Runs `frame` once per browser animation frame until it returns false, then `finished`.
// Returns at once: the browser owns the loop.
void runFrames(std::function<bool()> frame, std::function<void()> finished);

// Once per frame: writes the store's folder back to IndexedDB when it changed.
void saveStoreIfChanged();

}  // namespace web
}  // namespace irorov
