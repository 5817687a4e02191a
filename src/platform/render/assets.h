// SPDX-License-Identifier: MIT
#pragma once
// Packaged resources: paths are relative to the asset folder ("Texture/s_1", "Audio/sfx_button.mp3").
#include <string>

namespace irorov {

class Assets {
  public:
    static void setRoot(const std::string& root);
    static const std::string& root();
    // Full file path of a packaged resource.
    static std::string path(const std::string& relative);
    static bool exists(const std::string& relative);
};

}  // namespace irorov
