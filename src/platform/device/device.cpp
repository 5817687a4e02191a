#include "platform/device/device.h"

#include <SDL.h>

namespace irorov {
namespace {
int gSleepTimeout = -2;
}

void Device::setSleepTimeout(int seconds) {
    gSleepTimeout = seconds;
    // Only a window has a screen saver to hold off; headless runs just keep the value.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (seconds == -1)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

int Device::sleepTimeout() {
    return gSleepTimeout;
}

}  // namespace irorov
