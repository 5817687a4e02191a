// SPDX-License-Identifier: MIT
#include "screens/setting.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/ui/ui.h"
#include "screens/screen_calls.h"
#include "settings/game_settings.h"

namespace irorov {

using namespace screen_calls;

// Runs the settings screen's buttons, registered here by name. start() completes body into the
// full store link, which both sharing and rating then use, so neither may run before it. The
// buttons that leave the screen first test sceneChanging(), so a second press during a fade does
// nothing.
setting::setting() {
    method("soundOnOff", [this] { soundOnOff(); });
    method("ViewModificationScreen", [this] { ViewModificationScreen(); });
    method("ViewShare", [this] { ViewShare(); });
    method("ViewRatewUs", [this] { ViewRatewUs(); });
    method("btnBack", [this] { btnBack(); });
}

setting::~setting() {
    // onCreate overwrites Instance without a test, so a newer screen may already hold it; that one
    // must stay registered.
    if (Instance == this) Instance = nullptr;
}

void setting::onCreate() {
    Instance = this;
}

void setting::start() {
    std::string id = Device::packageId();
    // Appends in place, so a second run would add the identifier twice.
    body += id;
    Log::line(id);
    banner();
    if (imgSoundEffect) imgSoundEffect->sprite = TemporaryGameVars::isSoundPlay ? SoundOn : SoundOff;
}

// The switch is read from its icon, not from the flag, so the two always end up agreeing.
void setting::soundOnOff() {
    interstitial();
    switchSound();
    // Without an icon there is no state to read, so the flag stays as it was.
    if (!imgSoundEffect) return;
    if (imgSoundEffect->sprite.texture == SoundOn.texture) {
        TemporaryGameVars::isSoundPlay = false;
        imgSoundEffect->sprite = SoundOff;
    } else {
        TemporaryGameVars::isSoundPlay = true;
        imgSoundEffect->sprite = SoundOn;
    }
}

void setting::ViewModificationScreen() {
    if (sceneChanging()) return;
    interstitial();
    buttonSound();
    fadeForward("modification_screen");
}

void setting::ViewShare() {
    buttonSound();
    startRoutine(ShareAndroidText());
}

void setting::ViewRatewUs() {
    buttonSound();
    Device::openUrl(body);
}

void setting::btnBack() {
    if (sceneChanging()) return;
    buttonSound();
    fadeBack("home_screen");
}

Routine setting::ShareAndroidText() {
    // The sharing starts once the frame in which the button was pressed has ended.
    co_await endOfFrame();
    Device::share(engine(), subject, body, "Share Via");
}

}  // namespace irorov
