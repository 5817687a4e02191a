// SPDX-License-Identifier: MIT
#pragma once
// What a room link says and understands, whatever carries it: Colyseus' matchmaking request and
// its reply, the room's WebSocket messages, our game messages in MessagePack, the seat's record.
// The desktop's link (Boost.Beast) and the page's (the browser's fetch and WebSocket) share it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/msgpack.h"
#include "platform/net/room_link.h"

namespace irorov::room_protocol {

// Colyseus' protocol codes.
constexpr uint8_t kJoinRoom = 10, kError = 11, kLeaveRoom = 12, kRoomData = 13, kRoomDataBytes = 17;
constexpr int kShot = 1, kAim = 2, kRest = 3, kTimeout = 4;
constexpr size_t kMaxMessage = 16 * 1024;
constexpr size_t kMaxReply = 8192;  // a matchmaking reply
constexpr double kConnectSeconds = 5;
constexpr double kRetrySeconds = 0.5;  // between two rounds of coming back

struct Address {
    std::string host, port, path;  // path: "" or "/prefix"
    bool secure = false;           // wss:// (or https://)
};

// The game's message types and their numbers on the wire; 0 and null for anything else.
int gameType(const std::string& type);
const char* gameName(int64_t type);

// Letters, digits, '_' and '-', plus `extra`; not empty and at most maxLen long.
bool allowed(const std::string& s, const char* extra, size_t maxLen);
// host:port[/path] after the scheme (port 80 when none); false for anything else.
bool parseAddress(std::string s, Address& out);
// Checks what open() is given: the server's address (wss:// and https:// only where `secure` is
// possible), the code; false with the message the player sees.
bool checkSettings(const RoomLinkSettings& settings, bool secureOk, Address& server, std::string& error);
// A text off the network, cut short and with anything unprintable replaced, for a log or a screen.
std::string printable(std::string s);

// The seat's record ("CODE KEY"): takes the key, and the code, when the record belongs to these
// settings (a host asking for no code in particular comes back to its last room).
void readSeat(const std::string& record, RoomLinkSettings& settings, std::string& key);
std::string seatRecord(const std::string& code, const std::string& key);

// A matchmaking request: the route under the server's path, and the JSON options.
struct Request {
    std::string target, body;
};
// A room of our own (create) or the one with the code; with the seat's key when there is one.
Request matchmake(bool create, const std::string& code, const std::string& key);

// Where a reserved seat is taken.
struct Reservation {
    Address room;
    std::string target;  // the WebSocket's path and query
};
enum class Reply { Reserved, Refused, Nonsense };
// The matchmaking reply: a reservation, or the server's refusal or a nonsense reply with `reason`.
Reply readReservation(const std::string& reply, const Address& server, Reservation& out, std::string& reason);

// The bytes of a game message (type from gameType) with the room's code in its body.
std::string gameBytes(int type, NetValue body, const std::string& code);
// What the client says when it has joined, and when it leaves for good.
std::string joinedBytes();
std::string leaveBytes();

// One message from the room's server.
struct Incoming {
    enum class Kind {
        Ignored,  // not for us, or not understood (logged when it does not decode)
        Join,     // the room's handshake: answer with joinedBytes()
        Error,    // the server refused us: `reason`
        Message,  // one of the room's or the other player's, as the game receives it
    } kind = Kind::Ignored;
    RoomMessage message;
    std::string reason;
};
Incoming decode(std::string_view bytes);

// The welcome's seat, once checked.
struct Seat {
    std::string code, seat, key;
};
bool readWelcome(const NetValue& body, Seat& out);
// A refusal that says the seat's key will never open its room again.
bool staleSeat(const std::string& reason);

}  // namespace irorov::room_protocol
