// SPDX-License-Identifier: MIT
#include "platform/headless/headless_device.h"

namespace irorov {

// The cast checks the real type, so other services, or none, give null.
HeadlessDevice* HeadlessDevice::current() {
    return dynamic_cast<HeadlessDevice*>(Device::services());
}

}  // namespace irorov
