// SPDX-License-Identifier: MIT
#pragma once
// The game's one source of randomness; seeded with --seed so runs repeat.
#include <cstdint>

namespace irorov {

class Random {
  public:
    static void seed(uint64_t s);
    // Uniform in [lo, hi).
    static float range(float lo, float hi);
    // Uniform integer in [lo, hi).
    static int range(int lo, int hi);
    static uint64_t next();
};

}  // namespace irorov
