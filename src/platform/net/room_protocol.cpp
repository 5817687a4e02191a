// SPDX-License-Identifier: MIT
#include "platform/net/room_protocol.h"

#include <cstdio>

#include "platform/core/log.h"

namespace irorov {

// Exact length and upper case only: "ABCDEF" passes, "abcdef" and "ABCDEI" do not. An empty code
// fails too, so callers for whom empty means "any" test for that first.
bool RoomLink::validCode(const std::string& code) {
    if (code.size() != kCodeLength) return false;
    for (char c : code)
        if (std::string_view(kCodeLetters).find(c) == std::string_view::npos) return false;
    return true;
}

namespace room_protocol {

namespace {

// A string field of a JSON text, by key; nullopt when it is not there as a plain string.
std::optional<std::string> jsonString(const std::string& text, const std::string& key) {
    // The text is scanned, not parsed: the first quoted occurrence of the key counts, at whatever
    // depth it stands.
    size_t at = text.find("\"" + key + "\"");
    if (at == std::string::npos) return std::nullopt;
    at += key.size() + 2;
    while (at < text.size() && (text[at] == ' ' || text[at] == ':')) ++at;
    if (at >= text.size() || text[at] != '"') return std::nullopt;
    std::string out;
    for (++at; at < text.size() && text[at] != '"'; ++at) {
        if (text[at] == '\\') {
            if (++at >= text.size()) return std::nullopt;
            if (text[at] == 'u') return std::nullopt;
        }
        out += text[at];
    }
    // Running out of text means the closing quote never came; a cut-off reply must not yield half
    // a value.
    if (at >= text.size() || out.size() > 1000) return std::nullopt;
    return out;
}

}  // namespace

int gameType(const std::string& type) {
    return type == "shot"      ? kShot
           : type == "aim"     ? kAim
           : type == "rest"    ? kRest
           : type == "timeout" ? kTimeout
                               : 0;
}

// Takes the full 64 bits because the number comes straight off the wire: narrowed to 32 bits,
// 4294967297 would pass for 1, a shot.
const char* gameName(int64_t type) {
    switch (type) {
        case kShot:
            return "shot";
        case kAim:
            return "aim";
        case kRest:
            return "rest";
        case kTimeout:
            return "timeout";
        default:
            return nullptr;
    }
}

// Strings checked here are later pasted into URLs and JSON without escaping, so `extra` must not
// let in a quote, a space or a '?' for those uses.
bool allowed(const std::string& s, const char* extra, size_t maxLen) {
    if (s.empty() || s.size() > maxLen) return false;
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-';
        for (const char* e = extra; *e && !ok; ++e) ok = c == *e;
        if (!ok) return false;
    }
    return true;
}

// `out.secure` must be set before the call, since it picks the default port. "host:2567/rooms/"
// gives host "host", port "2567" and path "/rooms"; the trailing slash goes because routes are
// appended with their own.
bool parseAddress(std::string s, Address& out) {
    size_t slash = s.find('/');
    out.path = slash == std::string::npos ? "" : s.substr(slash);
    s = s.substr(0, slash);
    while (!out.path.empty() && out.path.back() == '/') out.path.pop_back();
    // Searched only after the path is cut off, so a colon in the path can't be taken for the
    // port's.
    size_t colon = s.rfind(':');
    out.host = s.substr(0, colon);
    out.port = colon == std::string::npos ? (out.secure ? "443" : "80") : s.substr(colon + 1);
    if (!allowed(out.host, ".", 253) || !allowed(out.port, "", 5)) return false;
    // allowed() also lets letters, '_' and '-' through, which a port can't have.
    for (char c : out.port)
        if (c < '0' || c > '9') return false;
    return out.path.empty() || allowed(out.path, "/.", 200);
}

bool checkSettings(const RoomLinkSettings& settings, bool secureOk, Address& server, std::string& error) {
    std::string s = settings.server;
    bool known = false;
    for (auto [scheme, secure] :
         {std::pair{"ws://", false}, {"http://", false}, {"wss://", true}, {"https://", true}})
        if (s.starts_with(scheme) && (secureOk || !secure)) {
            s = s.substr(std::string_view(scheme).size());
            // Set before parseAddress runs, which reads it to choose between 443 and 80.
            server.secure = secure;
            known = true;
            break;
        }
    if (!known || !parseAddress(s, server)) {
        error = "--server " + printable(settings.server) + ": a room server is ws://HOST:PORT (or http://" +
                (secureOk ? ", wss://, https://)" : ")");
        return false;
    }
    if (!settings.code.empty() && !RoomLink::validCode(settings.code)) {
        error = "room code " + printable(settings.code) + ": six letters, none of them I or O";
        return false;
    }
    // Only a guest must name a room; a host's empty code goes through and is left out of the
    // request by matchmake().
    if (!settings.host && settings.code.empty()) {
        error = "joining a room needs its code";
        return false;
    }
    return true;
}

std::string printable(std::string s) {
    if (s.size() > 200) s.resize(200);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return s;
}

// Leaves `settings` and `key` untouched unless the whole record fits. The buffers are wider than a
// valid code or key, so a 33-character key is read as 33 and refused, not cut down to a plausible
// 32.
void readSeat(const std::string& record, RoomLinkSettings& settings, std::string& key) {
    char c[16] = {}, k[40] = {};
    if (std::sscanf(record.c_str(), "%15s %39s", c, k) != 2) return;
    const bool ours =
        c == settings.code || (settings.host && settings.code.empty() && RoomLink::validCode(c));
    if (ours && allowed(k, "", 32) && std::string(k).size() == 32) {
        key = k;
        settings.code = c;
    }
}

std::string seatRecord(const std::string& code, const std::string& key) {
    return code + " " + key + "\n";
}

// Code and key go in unescaped, so both must have been checked before. Creating with code ABCDEF
// and no key gives {"protocol":1,"code":"ABCDEF"}; when joining, the code is in the route instead.
Request matchmake(bool create, const std::string& code, const std::string& key) {
    Request r;
    r.target = create ? "/matchmake/create/carrom" : "/matchmake/joinById/" + code;
    r.body = "{\"protocol\":" + std::to_string(RoomLink::kProtocol);
    if (create && !code.empty()) r.body += ",\"code\":\"" + code + "\"";
    if (!key.empty()) r.body += ",\"seat\":\"" + key + "\"";
    r.body += "}";
    return r;
}

Reply readReservation(const std::string& reply, const Address& server, Reservation& out,
                      std::string& reason) {
    // Looked for first, so a refusal is reported with the server's own reason and not as a reply
    // lacking its ids.
    if (auto error = jsonString(reply, "error")) {
        reason = printable(*error);
        return Reply::Refused;
    }
    auto roomId = jsonString(reply, "roomId");
    auto processId = jsonString(reply, "processId");
    auto sessionId = jsonString(reply, "sessionId");
    if (!roomId || !processId || !sessionId || !allowed(*roomId, "", 64) || !allowed(*processId, "", 64) ||
        !allowed(*sessionId, "", 64)) {
        reason = "the server's reservation makes no sense";
        return Reply::Nonsense;
    }
    // Without a publicAddress the room is on the server that answered. With one, host, port and
    // path are replaced but `secure` is kept, as that address is parsed without a scheme.
    out.room = server;
    if (auto pub = jsonString(reply, "publicAddress"); pub && !parseAddress(*pub, out.room)) {
        reason = "the server's room address makes no sense";
        return Reply::Nonsense;
    }
    // With path "/rooms", process p1, room r1 and session s1 this is "/rooms/p1/r1?sessionId=s1".
    out.target = out.room.path + "/" + *processId + "/" + *roomId + "?sessionId=" + *sessionId;
    return Reply::Reserved;
}

std::string gameBytes(int type, NetValue body, const std::string& code) {
    body.set("room", NetValue(code));
    std::string bytes;
    bytes += char(kRoomDataBytes);
    // One raw byte is enough: MessagePack writes integers below 128 as themselves, so types 1 to 4
    // are already encoded.
    bytes += char(type);
    appendMsgpack(bytes, body);
    return bytes;
}

std::string joinedBytes() {
    return std::string(1, char(kJoinRoom));
}

std::string leaveBytes() {
    return std::string(1, char(kLeaveRoom));
}

// Every early return before a kind is set leaves the message Ignored, so bad input costs one
// message and nothing more.
Incoming decode(std::string_view bytes) {
    Incoming in;
    if (bytes.empty()) return in;
    const uint8_t code0 = uint8_t(bytes[0]);
    if (code0 == kJoinRoom) {
        in.kind = Incoming::Kind::Join;
        return in;
    }
    size_t at = 1;
    NetValue type, body;
    if (code0 == kError) {
        NetValue errCode, message;
        // Read only to move `at` on to the text. Failures are not checked here: a truncated error
        // is still a refusal, with "refused" as its reason.
        decodeMsgpack(bytes, at, errCode);
        decodeMsgpack(bytes, at, message);
        in.kind = Incoming::Kind::Error;
        in.reason = printable(message.asString() ? *message.asString() : "refused");
        return in;
    }
    if ((code0 != kRoomData && code0 != kRoomDataBytes) || !decodeMsgpack(bytes, at, type)) return in;
    // Bytes left over after the body also condemn the message, as its framing can't be relied on.
    if (at < bytes.size() && (!decodeMsgpack(bytes, at, body) || at != bytes.size())) {
        Log::line("online: a message that does not decode, dropped");
        return in;
    }
    std::string name;
    int64_t number = 0;
    // The room's own messages are named by strings and the players' by numbers. A string "shot" is
    // therefore dropped, and so is any number gameName() doesn't know.
    if (type.asString()) {
        name = *type.asString();
        if (name != "welcome" && name != "peer" && name != "refused" && name != "ended") return in;
    } else if (type.asInt(number) && gameName(number)) {
        name = gameName(number);
    } else {
        return in;
    }
    if (!body.asMap()) return in;
    in.kind = Incoming::Kind::Message;
    in.message = {std::move(name), std::move(body)};
    return in;
}

bool readWelcome(const NetValue& body, Seat& out) {
    const std::string* c = body.find("code") ? body.find("code")->asString() : nullptr;
    const std::string* s = body.find("seat") ? body.find("seat")->asString() : nullptr;
    const std::string* k = body.find("key") ? body.find("key")->asString() : nullptr;
    // The key must pass the same test as in readSeat(), so that a key accepted here can be read
    // back from its record. `out` is written only when all three fields hold.
    if (!c || !RoomLink::validCode(*c) || !s || (*s != "host" && *s != "guest") || !k || k->size() != 32 ||
        !allowed(*k, "", 32))
        return false;
    out = {*c, *s, *k};
    return true;
}

// Recognised by the wording of the server's reason, so these phrases must stay in step with what
// the server sends.
bool staleSeat(const std::string& reason) {
    return reason.find("unknown seat") != std::string::npos || reason.find("is over") != std::string::npos;
}

}  // namespace room_protocol
}  // namespace irorov
