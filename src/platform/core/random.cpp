#include "platform/core/random.h"

namespace irorov {
namespace {
uint64_t gState = 0x9E3779B97F4A7C15ull;
}

void Random::seed(uint64_t s) {
    gState = s * 0x9E3779B97F4A7C15ull + 1;
}

// splitmix64: small, fast and the same on every platform.
uint64_t Random::next() {
    uint64_t z = (gState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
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
