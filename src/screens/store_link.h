// SPDX-License-Identifier: MIT
#pragma once
// The game's page in the store, for sharing and rating: the configured web host, the page's
// path and query, then the application's package identifier.
#include <string>

#include "platform/device/device.h"

#ifndef IROROV_STORE_HOST
#define IROROV_STORE_HOST "https://play.google.com"
#endif

namespace irorov {

inline std::string storeLinkPrefix() {
    return std::string(IROROV_STORE_HOST) + "/store/apps/details?id=";
}
inline std::string storeLink() {
    return storeLinkPrefix() + Device::packageId();
}

}  // namespace irorov
