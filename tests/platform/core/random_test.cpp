// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

#include "platform/core/random.h"

namespace irorov {
namespace {

std::vector<uint64_t> draws(uint64_t seed, int n) {
    Random::seed(seed);
    std::vector<uint64_t> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::next());
    return out;
}

// Neighbouring seeds are different matches: no draw of one stream turns up anywhere in the
// first thousand draws of the next seed's stream (a shifted copy would share all but one).
TEST(Random, NeighbouringSeedsShareNoDraws) {
    for (uint64_t s : {0ull, 1ull, 2ull, 41ull, 1000ull, 0xFFFFFFFFull, ~0ull - 1}) {
        std::vector<uint64_t> a = draws(s, 1000);
        std::unordered_set<uint64_t> seen(a.begin(), a.end());
        for (uint64_t d : draws(s + 1, 1000))
            ASSERT_FALSE(seen.count(d)) << "seeds " << s << " and " << s + 1;
    }
}

TEST(Random, TheSameSeedRepeatsAndRangesHoldTheirBounds) {
    EXPECT_EQ(draws(7, 50), draws(7, 50));
    Random::seed(7);
    for (int i = 0; i < 10000; ++i) {
        float f = Random::range(-3.0f, 3.0f);
        ASSERT_GE(f, -3.0f);
        ASSERT_LT(f, 3.0f);
        int k = Random::range(2, 5);
        ASSERT_GE(k, 2);
        ASSERT_LT(k, 5);
    }
    EXPECT_EQ(Random::range(4, 4), 4);
}

}  // namespace
}  // namespace irorov
