// SPDX-License-Identifier: MIT
// The page has no sockets of its own, and the room server's protocol is not spoken through the
// browser's WebSocket yet: in the page a room cannot be opened, and the lobby says why.
#include <string_view>

#include "platform/net/room_link.h"

namespace irorov {

struct RoomLink::Impl {};

bool RoomLink::validCode(const std::string& code) {
    if (code.size() != kCodeLength) return false;
    for (char c : code)
        if (std::string_view(kCodeLetters).find(c) == std::string_view::npos) return false;
    return true;
}

RoomLink::RoomLink(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RoomLink::~RoomLink() = default;

std::unique_ptr<RoomLink> RoomLink::open(const RoomLinkSettings& /*settings*/, std::string& error) {
    error = "online play is not in the browser version yet";
    return nullptr;
}

void RoomLink::send(const std::string& /*type*/, NetValue /*body*/) {}
bool RoomLink::receive(RoomMessage& /*out*/) {
    return false;
}
bool RoomLink::connected() const {
    return false;
}
std::string RoomLink::code() const {
    return "";
}
std::string RoomLink::seat() const {
    return "";
}
void RoomLink::leave() {}

}  // namespace irorov
