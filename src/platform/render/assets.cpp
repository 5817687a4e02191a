// SPDX-License-Identifier: MIT
#include "platform/render/assets.h"

#include <filesystem>

namespace irorov {
namespace {
std::string& rootRef() {
    // Built on the first call, so the root can be used even while other statics are being
    // initialised.
    static std::string r = "assets";
    return r;
}
}  // namespace

void Assets::setRoot(const std::string& root) {
    rootRef() = root;
}
const std::string& Assets::root() {
    return rootRef();
}
std::string Assets::path(const std::string& relative) {
    return rootRef() + "/" + relative;
}
bool Assets::exists(const std::string& relative) {
    // With an error code the check returns false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path(relative), ec);
}

}  // namespace irorov
