// SPDX-License-Identifier: MIT
#pragma once
// The device without a desktop: nothing is opened or copied; every request is kept, in order,
// as a line ("open URL", "clipboard TEXT", "sleep N", "quit").
#include <string>
#include <vector>

#include "platform/device/device.h"

namespace irorov {

class HeadlessDevice : public DeviceServices {
  public:
    void setSleepTimeout(int seconds) override { asked_.push_back("sleep " + std::to_string(seconds)); }
    bool openUrl(const std::string& url) override {
        asked_.push_back("open " + url);
        return true;
    }
    bool setClipboardText(const std::string& text) override {
        asked_.push_back("clipboard " + text);
        return true;
    }
    void quitting() override { asked_.push_back("quit"); }
    const std::vector<std::string>& asked() const { return asked_; }
    // The headless device of the running program, or null when another is installed.
    static HeadlessDevice* current();

  private:
    std::vector<std::string> asked_;
};

}  // namespace irorov
