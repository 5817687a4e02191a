// SPDX-License-Identifier: MIT
#include "online/online_match.h"

#include <cmath>

#include "match/game_manager_3d.h"
#include "online/board_sync.h"
#include "online/online_session.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"
#include "screens/screen_calls.h"
#include "striker/stiker_controller_for_23d.h"
#include "striker/striker_anim.h"

namespace irorov {

namespace {
constexpr double kAimInterval = 0.05;  // seconds: about 20 aim updates a second

int64_t intField(const NetValue& body, const char* key, int64_t fallback) {
    int64_t v = fallback;
    if (const NetValue* f = body.find(key)) f->asInt(v);
    return v;
}
const std::string* stringField(const NetValue& body, const char* key) {
    const NetValue* f = body.find(key);
    return f ? f->asString() : nullptr;
}
// A shot's or an aim's spot and pull, checked as the server checks them.
bool readAim(const NetValue& body, float& x, Vec3& pull) {
    double vx, dx, dz;
    const NetValue *fx = body.find("x"), *fdx = body.find("dx"), *fdz = body.find("dz");
    if (!fx || !fdx || !fdz || !fx->asNumber(vx) || !fdx->asNumber(dx) || !fdz->asNumber(dz)) return false;
    if (std::fabs(vx) > 5 || std::fabs(dx) > 2.5 || std::fabs(dz) > 2.5) return false;
    x = float(vx);
    pull = {float(dx), 0, float(dz)};
    return true;
}
// The striker waits on a baseline and neither of the hand-over's glides is still on its way
// (a glide's end prepares its own turn).
bool handedOver(StikerControllerFor23D* sc) {
    if (!sc || !sc->isStrikerSet) return false;
    for (Object* o : {sc->strikerEnable, sc->strikerDisable})
        if (auto* a = o ? o->get<strikerAnim>() : nullptr; a && a->isStartAnim) return false;
    return true;
}
}  // namespace

OnlineMatch::~OnlineMatch() {
    if (instance == this) instance = nullptr;
    // Leaving the match (or its end) closes the room; a program that closes keeps its seat.
    if (session_ && OnlineSession::current() == session_ && (over_ || !session_->closing))
        session_->link().leave();
    StikerControllerFor23D::onShot = nullptr;
    StikerControllerFor23D::onTimedOut = nullptr;
    StikerControllerFor23D::onResolved = chainedResolved_;
}

OnlineMatch::OnlineMatch() {
    method("goHome", [this] { goHome(); });
}

// The log's line, and a short notice over the board for the player.
void OnlineMatch::say(const std::string& text, const std::string& shown) {
    Log::line("online: " + text);
    if (StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D; sc && !shown.empty())
        sc->showTurnOfPlayer(shown);
}

void OnlineMatch::goHome() {
    if (!screen_calls::sceneChanging()) screen_calls::fadeForward("home_screen");
}

bool OnlineMatch::myTurn() const {
    StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
    return sc && sc->strikeDirection == mine_;
}

void OnlineMatch::start() {
    instance = this;
    session_ = OnlineSession::current();
    if (!session_) return;
    host_ = session_->isHost();
    mine_ = host_ ? Direction::Down : Direction::Up;
    StikerControllerFor23D::onShot = [this](Vec3 spot, Vec3 pull) {
        StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
        if (!session_ || !sc || sc->handsOff) return;  // the other device's shot, played here
        const Time& t = engine().time();
        int64_t step = std::lround(t.time / t.fixedDeltaTime);
        lastShot_ = {"shot", NetValue::map({{"turn", NetValue(turn_)},
                                            {"x", NetValue(double(spot.x))},
                                            {"dx", NetValue(double(pull.x))},
                                            {"dz", NetValue(double(pull.z))},
                                            {"step", NetValue(step)}})};
        lastShotOnline_ = session_->link().connected();
        session_->link().send(lastShot_.type, lastShot_.body);
        Log::line("online: turn " + std::to_string(turn_) + " shot sent at step " + std::to_string(step));
    };
    StikerControllerFor23D::onTimedOut = [this] {
        if (!session_ || !myTurn()) return;
        lastShot_ = {"timeout", NetValue::map({{"turn", NetValue(turn_)}})};
        lastShotOnline_ = session_->link().connected();
        session_->link().send(lastShot_.type, lastShot_.body);
    };
    chainedResolved_ = StikerControllerFor23D::onResolved;
    StikerControllerFor23D::onResolved = [this] {
        if (chainedResolved_) chainedResolved_();
        resolved();
    };
    say(std::string("playing as ") + (host_ ? "Player1 (host)" : "Player2 (guest)") + " in room " +
        session_->code());
}

void OnlineMatch::resolved() {
    const int done = turn_++;
    if (!host_ || !session_) return;
    StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
    RestingBoard b = readBoard(engine());
    if (sc) b.next = sc->handedTo;
    over_ = over_ || b.over;
    lastRest_ = {"rest", b.toMessage(done)};
    session_->link().send(lastRest_.type, lastRest_.body);
    Log::line("online: turn " + std::to_string(done) + " rests, hash " + std::to_string(b.hash()));
}

void OnlineMatch::resendRest(int64_t roomTurn) {
    if (host_ && !lastRest_.type.empty() && intField(lastRest_.body, "turn", 0) == roomTurn)
        session_->link().send(lastRest_.type, lastRest_.body);
}

void OnlineMatch::takeBoard(const RoomMessage& m) {
    RestingBoard host;
    std::string error;
    if (!host.fromMessage(m.body, error)) {
        Log::line("online: a resting board refused: " + error);
        return;
    }
    StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
    RestingBoard here = readBoard(engine());
    if (sc) here.next = sc->handedTo;
    over_ = over_ || host.over;
    if (here.hash() == host.hash()) return;
    Log::line("online: the board differs from the host's (" + std::to_string(here.hash()) + " here, " +
              std::to_string(host.hash()) + " there): taking the host's");
    applyBoard(engine(), host);
    if (sc && sc->isStrikerSet && sc->strikeDirection != host.next) {
        if (host.next == Direction::Down)
            sc->DirectionDown();
        else
            sc->DirectionUp();
    }
    if (sc) sc->handedTo = host.next;
}

bool OnlineMatch::handle(const RoomMessage& m) {
    StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
    const std::string& t = m.type;
    if (t == "welcome") {
        // Back in the room: a board newer than ours is the host's word on where the match is.
        int64_t turn = intField(m.body, "turn", turn_);
        const NetValue* rest = m.body.find("rest");
        if (turn > turn_ && rest && rest->asMap()) {
            if (!handedOver(sc)) return false;  // after the opening's hand-over
            say("resuming at turn " + std::to_string(turn));
            takeBoard({"rest", *rest});
            turn_ = int(turn);
            rested_ = turn_ - 1;
            const NetValue* shot = m.body.find("shot");
            // The shot in play when we went: played here too, whoever's it was.
            if (shot && shot->asMap()) waiting_.insert(waiting_.begin() + 1, {"replay", *shot});
        } else if (turn == turn_) {
            // What reached the room while we were away: the host's board of the turn before
            // (relayed to nobody when the server went down between keeping and sending it),
            // then the other player's shot of this turn, in that order.
            auto next = waiting_.begin() + 1;
            if (!host_ && rest && rest->asMap()) next = waiting_.insert(next, {"rest", *rest}) + 1;
            const NetValue* shot = m.body.find("shot");
            const std::string* shooter = stringField(m.body, "shooter");
            if (shot && shot->asMap() && shooter && *shooter != (host_ ? "host" : "guest"))
                waiting_.insert(next, {"shot", *shot});
        }
        // What we sent that the room never kept (it went down with it): sent again.
        const std::string* phase = stringField(m.body, "phase");
        // (One sent while the link was down waits in the link and goes out by itself.)
        if (!lastShot_.type.empty() && lastShotOnline_ && intField(lastShot_.body, "turn", 0) == turn &&
            phase && *phase == "aiming")
            session_->link().send(lastShot_.type, lastShot_.body);
        resendRest(turn);
        return true;
    }
    if (t == "peer") {
        bool present = false;
        if (const NetValue* p = m.body.find("present")) p->asBool(present);
        peerAway_ = !present;
        const char* other = host_ ? "Player 2" : "Player 1";
        say(present ? "the other player is here" : "the other player lost the connection",
            std::string(other) + (present ? " is here" : " lost the connection"));
        return true;
    }
    if (t == "refused") {
        const std::string* what = stringField(m.body, "what");
        const std::string* why = stringField(m.body, "reason");
        Log::line("online: the room refused our " + (what ? *what : std::string("message")) + ": " +
                  (why ? *why : std::string("?")));
        return true;
    }
    if (t == "ended" || t == "lost") {
        const std::string* why = stringField(m.body, "reason");
        const std::string reason = why ? *why : std::string("?");
        if (t == "ended") {
            over_ = true;
            say("the match is over: " + reason, "The online match is over");
            callAfter("goHome", 3);
        } else {
            say("connection lost, coming back: " + reason, "Connection lost");
        }
        return true;
    }
    const int64_t turn = intField(m.body, "turn", -1);
    if (turn < 1) return true;
    if (t == "rest") {
        if (host_ || turn <= rested_) return true;
        if (turn >= turn_) return false;  // our own resolution of that turn is still going on
        takeBoard(m);
        rested_ = int(turn);
        return true;
    }
    // The other player's shot of a turn whose board the room lost with its server: the room
    // takes that board now.
    if (turn < turn_ && host_ && t == "shot") resendRest(turn);
    if (turn < turn_) return true;  // a turn already over here
    const bool theirs = handedOver(sc) && sc->strikeDirection != mine_;
    if (t == "aim") {
        float x;
        Vec3 pull;
        bool held = false;
        if (const NetValue* h = m.body.find("held")) h->asBool(held);
        if (turn == turn_ && theirs && readAim(m.body, x, pull)) sc->showRemoteAim(x, pull, held);
        return true;
    }
    const bool replay = t == "replay";
    if (turn > turn_ || !(theirs || (replay && handedOver(sc)))) return false;
    if (t == "shot" || replay) {
        float x;
        Vec3 pull;
        if (!readAim(m.body, x, pull)) {
            Log::line("online: a shot that makes no sense, dropped");
            return true;
        }
        Log::line("online: turn " + std::to_string(turn) +
                  (replay ? " shot played again" : " shot received") + ", released at step " +
                  std::to_string(intField(m.body, "step", -1)));
        sc->handsOff = true;  // played here, never sent again
        sc->playRemoteShot(x, pull);
    } else if (t == "timeout") {
        Log::line("online: turn " + std::to_string(turn) + " timed out on the other device");
        sc->timeOut();
    }
    return true;
}

void OnlineMatch::sendAim(StikerControllerFor23D& sc) {
    aimClock_ += engine().time().deltaTime;
    if (aimClock_ < kAimInterval) return;
    aimClock_ = 0;
    Vec3 pull = sc.isTouched ? sc.forcePos : Vec3{};
    float x = sc.object().position().x;
    char key[96];
    std::snprintf(key, sizeof key, "%d %.4f %.4f %.4f %d", turn_, double(x), double(pull.x), double(pull.z),
                  int(sc.isTouched));
    if (lastAim_ == key) return;  // only what changed
    lastAim_ = key;
    session_->link().send("aim", NetValue::map({{"turn", NetValue(turn_)},
                                                {"x", NetValue(double(x))},
                                                {"dx", NetValue(double(pull.x))},
                                                {"dz", NetValue(double(pull.z))},
                                                {"held", NetValue(sc.isTouched)}}));
}

void OnlineMatch::update() {
    if (!session_) return;
    RoomMessage m;
    while (session_->next(m)) waiting_.push_back(std::move(m));
    while (!waiting_.empty() && handle(waiting_.front())) waiting_.pop_front();

    StikerControllerFor23D* sc = StikerControllerFor23D::InstanceFor23D;
    if (!sc) return;
    // While a seat is empty, say so every few seconds: the room holds it a minute.
    noticeClock_ += engine().time().deltaTime;
    if (!over_ && noticeClock_ > 2.5 && (peerAway_ || !session_->link().connected())) {
        noticeClock_ = 0;
        sc->showTurnOfPlayer(!session_->link().connected()
                                 ? std::string("Connection lost: coming back")
                                 : std::string(host_ ? "Player 2" : "Player 1") + " is away");
    }
    // Our turn once the host's board of the turn before is here (the host's own is the board).
    const bool ready = host_ || rested_ >= turn_ - 1;
    sc->handsOff = over_ || !myTurn() || !ready;
    if (sc->isStrikerSet) {
        Slider* mineSlider = mine_ == Direction::Down ? sc->DownS : sc->UpS;
        Slider* theirSlider = mine_ == Direction::Down ? sc->UpS : sc->DownS;
        if (theirSlider) theirSlider->interactable = false;
        if (mineSlider) mineSlider->interactable = !sc->handsOff;
        if (!sc->handsOff) sendAim(*sc);
    }
}

}  // namespace irorov
