// SPDX-License-Identifier: MIT
#pragma once
// An online match's session: the room link, our seat, and what arrived before the match scene
// took over. It lasts across scenes, from "Create room" or "Join" (or --online) to the end.
#include <deque>
#include <memory>
#include <string>

#include "platform/net/room_link.h"

namespace irorov {

class OnlineSession {
  public:
    enum class Stage { Connecting, Waiting, Ready, Failed };

    // The running session, or null.
    static OnlineSession* current();
    // Opens the link; false with `error` for settings that cannot work.
    static bool start(const RoomLinkSettings& settings, std::string& error);
    static void stop();
    // Where a role's seat key is kept while its match lasts, beside the log.
    static std::string seatFile(const std::string& role);

    // Pumps the link while the match has not begun: Ready once both seats are taken.
    Stage poll();
    // Why it failed or ended.
    const std::string& reason() const { return reason_; }
    bool isHost() const { return host_; }
    std::string code() const { return link_->code(); }
    RoomLink& link() { return *link_; }
    // The next message: first those that came while waiting, then the link's.
    bool next(RoomMessage& out);
    // The program is closing: the match keeps its seat for the come-back.
    bool closing = false;

  private:
    std::unique_ptr<RoomLink> link_;
    std::deque<RoomMessage> early_;
    Stage stage_ = Stage::Connecting;
    bool host_ = true;
    std::string reason_;
};

}  // namespace irorov
