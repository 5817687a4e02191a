// SPDX-License-Identifier: MIT
// The room link on Boost.Beast: one I/O thread runs a coroutine that matchmakes over HTTP,
// holds the WebSocket, and comes back after a drop. The game thread only queues and polls.
#include "platform/net/room_link.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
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
#include "platform/net/room_protocol.h"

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

using namespace room_protocol;
// Bounds each connect, the HTTP exchange and the WebSocket handshake. The cast to int drops any
// fraction of a second.
constexpr auto kConnectTimeout = std::chrono::seconds(int(kConnectSeconds));

// Thrown when the server answers with a refusal, in matchmaking or in an error message. After the
// welcome, run() logs its reason, which it does not do for a plain drop.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

// The state shared by the two threads. The I/O thread runs run(), queue() and pump(), and once
// open() has started it, fields that are neither atomic nor under the mutex belong to it. Outgoing
// messages pass through queue() and outbox, incoming ones through handle() into inbox, which the
// game thread empties. run() takes a session() up to the welcome, stays in readLoop() until the
// connection drops, then tries comeBack().
struct RoomLink::Impl {
    RoomLinkSettings settings;
    Address server;
    asio::io_context io;
    std::thread thread;
    std::unique_ptr<websocket::stream<beast::tcp_stream>> ws;
    std::deque<std::string> outbox;                // I/O thread only
    std::deque<std::pair<int, NetValue>> waiting;  // unsent while down, I/O thread only
    // True from the start of a queued write until its handler runs, because a WebSocket stream
    // allows only one async_write at a time.
    bool writing = false;
    bool leaving = false;
    // Set when the room is over, so that run() stops at the next drop instead of coming back.
    bool ended = false;
    std::string stale;  // why the seat's key no longer opens its room
    // True from the welcome until run() notices a drop. It is atomic because connected() reads it
    // without the mutex.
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
        // With an empty path no seat is kept. Without a readable file the key stays empty, and
        // run() starts afresh.
        if (settings.seatFile.empty()) return;
        std::FILE* f = std::fopen(settings.seatFile.c_str(), "r");
        if (!f) return;
        char record[64] = {};
        const size_t n = std::fread(record, 1, sizeof record - 1, f);
        std::fclose(f);
        readSeat(std::string(record, n), settings, key);
    }
    void writeSeatFile() {
        if (settings.seatFile.empty()) return;
        // The record goes to a temporary file that is renamed only when it was written in full, so
        // a failed write leaves the old record as it was.
        std::string tmp = settings.seatFile + ".tmp";
        std::FILE* f = std::fopen(tmp.c_str(), "w");
        if (!f) return;
        std::string c, k;
        {
            // Held only for the two copies, so the game thread does not wait for the disk.
            std::lock_guard lock(mutex);
            c = code;
            k = key;
        }
        const std::string record = seatRecord(c, k);
        bool ok = std::fwrite(record.data(), 1, record.size(), f) == record.size();
        // fclose() writes out what is still buffered, so its failure counts too. It stands first
        // in the expression so that the file is closed even after a short write.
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
            // An aim is dropped while the link is down. Other messages wait, and welcome() sends
            // them.
            if (type != kAim) waiting.emplace_back(type, std::move(body));
            return;
        }
        outbox.push_back(gameBytes(type, std::move(body), settings.code));
        pump();
    }
    void pump() {
        // Starts a write when none is running, and the handler calls it again until outbox is
        // empty. A message queued during a write therefore only needs to be in outbox.
        if (writing || outbox.empty() || !ws) return;
        writing = true;
        // asio::buffer() does not own the bytes, so the string stays at the front of outbox until
        // the handler runs. Adding to the back of a deque does not move it.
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
        // Sets Content-Length from the body, so it has to come after the body is filled in.
        req.prepare_payload();
        // The first deadline began before the connect. Setting it again gives the write and the
        // reply a full allowance of their own.
        stream.expires_after(kConnectTimeout);
        co_await http::async_write(stream, req, use_awaitable);
        beast::flat_buffer buffer;
        http::response_parser<http::string_body> parser;
        // Set before the read, so that a longer reply fails the read with an error instead of
        // filling memory.
        parser.body_limit(kMaxReply);
        co_await http::async_read(stream, buffer, parser, use_awaitable);
        beast::error_code ignored;
        // The reply is complete by now, so an error in closing changes nothing.
        stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        co_return parser.get().body();
    }

    // Arguments by value: a coroutine keeps them in its frame (GCC 12 loses temporaries bound to
    // references across a suspension).
    awaitable<void> session(std::string target, std::string options) {
        std::string reply = co_await post(std::move(target), std::move(options));
        Reservation reserved;
        std::string reason;
        // Both failures leave as exceptions carrying the reason. comeBack() hands that text to
        // staleSeat(), and run() reports it when a first connection fails.
        switch (readReservation(reply, server, reserved, reason)) {
            case Reply::Reserved:
                break;
            case Reply::Refused:
                throw Refused(reason);
            case Reply::Nonsense:
                throw std::runtime_error(reason);
        }
        const Address& room = reserved.room;

        auto ex = co_await asio::this_coro::executor;
        tcp::resolver resolver(ex);
        auto next = std::make_unique<websocket::stream<beast::tcp_stream>>(ex);
        beast::get_lowest_layer(*next).expires_after(kConnectTimeout);
        auto hosts = co_await resolver.async_resolve(room.host, room.port, use_awaitable);
        co_await beast::get_lowest_layer(*next).async_connect(hosts, use_awaitable);
        // The deadline of the TCP stream must be off before the WebSocket's own timeouts take
        // over, or the connect limit would cut off the running session.
        beast::get_lowest_layer(*next).expires_never();
        websocket::stream_base::timeout t =
            websocket::stream_base::timeout::suggested(beast::role_type::client);
        t.handshake_timeout = kConnectTimeout;
        // Pings go out while the line is quiet, so an idle but living connection stays open, and a
        // dead one fails the pending read after about 6 seconds.
        t.idle_timeout = std::chrono::seconds(6);
        t.keep_alive_pings = true;
        next->set_option(t);
        next->read_message_max(kMaxMessage);
        next->binary(true);
        std::string hostHeader = room.host + ":" + room.port;
        co_await next->async_handshake(hostHeader, reserved.target, use_awaitable);
        // Until here the stream is local, so a failed connect or handshake destroys it without
        // touching ws.
        ws = std::move(next);
        // Up to the welcome: the join handshake, then the room's first message.
        for (;;) {
            beast::flat_buffer buffer;
            co_await ws->async_read(buffer, use_awaitable);
            std::string bytes = beast::buffers_to_string(buffer.data());
            if (bytes.empty()) continue;
            if (uint8_t(bytes[0]) == kJoinRoom) {
                // Written directly rather than through pump(): up is still false, so queue() holds
                // messages back and no other write is running.
                const std::string joined = joinedBytes();
                co_await ws->async_write(asio::buffer(joined), use_awaitable);
                continue;
            }
            if (handle(bytes)) co_return;
        }
    }

    // One message from the server; true when it was the welcome.
    bool handle(const std::string& bytes) {
        // An error message throws out of session() or readLoop(), whichever is reading. Anything
        // else that is not a message is ignored.
        Incoming in = decode(bytes);
        if (in.kind == Incoming::Kind::Error) throw Refused(in.reason);
        if (in.kind != Incoming::Kind::Message) return false;
        if (in.message.type == "welcome") return welcome(std::move(in.message.body));
        if (in.message.type == "ended") {
            // The server's message ends the room for good: run() will not come back after the
            // connection closes, and without the file a later start does not ask for this seat.
            ended = true;
            removeSeatFile();
        }
        push(std::move(in.message.type), std::move(in.message.body));
        return false;
    }

    bool welcome(NetValue body) {
        Seat s;
        if (!readWelcome(body, s)) throw std::runtime_error("the room's welcome makes no sense");
        {
            // Released before writeSeatFile(), which takes the same mutex; holding it there would
            // deadlock.
            std::lock_guard lock(mutex);
            code = s.code;
            seat = s.seat;
            key = s.key;
        }
        // queue() stamps this code on each message, so it must be set before the held ones go out
        // below.
        settings.code = s.code;
        writeSeatFile();
        // Must come before the loop below, since queue() puts messages back into waiting while up
        // is false.
        up = true;
        push("welcome", std::move(body));
        // Taken out first, because queue() may itself add to waiting. The clear() is needed
        // because a moved-from deque is not certain to be empty.
        auto held = std::move(waiting);
        waiting.clear();
        for (auto& [t, b] : held) queue(t, std::move(b));
        return true;
    }

    // With the seat's key: the room where it lives, or opened again from its record.
    awaitable<bool> comeBack(Clock::time_point deadline) {
        auto ex = co_await asio::this_coro::executor;
        std::string last;
        while (Clock::now() < deadline && !leaving) {
            for (bool create : {false, true}) {
                // The key is read without the mutex because only this thread writes it.
                Request r = matchmake(create, settings.code, key);
                try {
                    co_await session(std::move(r.target), std::move(r.body));
                    co_return true;
                } catch (const std::exception& e) {
                    // The session may have failed after ws was set, so the dead stream goes before
                    // the next try.
                    ws.reset();
                    last = e.what();
                    // Trying again cannot help a stale seat. The reason is kept in stale, by which
                    // run() tells this case from a deadline that ran out.
                    if (staleSeat(last)) {
                        stale = last;
                        co_return false;
                    }
                }
            }
            // Waits once after both tries have failed. It stands outside the handler because
            // co_await is not allowed in a catch block.
            asio::steady_timer timer(ex, std::chrono::milliseconds(int(kRetrySeconds * 1000)));
            co_await timer.async_wait(use_awaitable);
        }
        // Reports only a deadline that ran out. A stale seat has returned above, and its reason is
        // left to run().
        if (!leaving) pushReason("ended", "the connection did not come back (" + last + ")");
        co_return false;
    }

    // Has no normal end: a drop, a cancel() or a refusal thrown by handle() leaves it as an
    // exception, which run() catches.
    awaitable<void> readLoop() {
        for (;;) {
            beast::flat_buffer buffer;
            co_await ws->async_read(buffer, use_awaitable);
            std::string bytes = beast::buffers_to_string(buffer.data());
            if (!bytes.empty()) handle(bytes);
        }
    }

    awaitable<void> run() {
        // Reading the seat file may change settings, so the code first asked for is kept for a
        // fresh start when the saved seat is stale.
        const std::string asked = settings.code;
        readSeatFile();
        try {
            if (!key.empty()) {
                auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(settings.comeBackSeconds));
                if (!co_await comeBack(deadline)) {
                    // Here the deadline ran out or the player is leaving. The seat file stays, so
                    // a later start can try the seat again.
                    if (stale.empty()) co_return;
                    // The seat's room is over: a room of our own, or the room asked for, afresh.
                    key.clear();
                    removeSeatFile();
                    settings.code = asked;
                }
            }
            if (key.empty()) {
                // The first connection gets a single try: a failure is reported as "failed" and
                // ends run(), unlike a drop later on.
                Request r = matchmake(settings.host, settings.code, key);
                co_await session(std::move(r.target), std::move(r.body));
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
            // Clears what belonged to the dead stream. With up still true, queue() would not hold
            // new messages for the next welcome, and with writing still true, pump() would not
            // start on the new stream. Messages left in outbox are dropped, not sent again.
            up = false;
            ws.reset();
            writing = false;
            outbox.clear();
            if (ended || leaving) co_return;
            pushReason("lost", "the connection dropped");
            auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(settings.comeBackSeconds));
            if (!co_await comeBack(deadline)) {
                // comeBack() has already reported a deadline that ran out, so only the stale case
                // still needs its message.
                if (!stale.empty()) pushReason("ended", stale);
                ended = true;
                removeSeatFile();
                co_return;
            }
        }
    }
};

RoomLink::RoomLink(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Returns null with error set when the settings fail their check, before a thread exists. Success
// means only that the attempt has begun: the outcome comes through receive() as "welcome",
// "failed" or "ended".
std::unique_ptr<RoomLink> RoomLink::open(const RoomLinkSettings& settings, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    // No TLS here: the desktop reaches its room server on ws:// only.
    if (!checkSettings(settings, false, impl->server, error)) return nullptr;
    Impl* p = impl.get();
    // Spawned before the thread starts, since io.run() returns at once when it has no work. The
    // pointer p stays good when impl is moved, because the Impl itself stays where it is on the
    // heap.
    asio::co_spawn(p->io, p->run(), asio::detached);
    p->thread = std::thread([p] { p->io.run(); });
    return std::unique_ptr<RoomLink>(new RoomLink(std::move(impl)));
}

// Asks the coroutine to end, gives it about two seconds, then stops the loop. The join must come
// before impl_ is destroyed, as the thread uses it until then.
RoomLink::~RoomLink() {
    Impl* p = impl_.get();
    asio::post(p->io, [p] {
        p->leaving = true;
        // Makes a pending read fail, which brings run() to its check of leaving.
        if (p->ws) beast::get_lowest_layer(*p->ws).cancel();
    });
    // A dropped socket's coroutine ends at once; the timers of a come-back loop are short.
    auto until = Clock::now() + std::chrono::seconds(2);
    // The context counts as stopped once run() has returned and no handler is left, so a quick end
    // cuts the wait short.
    while (!p->io.stopped() && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    p->io.stop();
    p->thread.join();
}

void RoomLink::send(const std::string& type, NetValue body) {
    // A type that gameType() does not know gives 0, and the message is dropped without notice.
    int t = gameType(type);
    if (!t) return;
    Impl* p = impl_.get();
    // Only the I/O thread may touch the queues, so the body moves into a handler that runs there.
    // The lambda is mutable so that the body can be moved on.
    asio::post(p->io, [p, t, body = std::move(body)]() mutable { p->queue(t, std::move(body)); });
}

// Takes the oldest message, one a call, so the caller repeats it until it returns false.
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

// Gives up the seat: the file goes, and leaving keeps run() from coming back. The leave message
// goes out only on a live link, behind those already in outbox. The connection is not closed here,
// and a come-back loop sees the flag at its next check.
void RoomLink::leave() {
    Impl* p = impl_.get();
    asio::post(p->io, [p] {
        p->leaving = true;
        p->removeSeatFile();
        if (p->ws && p->up) {
            p->outbox.push_back(leaveBytes());
            p->pump();
        }
    });
}

}  // namespace irorov
