// SPDX-License-Identifier: MIT
// The room link in the page: the browser's fetch for the matchmaking and its WebSocket for the
// room, driven by their events between frames (nothing here waits). The same steps as the
// desktop's link: a seat's key kept (in the page's localStorage) takes the seat back after a
// reload, and a dropped connection is tried again for a minute, joinById then create.
#include <emscripten.h>

#include <deque>
#include <map>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/net/room_link.h"
#include "platform/net/room_protocol.h"

namespace irorov {

using namespace room_protocol;

namespace {

// What the page's side hands back to irorov_room_event, with the bytes in the link's buffer.
enum Event { kReply = 1, kFetchFailed = 2, kMessage = 3, kClosed = 4, kTimer = 5 };

// The page's side (room_socket.js): fetch, the WebSocket and a timer for each link, by id.
extern "C" {
void irorov_room_js_fetch(int id, const char* url, const char* body);
void irorov_room_js_open(int id, const char* url, int maxBytes);
void irorov_room_js_send(int id, const char* bytes, int size);
void irorov_room_js_timer(int id, int ms);  // replaces the link's timer; below 0: none
void irorov_room_js_drop(int id);           // the fetch and the socket at hand, quietly
void irorov_room_js_close(int id);          // everything, for good
// The seat's record in the page's localStorage (synchronous, so that a reload right after the
// welcome still finds it); a page without storage keeps no seat. Null removes it.
int irorov_room_js_seat_read(const char* name, char* out, int capacity);
void irorov_room_js_seat_write(const char* name, const char* record);
}

std::map<int, RoomLink::Impl*>& links() {
    static std::map<int, RoomLink::Impl*> m;
    return m;
}

}  // namespace

struct RoomLink::Impl {
    enum class Stage { Matchmaking, Joining, Up, Pausing, Done };

    int id = 0;
    RoomLinkSettings settings;
    Address server;
    std::string asked;  // the code the settings asked for
    Stage stage = Stage::Done;
    // Coming back with the seat's key, at the start (a reloaded page) or after a drop.
    bool comingBack = false, atStart = false;
    bool create = false;  // this attempt's route
    double deadline = 0;
    std::string last;  // why the last attempt failed
    bool up = false, leaving = false, ended = false;
    std::string buffer;  // the bytes of the event at hand
    std::deque<RoomMessage> inbox;
    std::deque<std::pair<int, NetValue>> waiting;  // unsent while down
    std::string code, seat, key;

    void push(std::string type, NetValue body) { inbox.push_back({std::move(type), std::move(body)}); }
    void pushReason(const std::string& type, const std::string& reason) {
        push(type, NetValue::map({{"reason", NetValue(reason)}}));
    }

    // ---- the seat's record ----
    std::string storageName() const { return "irorov:" + settings.seatFile; }
    void readSeatRecord() {
        if (settings.seatFile.empty()) return;
        char record[64];
        int n = irorov_room_js_seat_read(storageName().c_str(), record, sizeof record);
        readSeat(std::string(record, size_t(n)), settings, key);
    }
    void writeSeatRecord() {
        if (!settings.seatFile.empty())
            irorov_room_js_seat_write(storageName().c_str(), seatRecord(code, key).c_str());
    }
    void removeSeatRecord() {
        if (!settings.seatFile.empty()) irorov_room_js_seat_write(storageName().c_str(), nullptr);
    }

    // ---- the steps ----
    void start() {
        asked = settings.code;
        readSeatRecord();
        if (!key.empty()) return comeBack(true);
        first();
    }
    void first() {
        comingBack = false;
        attempt(matchmake(settings.host, settings.code, key));
    }
    void comeBack(bool startup) {
        comingBack = true;
        atStart = startup;
        deadline = wallSeconds() + settings.comeBackSeconds;
        round();
    }
    // One round of coming back: the room where the seat lives, then the room opened again.
    void round() {
        if (wallSeconds() >= deadline || leaving) return gaveUp();
        create = false;
        attempt(matchmake(false, settings.code, key));
    }
    void attempt(const Request& r) {
        stage = Stage::Matchmaking;
        std::string url = std::string(server.secure ? "https://" : "http://") + server.host + ":" +
                          server.port + server.path + r.target;
        irorov_room_js_fetch(id, url.c_str(), r.body.c_str());
        irorov_room_js_timer(id, int(kConnectSeconds * 1000));
    }
    void reply() {
        Reservation reserved;
        std::string reason = "the server's reply is too long";
        Reply r =
            buffer.size() > kMaxReply ? Reply::Nonsense : readReservation(buffer, server, reserved, reason);
        if (r != Reply::Reserved) return failed(reason);
        stage = Stage::Joining;
        const Address& room = reserved.room;
        std::string url =
            std::string(room.secure ? "wss://" : "ws://") + room.host + ":" + room.port + reserved.target;
        irorov_room_js_open(id, url.c_str(), int(kMaxMessage));
        irorov_room_js_timer(id, int(kConnectSeconds * 1000));
    }

    // An attempt that did not reach the welcome.
    void failed(const std::string& reason) {
        irorov_room_js_drop(id);
        irorov_room_js_timer(id, -1);
        if (!comingBack) {
            stage = Stage::Done;
            return pushReason("failed", reason);
        }
        last = reason;
        if (staleSeat(reason)) {
            if (atStart) {
                // The seat's room is over: a room of our own, or the room asked for, afresh.
                key.clear();
                removeSeatRecord();
                settings.code = asked;
                return first();
            }
            pushReason("ended", reason);
            return finish();
        }
        if (!create) {
            create = true;
            return attempt(matchmake(true, settings.code, key));
        }
        stage = Stage::Pausing;
        irorov_room_js_timer(id, int(kRetrySeconds * 1000));
    }
    void gaveUp() {
        irorov_room_js_timer(id, -1);
        if (!leaving) pushReason("ended", "the connection did not come back (" + last + ")");
        if (atStart) {
            stage = Stage::Done;
            return;
        }
        finish();
    }
    void finish() {
        stage = Stage::Done;
        ended = true;
        removeSeatRecord();
    }

    void welcome(NetValue body) {
        Seat s;
        if (!readWelcome(body, s)) {
            if (stage == Stage::Joining) return failed("the room's welcome makes no sense");
            return lost();
        }
        code = s.code;
        seat = s.seat;
        key = s.key;
        settings.code = s.code;
        writeSeatRecord();
        up = true;
        stage = Stage::Up;
        irorov_room_js_timer(id, -1);
        push("welcome", std::move(body));
        auto held = std::move(waiting);
        waiting.clear();
        for (auto& [t, b] : held) queue(t, std::move(b));
    }
    void message() {
        Incoming in = decode(buffer);
        switch (in.kind) {
            case Incoming::Kind::Ignored:
                return;
            case Incoming::Kind::Join:
                if (stage == Stage::Joining) sendBytes(joinedBytes());
                return;
            case Incoming::Kind::Error:
                if (stage == Stage::Joining) return failed(in.reason);
                Log::line("online: " + in.reason);
                return lost();
            case Incoming::Kind::Message:
                break;
        }
        if (in.message.type == "welcome") return welcome(std::move(in.message.body));
        if (in.message.type == "ended") {
            ended = true;
            removeSeatRecord();
        }
        push(std::move(in.message.type), std::move(in.message.body));
    }
    void closed() {
        if (stage == Stage::Joining) return failed(printable(buffer));
        if (stage == Stage::Up) lost();
    }
    void timer() {
        if (stage == Stage::Pausing) return round();
        if (stage == Stage::Matchmaking || stage == Stage::Joining)
            failed("the room server did not answer within " + std::to_string(int(kConnectSeconds)) + " s");
    }
    // The connection dropped after the welcome: come back, unless the match is over.
    void lost() {
        up = false;
        irorov_room_js_drop(id);
        if (ended || leaving) {
            stage = Stage::Done;
            return;
        }
        pushReason("lost", "the connection dropped");
        comeBack(false);
    }

    void event(int kind) {
        switch (kind) {
            case kReply:
                if (stage == Stage::Matchmaking) reply();
                break;
            case kFetchFailed:
                // The browser says no more than "Failed to fetch": where we asked says more.
                if (stage == Stage::Matchmaking)
                    failed("no room server answers at " + server.host + ":" + server.port + server.path);
                break;
            case kMessage:
                if (stage == Stage::Joining || stage == Stage::Up) message();
                break;
            case kClosed:
                closed();
                break;
            case kTimer:
                timer();
                break;
        }
    }

    // ---- writing ----
    void sendBytes(const std::string& bytes) { irorov_room_js_send(id, bytes.data(), int(bytes.size())); }
    void queue(int type, NetValue body) {
        if (!up) {
            if (type != kAim) waiting.emplace_back(type, std::move(body));
            return;
        }
        sendBytes(gameBytes(type, std::move(body), settings.code));
    }
};

// The page's side asks for room for an event's bytes, fills it, then hands the event over.
extern "C" EMSCRIPTEN_KEEPALIVE char* irorov_room_buffer(int id, int size) {
    auto it = links().find(id);
    if (it == links().end() || size < 0) return nullptr;
    it->second->buffer.assign(size_t(size), '\0');
    return it->second->buffer.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE void irorov_room_event(int id, int kind) {
    auto it = links().find(id);
    if (it != links().end()) it->second->event(kind);
}

RoomLink::RoomLink(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<RoomLink> RoomLink::open(const RoomLinkSettings& settings, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    if (!checkSettings(settings, true, impl->server, error)) return nullptr;
    static int lastId = 0;
    impl->id = ++lastId;
    links()[impl->id] = impl.get();
    impl->start();
    return std::unique_ptr<RoomLink>(new RoomLink(std::move(impl)));
}

RoomLink::~RoomLink() {
    links().erase(impl_->id);
    irorov_room_js_close(impl_->id);
}

void RoomLink::send(const std::string& type, NetValue body) {
    if (int t = gameType(type)) impl_->queue(t, std::move(body));
}

bool RoomLink::receive(RoomMessage& out) {
    if (impl_->inbox.empty()) return false;
    out = std::move(impl_->inbox.front());
    impl_->inbox.pop_front();
    return true;
}

bool RoomLink::connected() const {
    return impl_->up;
}

std::string RoomLink::code() const {
    return impl_->code;
}

std::string RoomLink::seat() const {
    return impl_->seat;
}

void RoomLink::leave() {
    Impl& p = *impl_;
    p.leaving = true;
    p.removeSeatRecord();
    if (p.up) p.sendBytes(leaveBytes());
}

}  // namespace irorov
