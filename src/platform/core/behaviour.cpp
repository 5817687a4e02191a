// SPDX-License-Identifier: MIT
#include "platform/core/behaviour.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace irorov {

void Behaviour::callAfter(const std::string& m, double delay) {
    engine().scheduleCall(*this, m, delay, 0);
}

void Behaviour::callRepeating(const std::string& m, double first, double rate) {
    // A rate of zero or less becomes 0, which the engine treats as a single call: it is erased
    // once due.
    engine().scheduleCall(*this, m, first, rate > 0 ? rate : 0);
}

void Behaviour::cancelCalls() {
    engine().cancelCalls(*this, nullptr);
}
void Behaviour::cancelCalls(const std::string& m) {
    engine().cancelCalls(*this, &m);
}
bool Behaviour::hasPendingCall(const std::string& m) const {
    return engine().hasCall(*this, m);
}

bool Behaviour::callMethod(const std::string& m) {
    auto it = methods_.find(m);
    if (it == methods_.end()) {
        logOnce("method:" + m, "no method named " + m + " on " + object().name);
        return false;
    }
    // Registering the same name again would otherwise replace the function while it runs.
    auto fn = it->second;  // the call may register methods
    fn();
    return true;
}

void Behaviour::startRoutine(Routine routine) {
    // The engine takes over the handle, resumes it before returning, and destroys it when it
    // finishes, throws or is stopped.
    Routine::Handle h = routine.release();
    if (!h) return;
    engine().addRoutine(*this, h);
}

void Behaviour::stopAllRoutines() {
    engine().stopRoutines(*this);
}

void Behaviour::onLiveChanged(bool live) {
    engine().behaviourLiveChanged(*this, live);
}

void Behaviour::onRemoved() {
    Engine& e = engine();
    // Queued calls and routines point at this behaviour, so they are dropped before its object is
    // freed.
    e.cancelCalls(*this, nullptr);
    e.stopRoutines(*this);
    // A behaviour that was never live gets no destroy hook.
    if (onCreateRan_) e.guard("destroy", [this] { onDestroy(); });
}

}  // namespace irorov
