// SPDX-License-Identifier: MIT
// A board's future depends on the input alone: the same break, played at any frame rate, ends
// with every piece in the same place, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "support/match_fixture.h"

namespace irorov {
namespace {

using testing::Match;

struct Rate {
    const char* name;
    double dt;  // the frame time; 0: random frame times between 1/144 and 1/30 s
};

void PrintTo(const Rate& r, std::ostream* os) {
    *os << r.name;
}

// Where every piece lies once the break has settled and the next turn is ready.
std::vector<Vec3> breakAt(const Rate& rate) {
    Match m;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> pick(1.0 / 144, 1.0 / 30);
    auto frame = [&] { m.headless().frames(1, rate.dt > 0 ? rate.dt : pick(rng)); };
    // A full pull, a little off the straight line so that the rosette breaks unevenly.
    Input& in = *m.engine().system<Input>();
    Camera& cam = *Camera::main();
    Vec3 s = m.sc().object().position();
    in.push({InputKind::Press, cam.worldToWindow({s.x, 20, s.z})});
    frame();
    in.push({InputKind::Move, cam.worldToWindow({s.x + 0.1f, 20, s.z - 2.2f})});
    frame();
    in.push({InputKind::Release, cam.worldToWindow({s.x + 0.1f, 20, s.z - 2.2f})});
    frame();
    EXPECT_FALSE(m.sc().isStrikerSet) << "no shot";
    double end = m.engine().time().time + 20;
    while (!m.sc().isStrikerSet && m.engine().time().time < end) frame();
    EXPECT_TRUE(m.sc().isStrikerSet) << "the break never settled";
    std::vector<Vec3> at;
    for (Object* o : m.engine().sceneOrder())
        if (o->tag == "Carrommen" || o->tag == "Queen") at.push_back(o->position());
    return at;
}

class FrameRate : public ::testing::TestWithParam<Rate> {};

TEST_P(FrameRate, TheBreakEndsWhereItEndsAtSixtyFramesASecond) {
    static const std::vector<Vec3> reference = breakAt({"60", 1.0 / 60});
    std::vector<Vec3> at = breakAt(GetParam());
    ASSERT_EQ(at.size(), reference.size());
    int spread = 0;  // the break scattered the rosette
    for (Vec3 p : reference) spread += std::hypot(p.x, p.z) > 1.5f;
    ASSERT_GT(spread, 5);
    for (size_t i = 0; i < at.size(); ++i)
        EXPECT_EQ(at[i], reference[i]) << "piece " << i << " at " << at[i].x << " " << at[i].z
                                       << ", at 60 frames/s " << reference[i].x << " " << reference[i].z;
}

const Rate kRates[] = {
    {"At30", 1.0 / 30},
    {"At60", 1.0 / 60},
    {"At144", 1.0 / 144},
    {"AtRandomFrameTimes", 0},
};

INSTANTIATE_TEST_SUITE_P(Rates, FrameRate, ::testing::ValuesIn(kRates),
                         [](const ::testing::TestParamInfo<Rate>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace irorov
