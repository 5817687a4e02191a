// SPDX-License-Identifier: MIT
#include "platform/device/device.h"

#include <cstdio>

#include "platform/core/engine.h"

namespace irorov {
namespace {
// Passes the game's device requests to the one installed backend, which this pointer owns. With no
// backend, requests that report a result return false and the others skip the backend call.
// Installing another backend destroys the previous one, so a pointer from services() must not be
// kept across that.
std::unique_ptr<DeviceServices>& current() {
    static std::unique_ptr<DeviceServices> s;
    return s;
}
int gSleepTimeout = -2;
}  // namespace

void Device::install(std::unique_ptr<DeviceServices> services) {
    current() = std::move(services);
}

DeviceServices* Device::services() {
    return current().get();
}

void Device::setSleepTimeout(int seconds) {
    gSleepTimeout = seconds;
    if (DeviceServices* s = services()) s->setSleepTimeout(seconds);
}

int Device::sleepTimeout() {
    return gSleepTimeout;
}

bool Device::openUrl(const std::string& url) {
    DeviceServices* s = services();
    return s && s->openUrl(url);
}

bool Device::copyToClipboard(const std::string& text) {
    DeviceServices* s = services();
    return s && s->setClipboardText(text);
}

std::string Device::packageId() {
    return IROROV_APP_ID;
}

void Device::quit(Engine& engine) {
    // The backend hears of the closing before the engine is asked to quit.
    if (DeviceServices* s = services()) s->quitting();
    engine.requestQuit();
}

std::string Device::encodeQueryValue(const std::string& s) {
    std::string out;
    // Unsigned, so bytes from 0x80 up format as two hex digits: a space becomes %20, and a UTF-8 é
    // (C3 A9) becomes %C3%A9.
    for (unsigned char c : s) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            char b[4];
            std::snprintf(b, sizeof b, "%%%02X", c);
            out += b;
        }
    }
    return out;
}

}  // namespace irorov
