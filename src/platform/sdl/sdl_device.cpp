// SPDX-License-Identifier: MIT
// The desktop's phone services through SDL: the screen saver, SDL's own URL opener (the
// desktop's handler for the address; no shell is involved) and the clipboard.
#include <SDL.h>

#include <memory>

#include "platform/core/log.h"
#include "platform/device/device.h"

namespace irorov {
namespace {

class SdlDevice : public DeviceServices {
  public:
    void setSleepTimeout(int seconds) override {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
        if (seconds == -1)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    bool openUrl(const std::string& url) override {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        Log::line(std::string("cannot open ") + url + ": " + SDL_GetError());
        return false;
    }
    bool setClipboardText(const std::string& text) override {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
        return SDL_SetClipboardText(text.c_str()) == 0;
    }
};

}  // namespace

std::unique_ptr<DeviceServices> makeSdlDevice() {
    return std::make_unique<SdlDevice>();
}

}  // namespace irorov
