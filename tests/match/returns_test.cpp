// SPDX-License-Identifier: MIT
// Pieces put back on the board: the first free return spots in order, reserved at once.
#include <gtest/gtest.h>

#include "match/kukri_script_3d.h"
#include "platform/physics/collider.h"
#include "support/match_fixture.h"

namespace irorov {
namespace {

using testing::Match;

// Every piece but three white men away from the centre, along the left and right edges; the
// queen where `queen` says.
std::string clearCentre(const std::string& queen) {
    std::string b = "tray White 3\n";
    for (int i = 0; i < 6; ++i) b += "White -4.4 " + std::to_string(-3.0 + i * 0.6) + "\n";
    for (int i = 0; i < 9; ++i) b += "Black 4.4 " + std::to_string(-3.6 + i * 0.6) + "\n";
    return b + "Queen " + queen + "\n";
}

std::vector<Object*> returning(Match& m) {
    std::vector<Object*> out;
    for (Object* o : m.gm().AllCarrommen)
        if (!o->get<KukriScript3D>()->isSet) out.push_back(o);
    return out;
}

struct Case {
    const char* name;
    std::string board;
    std::vector<int> spots;  // the spots the three returns take; -1: the world origin
};

// Rows print by their name.
void PrintTo(const Case& row, std::ostream* os) {
    *os << row.name;
}

class Returns : public ::testing::TestWithParam<Case> {};

TEST_P(Returns, TakeTheFirstFreeSpots) {
    const Case& c = GetParam();
    Match m("count", c.board);
    m.headless().frames(2);  // the spots see what lies on them
    // A foul with two black men pocketed costs player 1 three white men.
    m.pocket(m.onBoard("Black"));
    m.pocket(m.onBoard("Black"));
    m.pocketStriker();
    m.sc().timeplay = 0.0001f;
    while (returning(m).empty() && m.engine().time().time < 30) m.headless().frames(1);
    std::vector<Object*> back = returning(m);
    ASSERT_EQ(back.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        Vec3 want = c.spots[i] < 0 ? Vec3{0, 0, 0} : m.gm().checkKukriList[c.spots[i]]->position();
        EXPECT_EQ(back[i]->get<KukriScript3D>()->targetPos, want) << i;
        EXPECT_TRUE(back[i]->get<Collider>()->isTrigger());
    }
    m.headless().seconds(1);
    for (Object* o : back) {
        auto* k = o->get<KukriScript3D>();
        EXPECT_TRUE(k->isSet);
        EXPECT_EQ(o->position(), k->targetPos);
        EXPECT_FALSE(o->get<Collider>()->isTrigger());
    }
    EXPECT_TRUE(m.headless().logged("done"));
}

const Case kCases[] = {
    {"AllFree", clearCentre("3.0 -3.6"), {0, 1, 2}},
    {"ARestingPieceKeepsItsSpot", clearCentre("0 0"), {1, 2, 3}},
    // Off the centre by less than a man's width: a man returned there would overlap it.
    {"APieceAtTheEdgeOfASpotKeepsIt", clearCentre("0.415 0"), {1, 2, 3}},
    // The opening rosette with three men in the tray: only their places and those of the
    // pocketed men are free, after the centre that the queen holds.
    {"InTheRosette", "tray White 3", {1, 2, 3}},
};

INSTANTIATE_TEST_SUITE_P(Spots, Returns, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// The spots' triggers cost nothing while no man glides back; a return that starts then sees the
// spots as they are: here the man returned before has been moved from the centre onto spot 1.
TEST(Returns, SpotsAreWatchedOnlyWhileAManGlidesBack) {
    Match m("count", clearCentre("3.0 -3.6"));
    m.headless().frames(2);
    const std::vector<Object*>& spots = m.gm().checkKukriList;
    const Collider& centre = *spots[0]->get<Collider>();
    EXPECT_FALSE(centre.watched());
    m.gm().WhiteMuko();
    EXPECT_TRUE(centre.watched());
    m.headless().seconds(1);
    EXPECT_FALSE(centre.watched());
    Object& first = *m.gm().AllCarrommen.back();
    ASSERT_EQ(first.position(), spots[0]->position());
    first.setPosition(spots[1]->position());
    m.headless().frames(1);
    m.gm().WhiteMuko();
    m.gm().WhiteMuko();
    std::vector<Object*> back = returning(m);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->get<KukriScript3D>()->targetPos, spots[0]->position());
    EXPECT_EQ(back[1]->get<KukriScript3D>()->targetPos, spots[2]->position());
    EXPECT_TRUE(centre.watched());
}

// With every spot taken, each return goes to the free point nearest the centre and lands on no
// piece, not even on the one returned just before it.
// A returned man glides to its spot at 35 units a second, at any frame time.
TEST(Returns, GlideAtThirtyFiveUnitsASecond) {
    for (double dt : {1.0 / 60, 1.0 / 30}) {
        SCOPED_TRACE(dt);
        Match m("count", clearCentre("3.0 -3.6"));
        m.headless().frames(2);
        m.pocketStriker();  // the foul's penalty: one of the three white men comes back
        m.sc().timeplay = 0.0001f;
        while (returning(m).empty() && m.engine().time().time < 30) m.headless().frames(1, dt);
        ASSERT_EQ(returning(m).size(), 1u);
        Object& man = *returning(m)[0];
        Vec3 from = man.position();
        m.headless().frames(1, dt);
        ASSERT_FALSE(man.get<KukriScript3D>()->isSet);  // still on its way
        EXPECT_NEAR(Vec3::distance(from, man.position()), 35 * dt, 1e-4);
    }
}

TEST(Returns, WithNoSpotFreeTheNearestFreePointToTheCentre) {
    Match m("count", "tray White 3");
    m.headless().frames(2);
    for (Object* spot : m.gm().checkKukriList) {
        auto* check = spot->get<KukriCheck3D>();
        check->setWatched(true);  // so that the return does not look at the spots afresh
        check->isEmpty = false;
    }
    m.gm().WhiteMuko();
    m.gm().WhiteMuko();
    m.headless().seconds(1);
    std::vector<Object*> board = m.gm().AllCarrommen;
    ASSERT_EQ(board.size(), 18u);
    const float touching = 2 * 0.21f - 1e-4f;
    for (size_t i = 0; i < board.size(); ++i)
        for (size_t j = i + 1; j < board.size(); ++j)
            EXPECT_GE(Vec3::distance(board[i]->position(), board[j]->position()), touching)
                << board[i]->name << " " << i << " on " << board[j]->name << " " << j;
    // The rosette is packed: the nearest room is just outside its last ring, not at the origin.
    for (Object* o : {board[16], board[17]}) {
        Vec3 p = o->position();
        EXPECT_TRUE(o->get<KukriScript3D>()->isSet);
        EXPECT_LT(std::hypot(p.x, p.z), 2 * 0.43f + 2 * 0.21f + 0.05f);
    }
}

}  // namespace
}  // namespace irorov
