// SPDX-License-Identifier: MIT
#pragma once
// Phone services the game asks of the device: the screen's sleep, links, the clipboard, the
// share chooser, the application's identity and quitting. The window and the headless backend
// each provide them; the headless one records every request so that tests can read them.
#include <memory>
#include <string>

namespace irorov {

class Engine;

// What a backend provides.
class DeviceServices {
  public:
    virtual ~DeviceServices() = default;
    // Seconds of inactivity before the screen sleeps; -1 never, -2 the system setting.
    virtual void setSleepTimeout(int seconds) = 0;
    // Hands the address to the system's URL opener (a browser, a mail program). False when
    // nothing took it.
    virtual bool openUrl(const std::string& url) = 0;
    virtual bool setClipboardText(const std::string& text) = 0;
    // The application is about to close at the game's request.
    virtual void quitting() {}
    // Passes the text on through the system's own share sheet; false when there is none and
    // the game shows its chooser.
    virtual bool share(const std::string& /*subject*/, const std::string& /*text*/) { return false; }
};

class Device {
  public:
    // Picked at start-up with the other backends; replaces the one before.
    static void install(std::unique_ptr<DeviceServices> services);
    static DeviceServices* services();

    static void setSleepTimeout(int seconds);
    static int sleepTimeout();
    static bool openUrl(const std::string& url);
    static bool copyToClipboard(const std::string& text);
    // The application's package identifier, a configured value of the build.
    static std::string packageId();
    // Shows the "Share Via" chooser over the game: copy the text, or open a mail draft with the
    // subject and the text. Returns at once; the chooser closes itself.
    static void share(Engine& engine, const std::string& subject, const std::string& text,
                      const std::string& chooserTitle);
    // Closes the application at the end of this frame.
    static void quit(Engine& engine);

    // %-encodes everything but unreserved characters, for a query value.
    static std::string encodeQueryValue(const std::string& s);
};

}  // namespace irorov
