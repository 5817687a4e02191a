// SPDX-License-Identifier: MIT
#include "platform/core/random.h"

namespace irorov {
namespace {
constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;
uint64_t gState = kGolden;

// splitmix64's output function: small, fast and the same on every platform.
uint64_t mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

// The seed goes through the mixer: the stream steps the state by kGolden, so a state of
// s * kGolden would make seed s + 1 replay seed s one draw later.
void Random::seed(uint64_t s) {
    gState = mix(s + kGolden);
}

uint64_t Random::next() {
    return mix(gState += kGolden);
}

float Random::range(float lo, float hi) {
    double u = double(next() >> 11) * (1.0 / 9007199254740992.0);
    return float(lo + (hi - lo) * u);
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + int(next() % uint64_t(hi - lo));
}

}  // namespace irorov
