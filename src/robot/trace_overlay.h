// SPDX-License-Identifier: MIT
#pragma once
// A debug view of a traced shot over the board: the striker's leg in red, piece to piece in
// white, the last leg in green into a pocket and in cyan into the rim. The T key turns it on and
// off (off at launch); it shows the robot's chosen shot and a person's aim while the striker is
// placed; the colour-blind look draws the legs in other colours. The game never depends on it.
#include "platform/core/behaviour.h"
#include "robot/shot_trace.h"

namespace irorov {

// The colour a leg is drawn in, in the standard or the colour-blind look.
Color traceColour(ShotTrace::Leg leg, bool colourBlind);

class TraceOverlay : public Behaviour {
  public:
    static inline TraceOverlay* instance = nullptr;
    // Whether the overlay is on; lasts for the process, like the other settings.
    static inline bool shown = false;
    ShotTrace trace;

    ~TraceOverlay() override;
    void onCreate() override;
    void update() override;
    void onImmediateGui() override;

    // Traces a striker at `from` shot along `dir` with the robot's radii and masks and keeps it
    // for drawing; does nothing while the overlay is off.
    static void showShot(Vec3 from, Vec3 dir);
};

}  // namespace irorov
