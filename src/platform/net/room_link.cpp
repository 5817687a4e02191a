// SPDX-License-Identifier: MIT
// The room link on Boost.Beast: one I/O thread runs a coroutine that matchmakes over HTTP,
// holds the WebSocket, and comes back after a drop. The game thread only queues and polls.
#include "platform/net/room_link.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

// Boost 1.74 looks for clang's coroutines in libc++'s experimental header only; libstdc++'s
// <coroutine> serves clang 14 as well.
#if defined(__clang__) && !defined(BOOST_ASIO_HAS_CO_AWAIT)
#define BOOST_ASIO_HAS_CO_AWAIT 1
#endif
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "platform/core/log.h"

namespace irorov {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using asio::awaitable;
using asio::use_awaitable;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Colyseus' protocol codes.
constexpr uint8_t kJoinRoom = 10, kError = 11, kLeaveRoom = 12, kRoomData = 13, kRoomDataBytes = 17;
constexpr int kShot = 1, kAim = 2, kRest = 3, kTimeout = 4;
constexpr size_t kMaxMessage = 16 * 1024;
constexpr auto kConnectTimeout = std::chrono::seconds(5);

int gameType(const std::string& type) {
    return type == "shot"      ? kShot
           : type == "aim"     ? kAim
           : type == "rest"    ? kRest
           : type == "timeout" ? kTimeout
                               : 0;
}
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

struct Address {
    std::string host, port, path;  // path: "" or "/prefix"
};

// host:port[/path] after the scheme; false for anything else.
bool parseAddress(std::string s, Address& out) {
    size_t slash = s.find('/');
    out.path = slash == std::string::npos ? "" : s.substr(slash);
    s = s.substr(0, slash);
    while (!out.path.empty() && out.path.back() == '/') out.path.pop_back();
    size_t colon = s.rfind(':');
    out.host = s.substr(0, colon);
    out.port = colon == std::string::npos ? "80" : s.substr(colon + 1);
    if (!allowed(out.host, ".", 253) || !allowed(out.port, "", 5)) return false;
    for (char c : out.port)
        if (c < '0' || c > '9') return false;
    return out.path.empty() || allowed(out.path, "/.", 200);
}

// A string field of a JSON text, by key; nullopt when it is not there as a plain string.
std::optional<std::string> jsonString(const std::string& text, const std::string& key) {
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
    if (at >= text.size() || out.size() > 1000) return std::nullopt;
    return out;
}

std::string printable(std::string s) {
    if (s.size() > 200) s.resize(200);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return s;
}

struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

struct RoomLink::Impl {
    RoomLinkSettings settings;
    Address server;
    asio::io_context io;
    std::thread thread;
    std::unique_ptr<websocket::stream<beast::tcp_stream>> ws;
    std::deque<std::string> outbox;                // I/O thread only
    std::deque<std::pair<int, NetValue>> waiting;  // unsent while down, I/O thread only
    bool writing = false;
    bool leaving = false;
    bool ended = false;
    std::string stale;  // why the seat's key no longer opens its room
    std::atomic<bool> up{false};

    mutable std::mutex mutex;  // guards what the game thread reads
    std::deque<RoomMessage> inbox;
    std::string code, seat, key;

    void push(std::string type, NetValue body) {
        std::lock_guard lock(mutex);
        inbox.push_back({std::move(type), std::move(body)});
    }
    void pushReason(const std::string& type, const std::string& reason) {
        push(type, NetValue::map({{"reason", NetValue(reason)}}));
    }

    // ---- the seat file ----
    void readSeatFile() {
        if (settings.seatFile.empty()) return;
        std::FILE* f = std::fopen(settings.seatFile.c_str(), "r");
        if (!f) return;
        char c[16] = {}, k[40] = {};
        const bool read = std::fscanf(f, "%15s %39s", c, k) == 2;
        // A host asking for no code in particular comes back to its last room, if it has one.
        const bool ours =
            c == settings.code || (settings.host && settings.code.empty() && RoomLink::validCode(c));
        if (read && ours && allowed(k, "", 32) && std::string(k).size() == 32) {
            key = k;
            settings.code = c;
        }
        std::fclose(f);
    }
    void writeSeatFile() {
        if (settings.seatFile.empty()) return;
        std::string tmp = settings.seatFile + ".tmp";
        std::FILE* f = std::fopen(tmp.c_str(), "w");
        if (!f) return;
        std::string c, k;
        {
            std::lock_guard lock(mutex);
            c = code;
            k = key;
        }
        bool ok = std::fprintf(f, "%s %s\n", c.c_str(), k.c_str()) > 0;
        ok = std::fclose(f) == 0 && ok;
        if (ok) std::rename(tmp.c_str(), settings.seatFile.c_str());
    }
    void removeSeatFile() {
        if (!settings.seatFile.empty()) std::remove(settings.seatFile.c_str());
    }

    // ---- writing ----
    // The room's code goes in as the message leaves: a message sent before the welcome has none yet.
    void queue(int type, NetValue body) {
        if (!ws || !up) {
            if (type != kAim) waiting.emplace_back(type, std::move(body));
            return;
        }
        body.set("room", NetValue(settings.code));
        std::string bytes;
        bytes += char(kRoomDataBytes);
        bytes += char(type);
        appendMsgpack(bytes, body);
        outbox.push_back(std::move(bytes));
        pump();
    }
    void pump() {
        if (writing || outbox.empty() || !ws) return;
        writing = true;
        ws->async_write(asio::buffer(outbox.front()), [this](beast::error_code ec, size_t) {
            writing = false;
            if (ec) {
                outbox.clear();  // the read side notices the drop
                return;
            }
            outbox.pop_front();
            pump();
        });
    }

    // ---- one session: matchmaking, WebSocket, up to the welcome ----
    awaitable<std::string> post(std::string target, std::string body) {
        auto ex = co_await asio::this_coro::executor;
        tcp::resolver resolver(ex);
        beast::tcp_stream stream(ex);
        stream.expires_after(kConnectTimeout);
        auto hosts = co_await resolver.async_resolve(server.host, server.port, use_awaitable);
        co_await stream.async_connect(hosts, use_awaitable);
        http::request<http::string_body> req{http::verb::post, server.path + target, 11};
        req.set(http::field::host, server.host + ":" + server.port);
        req.set(http::field::content_type, "application/json");
        req.set(http::field::accept, "application/json");
        req.body() = body;
        req.prepare_payload();
        stream.expires_after(kConnectTimeout);
        co_await http::async_write(stream, req, use_awaitable);
        beast::flat_buffer buffer;
        http::response_parser<http::string_body> parser;
        parser.body_limit(8192);
        co_await http::async_read(stream, buffer, parser, use_awaitable);
        beast::error_code ignored;
        stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        co_return parser.get().body();
    }

    // Arguments by value: a coroutine keeps them in its frame (GCC 12 loses temporaries bound to
    // references across a suspension).
    awaitable<void> session(std::string target, std::string options) {
        std::string path = "/matchmake/" + target;
        std::string reply = co_await post(std::move(path), std::move(options));
        if (auto error = jsonString(reply, "error")) throw Refused(printable(*error));
        auto roomId = jsonString(reply, "roomId");
        auto processId = jsonString(reply, "processId");
        auto sessionId = jsonString(reply, "sessionId");
        if (!roomId || !processId || !sessionId || !allowed(*roomId, "", 64) ||
            !allowed(*processId, "", 64) || !allowed(*sessionId, "", 64))
            throw std::runtime_error("the server's reservation makes no sense");
        Address room = server;
        if (auto pub = jsonString(reply, "publicAddress"); pub && !parseAddress(*pub, room))
            throw std::runtime_error("the server's room address makes no sense");

        auto ex = co_await asio::this_coro::executor;
        tcp::resolver resolver(ex);
        auto next = std::make_unique<websocket::stream<beast::tcp_stream>>(ex);
        beast::get_lowest_layer(*next).expires_after(kConnectTimeout);
        auto hosts = co_await resolver.async_resolve(room.host, room.port, use_awaitable);
        co_await beast::get_lowest_layer(*next).async_connect(hosts, use_awaitable);
        beast::get_lowest_layer(*next).expires_never();
        websocket::stream_base::timeout t =
            websocket::stream_base::timeout::suggested(beast::role_type::client);
        t.handshake_timeout = kConnectTimeout;
        t.idle_timeout = std::chrono::seconds(6);
        t.keep_alive_pings = true;
        next->set_option(t);
        next->read_message_max(kMaxMessage);
        next->binary(true);
        std::string hostHeader = room.host + ":" + room.port;
        std::string wsTarget = room.path + "/" + *processId + "/" + *roomId + "?sessionId=" + *sessionId;
        co_await next->async_handshake(hostHeader, wsTarget, use_awaitable);
        ws = std::move(next);
        // Up to the welcome: the join handshake, then the room's first message.
        for (;;) {
            beast::flat_buffer buffer;
            co_await ws->async_read(buffer, use_awaitable);
            std::string bytes = beast::buffers_to_string(buffer.data());
            if (bytes.empty()) continue;
            if (uint8_t(bytes[0]) == kJoinRoom) {
                const std::string joined(1, char(kJoinRoom));
                co_await ws->async_write(asio::buffer(joined), use_awaitable);
                continue;
            }
            if (handle(bytes)) co_return;
        }
    }

    // One message from the server; true when it was the welcome.
    bool handle(const std::string& bytes) {
        const uint8_t code0 = uint8_t(bytes[0]);
        size_t at = 1;
        NetValue type, body;
        if (code0 == kError) {
            NetValue errCode, message;
            decodeMsgpack(bytes, at, errCode);
            decodeMsgpack(bytes, at, message);
            throw Refused(printable(message.asString() ? *message.asString() : "refused"));
        }
        if ((code0 != kRoomData && code0 != kRoomDataBytes) || !decodeMsgpack(bytes, at, type)) return false;
        if (at < bytes.size() && (!decodeMsgpack(bytes, at, body) || at != bytes.size())) {
            Log::line("online: a message that does not decode, dropped");
            return false;
        }
        std::string name;
        int64_t number = 0;
        if (type.asString()) {
            name = *type.asString();
            if (name != "welcome" && name != "peer" && name != "refused" && name != "ended") return false;
        } else if (type.asInt(number) && gameName(number)) {
            name = gameName(number);
        } else {
            return false;
        }
        if (!body.asMap()) return false;
        if (name == "welcome") return welcome(body);
        if (name == "ended") {
            ended = true;
            removeSeatFile();
        }
        push(name, std::move(body));
        return false;
    }

    bool welcome(NetValue body) {
        const std::string* c = body.find("code") ? body.find("code")->asString() : nullptr;
        const std::string* s = body.find("seat") ? body.find("seat")->asString() : nullptr;
        const std::string* k = body.find("key") ? body.find("key")->asString() : nullptr;
        if (!c || !validCode(*c) || !s || (*s != "host" && *s != "guest") || !k || k->size() != 32 ||
            !allowed(*k, "", 32))
            throw std::runtime_error("the room's welcome makes no sense");
        {
            std::lock_guard lock(mutex);
            code = *c;
            seat = *s;
            key = *k;
        }
        settings.code = *c;
        writeSeatFile();
        up = true;
        push("welcome", std::move(body));
        auto held = std::move(waiting);
        waiting.clear();
        for (auto& [t, b] : held) queue(t, std::move(b));
        return true;
    }

    std::string options(bool withCode) const {
        std::string o = "{\"protocol\":" + std::to_string(kProtocol);
        if (withCode && !settings.code.empty()) o += ",\"code\":\"" + settings.code + "\"";
        if (!key.empty()) o += ",\"seat\":\"" + key + "\"";
        return o + "}";
    }

    // With the seat's key: the room where it lives, or opened again from its record.
    awaitable<bool> comeBack(Clock::time_point deadline) {
        auto ex = co_await asio::this_coro::executor;
        std::string last;
        while (Clock::now() < deadline && !leaving) {
            for (bool create : {false, true}) {
                std::string target = create ? "create/carrom" : "joinById/" + settings.code;
                std::string o = options(create);
                try {
                    co_await session(std::move(target), std::move(o));
                    co_return true;
                } catch (const std::exception& e) {
                    ws.reset();
                    last = e.what();
                    if (last.find("unknown seat") != std::string::npos ||
                        last.find("is over") != std::string::npos) {
                        stale = last;
                        co_return false;
                    }
                }
            }
            asio::steady_timer timer(ex, std::chrono::milliseconds(500));
            co_await timer.async_wait(use_awaitable);
        }
        if (!leaving) pushReason("ended", "the connection did not come back (" + last + ")");
        co_return false;
    }

    awaitable<void> readLoop() {
        for (;;) {
            beast::flat_buffer buffer;
            co_await ws->async_read(buffer, use_awaitable);
            std::string bytes = beast::buffers_to_string(buffer.data());
            if (!bytes.empty()) handle(bytes);
        }
    }

    awaitable<void> run() {
        const std::string asked = settings.code;
        readSeatFile();
        try {
            if (!key.empty()) {
                auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(settings.comeBackSeconds));
                if (!co_await comeBack(deadline)) {
                    if (stale.empty()) co_return;
                    // The seat's room is over: a room of our own, or the room asked for, afresh.
                    key.clear();
                    removeSeatFile();
                    settings.code = asked;
                }
            }
            if (key.empty()) {
                std::string target = settings.host ? "create/carrom" : "joinById/" + settings.code;
                std::string o = options(settings.host);
                co_await session(std::move(target), std::move(o));
            }
        } catch (const std::exception& e) {
            ws.reset();
            pushReason("failed", e.what());
            co_return;
        }
        for (;;) {
            try {
                co_await readLoop();
            } catch (const Refused& e) {
                Log::line(std::string("online: ") + e.what());
            } catch (const std::exception&) {
            }
            up = false;
            ws.reset();
            writing = false;
            outbox.clear();
            if (ended || leaving) co_return;
            pushReason("lost", "the connection dropped");
            auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(settings.comeBackSeconds));
            if (!co_await comeBack(deadline)) {
                if (!stale.empty()) pushReason("ended", stale);
                ended = true;
                removeSeatFile();
                co_return;
            }
        }
    }
};

bool RoomLink::validCode(const std::string& code) {
    if (code.size() != kCodeLength) return false;
    for (char c : code)
        if (std::string_view(kCodeLetters).find(c) == std::string_view::npos) return false;
    return true;
}

RoomLink::RoomLink(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<RoomLink> RoomLink::open(const RoomLinkSettings& settings, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    std::string s = settings.server;
    for (const char* scheme : {"ws://", "http://"})
        if (s.starts_with(scheme)) s = s.substr(std::string_view(scheme).size());
    if (s == settings.server || !parseAddress(s, impl->server)) {
        error = "--server " + printable(settings.server) + ": a room server is ws://HOST:PORT (or http://)";
        return nullptr;
    }
    if (!settings.code.empty() && !validCode(settings.code)) {
        error = "room code " + printable(settings.code) + ": six letters, none of them I or O";
        return nullptr;
    }
    if (!settings.host && settings.code.empty()) {
        error = "joining a room needs its code";
        return nullptr;
    }
    Impl* p = impl.get();
    asio::co_spawn(p->io, p->run(), asio::detached);
    p->thread = std::thread([p] { p->io.run(); });
    return std::unique_ptr<RoomLink>(new RoomLink(std::move(impl)));
}

RoomLink::~RoomLink() {
    Impl* p = impl_.get();
    asio::post(p->io, [p] {
        p->leaving = true;
        if (p->ws) beast::get_lowest_layer(*p->ws).cancel();
    });
    // A dropped socket's coroutine ends at once; the timers of a come-back loop are short.
    auto until = Clock::now() + std::chrono::seconds(2);
    while (!p->io.stopped() && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    p->io.stop();
    p->thread.join();
}

void RoomLink::send(const std::string& type, NetValue body) {
    int t = gameType(type);
    if (!t) return;
    Impl* p = impl_.get();
    asio::post(p->io, [p, t, body = std::move(body)]() mutable { p->queue(t, std::move(body)); });
}

bool RoomLink::receive(RoomMessage& out) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->inbox.empty()) return false;
    out = std::move(impl_->inbox.front());
    impl_->inbox.pop_front();
    return true;
}

bool RoomLink::connected() const {
    return impl_->up;
}

std::string RoomLink::code() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->code;
}

std::string RoomLink::seat() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->seat;
}

void RoomLink::leave() {
    Impl* p = impl_.get();
    asio::post(p->io, [p] {
        p->leaving = true;
        p->removeSeatFile();
        if (p->ws && p->up) {
            p->outbox.push_back(std::string(1, char(kLeaveRoom)));
            p->pump();
        }
    });
}

}  // namespace irorov
