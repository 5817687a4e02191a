// SPDX-License-Identifier: MIT
#pragma once
// The count game between two devices. Each shot goes out as one message (the striker's spot,
// the pull, the physics step it left on) and both devices play it; when it has come to rest the
// host sends its board, which the guest takes when its own differs. The shooter's aim goes out
// about 20 times a second, and the turn clock runs on the shooter's device.
#include <deque>
#include <functional>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/net/room_link.h"
#include "settings/game_settings.h"

namespace irorov {

class OnlineSession;
class StikerControllerFor23D;

class OnlineMatch : public Behaviour {
  public:
    static inline OnlineMatch* instance = nullptr;
    OnlineMatch();
    ~OnlineMatch() override;
    void start() override;
    void update() override;

    // The turn this device plays now (1 for the opening shot).
    int turn() const { return turn_; }
    bool over() const { return over_; }

  private:
    // Handles the oldest waiting message; false when it must wait for this device to catch up.
    bool handle(const RoomMessage& m);
    void takeBoard(const RoomMessage& m);
    void resolved();
    // The host's last board again, when the room is still at the turn it rested.
    void resendRest(int64_t roomTurn);
    void sendAim(StikerControllerFor23D& sc);
    bool myTurn() const;
    void say(const std::string& text, const std::string& shown = "");
    void goHome();

    OnlineSession* session_ = nullptr;
    bool host_ = true;
    Direction mine_ = Direction::Down;
    int turn_ = 1;
    int rested_ = 0;  // the last turn whose board the guest has from the host
    bool over_ = false;
    std::deque<RoomMessage> waiting_;
    double aimClock_ = 0;
    double noticeClock_ = 0;
    bool peerAway_ = false;
    std::string lastAim_;
    // What this device last sent of the match (a shot or a timeout; the host's board), kept to
    // be sent again to a room that lost it with its server.
    RoomMessage lastShot_, lastRest_;
    bool lastShotOnline_ = false;
    std::function<void()> chainedResolved_;
};

}  // namespace irorov
