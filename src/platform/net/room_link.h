// SPDX-License-Identifier: MIT
#pragma once
// A seat in a room of the room server (Colyseus' matchmaking over HTTP, then its WebSocket
// protocol): the game sends its messages, receives the other player's and the room's, and asks
// whether it is connected. The connection lives on a thread of its own; a lost one is tried
// again for a minute, with the seat's key, on whichever server process has the room by then.
#include <memory>
#include <string>

#include "platform/net/msgpack.h"

namespace irorov {

struct RoomLinkSettings {
    std::string server = "";  // ws://host:port[/path] (or http://)
    bool host = true;         // create the room, or join it
    std::string code = "";    // the room to join; for a host, the code asked for (empty: any)
    // Where the seat's key is kept while the match lasts, so that a program started again takes
    // its seat back (empty: nowhere).
    std::string seatFile = "";
    double comeBackSeconds = 60;
};

// Received, in order: the game's "shot", "aim", "rest" and "timeout" from the other player; the
// room's "welcome" (the seat, the turn, the last resting board), "peer" (the other player came or
// went), "refused" (one of ours, with the reason) and "ended"; and the link's own "lost" (the
// connection dropped, coming back) and "failed" (the room could not be opened or joined).
struct RoomMessage {
    std::string type;
    NetValue body;
};

class RoomLink {
  public:
    // The version of the messages; the server refuses any other.
    static constexpr int kProtocol = 1;
    // Six letters without I and O, so that no letter reads as a digit.
    static constexpr const char* kCodeLetters = "ABCDEFGHJKLMNPQRSTUVWXYZ";
    static constexpr size_t kCodeLength = 6;
    static bool validCode(const std::string& code);

    // Starts connecting; null with `error` set for a server address or code that cannot work.
    static std::unique_ptr<RoomLink> open(const RoomLinkSettings& settings, std::string& error);
    ~RoomLink();

    // A game message ("shot", "aim", "rest", "timeout") with the room's code added. While the
    // link is down, aims are dropped and the rest wait for the seat to come back.
    void send(const std::string& type, NetValue body);
    bool receive(RoomMessage& out);
    bool connected() const;
    // The room's code and our seat ("host" or "guest") once welcomed; empty before.
    std::string code() const;
    std::string seat() const;
    // Leaves the room for good: the other player is told the match is over.
    void leave();

    struct Impl;

  private:
    explicit RoomLink(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace irorov
