// SPDX-License-Identifier: MIT
// What both room links (the desktop's and the page's) say and accept, without a server.
#include "platform/net/room_protocol.h"

#include <gtest/gtest.h>

namespace irorov {
namespace {

using namespace room_protocol;

TEST(RoomProtocol, TheServerAndTheCodeAreCheckedBeforeAnythingIsOpened) {
    // The defaults describe a host without a code whose settings are accepted, so a row names just
    // what differs from that.
    struct Case {
        const char* name;
        std::string server;
        bool secureOk = false;  // the page can speak TLS, the desktop cannot
        bool host = true;
        std::string code = "";
        bool ok = true;
        Address at = {};
    };
    // A missing port follows from the scheme, 80 for http and 443 for wss, and the slash at the
    // end of a path is dropped: "/s1/" becomes "/s1". The same wss server is accepted or refused
    // by secureOk alone. A host may leave the code out, but a guest may not.
    const Case cases[] = {
        {.name = "ws", .server = "ws://127.0.0.1:2567", .at = {"127.0.0.1", "2567", ""}},
        {.name = "http with a path",
         .server = "http://games.example.org/s1/",
         .at = {"games.example.org", "80", "/s1"}},
        {.name = "wss in the page",
         .server = "wss://games.example.org",
         .secureOk = true,
         .at = {"games.example.org", "443", "", true}},
        {.name = "wss on the desktop", .server = "wss://games.example.org", .ok = false},
        {.name = "no scheme", .server = "127.0.0.1:2567", .ok = false},
        {.name = "a port that is no number", .server = "ws://host:25x7", .ok = false},
        {.name = "a host with a space", .server = "ws://a b:1", .ok = false},
        {.name = "a code with an O", .server = "ws://h:1", .code = "ABCDEO", .ok = false},
        {.name = "a join without a code", .server = "ws://h:1", .host = false, .ok = false},
        {.name = "a join with a code",
         .server = "ws://h:1",
         .host = false,
         .code = "ABCDEF",
         .at = {"h", "1", ""}},
    };
    for (const Case& c : cases) {
        RoomLinkSettings s{.server = c.server, .host = c.host, .code = c.code};
        Address a;
        std::string error;
        // ASSERT stops the test on a wrong verdict, so the fields below are compared only for an
        // address that was really accepted.
        ASSERT_EQ(checkSettings(s, c.secureOk, a, error), c.ok) << c.name << ": " << error;
        // A refused row must explain itself in `error`; what the address holds then is not
        // checked.
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(a.host, c.at.host) << c.name;
        EXPECT_EQ(a.port, c.at.port) << c.name;
        EXPECT_EQ(a.path, c.at.path) << c.name;
        EXPECT_EQ(a.secure, c.at.secure) << c.name;
    }
}

// A seat's record takes the seat back only in the room it belongs to.
TEST(RoomProtocol, ASeatRecordIsTakenOnlyForItsOwnRoom) {
    // Thirty-two characters are a key of the right length. The rows with "abc" and with a quote as
    // the last character show that both length and content count.
    const std::string key(32, 'a');
    struct Case {
        const char* name;
        std::string record;
        bool host;
        std::string asked;
        std::string code;  // the code afterwards; the key is taken when it is not the asked one, or asked
        bool taken;
    };
    // The asked code wins over the record: where they differ, the code stays as asked and no key
    // is taken. Only the host who asks for nothing gets the code from the record. A line end after
    // the key is accepted, as the first row shows, and a damaged record changes nothing.
    const Case cases[] = {
        {"a host asking for no code comes back to its last room", "ABCDEF " + key + "\n", true, "", "ABCDEF",
         true},
        {"a guest with the room's code", "ABCDEF " + key, false, "ABCDEF", "ABCDEF", true},
        {"a guest joining another room", "ABCDEF " + key, false, "GHJKLM", "GHJKLM", false},
        {"a host asking for another code", "ABCDEF " + key, true, "GHJKLM", "GHJKLM", false},
        {"a short key", "ABCDEF abc", true, "", "", false},
        {"a key with a quote", "ABCDEF " + std::string(31, 'a') + "\"", true, "", "", false},
        {"no code in the record", key, true, "", "", false},
        {"an empty record", "", true, "", "", false},
    };
    for (const Case& c : cases) {
        RoomLinkSettings s{.host = c.host, .code = c.asked};
        std::string taken;
        // readSeat changes the settings in place and hands the key out separately. `taken` starts
        // empty for each row, so a key that is not taken reads as "".
        readSeat(c.record, s, taken);
        EXPECT_EQ(s.code, c.code) << c.name;
        EXPECT_EQ(taken, c.taken ? key : "") << c.name;
    }
    // The writer and the reader must agree on the format: what seatRecord produces has to bring
    // back the same key for a host that asks for no code.
    RoomLinkSettings s{.host = true};
    std::string back;
    readSeat(seatRecord("ABCDEF", key), s, back);
    EXPECT_EQ(back, key);
}

TEST(RoomProtocol, TheMatchmakingReplyIsAReservationARefusalOrNonsense) {
    // This address is secure and has no path, so the port and the TLS flag expected below come
    // from here, while the path comes from the reply's public address.
    Address server{"games.example.org", "443", "", true};
    Reservation r;
    std::string reason;
    EXPECT_EQ(
        readReservation(
            R"({"roomId":"ABCDEF","processId":"p1","sessionId":"s1","publicAddress":"games.example.org/s2"})",
            server, r, reason),
        Reply::Reserved);
    // The room's own process, by its public address; the page keeps TLS and its default port.
    EXPECT_EQ(r.room.port, "443");
    EXPECT_TRUE(r.room.secure);
    // The target is put together from the public address's path, the process, the room and the
    // session: /s2, then /p1, then /ABCDEF, with s1 as the query.
    EXPECT_EQ(r.target, "/s2/p1/ABCDEF?sessionId=s1");

    // The reason is the decoded JSON text, so the escaped quotes around the room's name come out
    // as plain ones.
    EXPECT_EQ(readReservation(R"({"code":4212,"error":"room \"ZZZZZZ\" not found"})", server, r, reason),
              Reply::Refused);
    EXPECT_EQ(reason, "room \"ZZZZZZ\" not found");
    // These are an empty reply, a web page, a reply without a session, a room id with a path in
    // it, which would otherwise become part of the target, and a port that is not a number.
    for (const char* reply : {"", "<html>", R"({"roomId":"ABCDEF","processId":"p1"})",
                              R"({"roomId":"../x","processId":"p1","sessionId":"s1"})",
                              R"({"roomId":"A","processId":"p","sessionId":"s","publicAddress":"h:port"})"})
        EXPECT_EQ(readReservation(reply, server, r, reason), Reply::Nonsense) << reply;
}

TEST(RoomProtocol, MessagesFromTheRoomAreReadOrDropped) {
    // Builds a message as the room sends it: one byte for the kind, then the type and the body as
    // two msgpack values in a row. The type may be a name or a number.
    auto roomData = [](NetValue type, const NetValue* body) {
        std::string b(1, char(kRoomData));
        appendMsgpack(b, type);
        if (body) appendMsgpack(b, *body);
        return b;
    };
    NetValue body = NetValue::map({{"turn", NetValue(2)}});
    NetValue notMap = NetValue::array({});
    // A refusal has its own layout after the first byte: a number, then the text that decode()
    // hands out as the reason.
    std::string errorBytes(1, char(kError));
    appendMsgpack(errorBytes, NetValue(4212));
    appendMsgpack(errorBytes, NetValue("the room is full"));
    struct Case {
        const char* name;
        std::string bytes;
        Incoming::Kind kind;
        std::string type = "";
    };
    // A number and a name lead to the same kind of result: kShot comes out as "shot". What cannot
    // be used is Ignored and not an Error, which is kept for the room's own refusals. One extra
    // byte after a good body is enough to drop the message.
    const Case cases[] = {
        {"the join handshake", joinedBytes(), Incoming::Kind::Join},
        {"a refusal", errorBytes, Incoming::Kind::Error},
        {"the welcome", roomData(NetValue("welcome"), &body), Incoming::Kind::Message, "welcome"},
        {"the other player's shot, by number", roomData(NetValue(kShot), &body), Incoming::Kind::Message,
         "shot"},
        {"a message type we do not know", roomData(NetValue("chat"), &body), Incoming::Kind::Ignored},
        {"a game number we do not know", roomData(NetValue(9), &body), Incoming::Kind::Ignored},
        {"a body that is not a map", roomData(NetValue("peer"), &notMap), Incoming::Kind::Ignored},
        {"bytes after the body", roomData(NetValue("peer"), &body) + "x", Incoming::Kind::Ignored},
        {"nothing", "", Incoming::Kind::Ignored},
    };
    for (const Case& c : cases) {
        Incoming in = decode(c.bytes);
        EXPECT_EQ(in.kind, c.kind) << c.name;
        // Rows that are not messages leave the expected type at its default, so this also checks
        // that an ignored message does not pass on its type.
        EXPECT_EQ(in.message.type, c.type) << c.name;
    }
    EXPECT_EQ(decode(errorBytes).reason, "the room is full");

    // Ours go out with the room's code in the body, and read back as the other player gets them.
    std::string shot = gameBytes(kShot, body, "ABCDEF");
    // The first byte is changed to the kind under which the other player receives it; the rest
    // stays as gameBytes wrote it. This ties the sending and the reading side to one layout.
    shot[0] = char(kRoomDataBytes);
    Incoming back = decode(shot);
    ASSERT_EQ(back.kind, Incoming::Kind::Message);
    EXPECT_EQ(back.message.type, "shot");
    // `body` held just the turn, so the room entry found here was added by gameBytes.
    EXPECT_EQ(*back.message.body.find("room")->asString(), "ABCDEF");
}

TEST(RoomProtocol, AWelcomeNeedsACodeASeatAndAKey) {
    const std::string key(32, 'f');
    auto welcome = [&](const char* code, const char* seat, const std::string& k) {
        return NetValue::map({{"code", NetValue(code)}, {"seat", NetValue(seat)}, {"key", NetValue(k)}});
    };
    Seat s;
    EXPECT_TRUE(readWelcome(welcome("ABCDEF", "guest", key), s));
    EXPECT_EQ(s.seat, "guest");
    // Each of the next three calls spoils one field of the good welcome: a digit in the code, a
    // seat that is neither host nor guest, and a key cut to 31 characters. The empty map lacks all
    // three.
    EXPECT_FALSE(readWelcome(welcome("ABCDE1", "guest", key), s));
    EXPECT_FALSE(readWelcome(welcome("ABCDEF", "judge", key), s));
    EXPECT_FALSE(readWelcome(welcome("ABCDEF", "host", key.substr(1)), s));
    EXPECT_FALSE(readWelcome(NetValue::map({}), s));
}

}  // namespace
}  // namespace irorov
