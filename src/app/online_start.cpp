// SPDX-License-Identifier: MIT
#include "app/online_start.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "online/online_session.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"

namespace irorov {

namespace {
// Opens an online session and, if asked to wait, polls it until it is ready, has failed or this
// many wall seconds have passed. Later, paceOnline holds the running match to the wall clock.
constexpr double kWaitSeconds = 120;

}  // namespace

int startOnline(const Options& o, bool wait, std::string& error) {
    RoomLinkSettings s;
    s.server = o.server;
    s.host = o.online == "host";
    s.code = o.onlineCode;
    s.seatFile = OnlineSession::seatFile(o.online);
    // A refused start returns 2, like a bad argument; failures while waiting return 1.
    if (!OnlineSession::start(s, error)) return 2;
    if (!wait) return 0;
    OnlineSession& session = *OnlineSession::current();
    double until = wallSeconds() + kWaitSeconds;
    bool told = false;
    for (;;) {
        OnlineSession::Stage stage = session.poll();
        if (stage == OnlineSession::Stage::Ready) return 0;
        if (stage == OnlineSession::Stage::Failed) {
            error = "online: " + session.reason();
            return 1;
        }
        if (stage == OnlineSession::Stage::Waiting && !told) {
            // A person (or a test) hands the code to the other player.
            std::fprintf(stderr, "irorov: room %s, waiting for the other player\n", session.code().c_str());
            told = true;
        }
        if (wallSeconds() > until) {
            error = "online: nobody came to the room within two minutes";
            return 1;
        }
        // A short pause keeps the polling from occupying a whole processor core.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void paceOnline(double gameTime, double speed) {
    static double start = -1;
    // The first call fixes the origin: at game time 2 and speed 4 it lies 0.5 s back.
    if (start < 0) start = wallSeconds() - gameTime / speed;
    double wait = start + gameTime / speed - wallSeconds();
    // Waits are measured from that fixed origin, so oversleeping doesn't add up and a late run
    // skips sleeping until it catches up.
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace irorov
