// SPDX-License-Identifier: MIT
#include "online/online_session.h"

#include <filesystem>

#include "platform/core/log.h"

namespace irorov {

namespace {
// Keeps the one online session in a function-local static and hands its messages over in order of
// arrival. start() puts a session there only once its link is open. Before the match, poll() reads
// the link and moves the stage on, storing in early_ what the match will still need; next() then
// empties early_ before it reads the link itself.
std::unique_ptr<OnlineSession>& running() {
    static std::unique_ptr<OnlineSession> s;
    return s;
}
std::string reasonOf(const RoomMessage& m) {
    const NetValue* r = m.body.find("reason");
    return r && r->asString() ? *r->asString() : m.type;
}
}  // namespace

OnlineSession* OnlineSession::current() {
    return running().get();
}

bool OnlineSession::start(const RoomLinkSettings& settings, std::string& error) {
    auto s = std::make_unique<OnlineSession>();
    s->link_ = RoomLink::open(settings, error);
    if (!s->link_) return false;
    s->host_ = settings.host;
    // A link that fails to open has returned by now, so the session already running survives a
    // failed start.
    running().reset();  // one room at a time
    running() = std::move(s);
    return true;
}

std::string OnlineSession::seatFile(const std::string& role) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(Log::stateFile()).parent_path();
    std::error_code ec;
    fs::create_directories(dir, ec);
    return (dir / ("online-" + role + ".txt")).string();
}

void OnlineSession::stop() {
    running().reset();
}

OnlineSession::Stage OnlineSession::poll() {
    RoomMessage m;
    // The loop ends on the message that makes the stage Ready or Failed; whatever follows stays in
    // the link for next().
    while (stage_ != Stage::Ready && stage_ != Stage::Failed && link_->receive(m)) {
        if (m.type == "failed" || m.type == "ended") {
            reason_ = reasonOf(m);  // shown, not logged: when it comes depends on the network
            stage_ = Stage::Failed;
        } else if (m.type == "welcome") {
            const NetValue* peer = m.body.find("peer");
            bool present = false;
            if (peer) peer->asBool(present);
            host_ = link_->seat() == "host";
            Log::line("online: room " + link_->code() + ", seat " + link_->seat());
            stage_ = present ? Stage::Ready : Stage::Waiting;
        } else if (m.type == "peer") {
            const NetValue* p = m.body.find("present");
            bool present = false;
            if (p) p->asBool(present);
            if (present) stage_ = Stage::Ready;
        }
        // The move comes last because the branches above still read m. A welcome is kept too,
        // since the match takes its turn and board from it.
        if (m.type != "failed") early_.push_back(std::move(m));
    }
    return stage_;
}

bool OnlineSession::next(RoomMessage& out) {
    if (!early_.empty()) {
        out = std::move(early_.front());
        early_.pop_front();
        return true;
    }
    return link_->receive(out);
}

}  // namespace irorov
