// SPDX-License-Identifier: MIT
// The match's HUD and notices in the shipped scene, as the window shows them: where each item
// sits, what it shows, and that nothing covers what the player needs to see.
#include <gtest/gtest.h>

#include <algorithm>

#include "match/kukri_script_3d.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"
#include "scenes/board_feel.h"
#include "scenes/game.h"
#include "scenes/match_layout.h"
#include "striker/striker_anim.h"
#include "support/match_fixture.h"
#include "support/screenshot.h"

namespace irorov {
namespace {

using testing::Box;
using testing::Match;

// A disc on the board, in window pixels.
Box discBox(Vec3 at, float radius) {
    Camera* cam = Camera::main();
    Vec2 c = cam->worldToWindow(at);
    float r = radius * cam->pixelsPerUnit();
    return {c.x - r, c.y - r, c.x + r, c.y + r};
}

Box playingSurface() {
    float h = board_feel::kBoardHalf;
    Camera* cam = Camera::main();
    Vec2 a = cam->worldToWindow({-h, 0, h}), b = cam->worldToWindow({h, 0, -h});
    return {a.x, a.y, b.x, b.y};
}

std::vector<Object*> pocketHoles(Engine& e) {
    std::vector<Object*> out;
    for (Object* o : e.sceneOrder())
        if (o->name == "Pocket hole") out.push_back(o);
    return out;
}

void collect(Object& o, std::vector<Object*>& out) {
    if (o.get<UiRect>()) out.push_back(&o);
    for (Object* c : o.children()) collect(*c, out);
}

class MatchHudModes : public ::testing::TestWithParam<const char*> {};

// The bottom strip is the ad banner's: no HUD item, shown or not, and no pocket reaches into it.
TEST_P(MatchHudModes, NothingInTheAdStrip) {
    Match m(GetParam());
    float strip = Screen::referenceToWindow({0, match_layout::kAdStripTop}).y;
    std::vector<Object*> items;
    collect(*m.engine().find("HUD"), items);
    ASSERT_GT(items.size(), 20u);
    for (Object* o : items) EXPECT_LE(testing::windowBox(*o).y1, strip) << o->name;
    for (Object* hole : pocketHoles(m.engine()))
        EXPECT_LE(discBox(hole->position(), board_feel::kPocketRadius).y1, strip);
}

INSTANTIATE_TEST_SUITE_P(Modes, MatchHudModes, ::testing::Values("count", "score"));

// Every place a notice of play can take lies off the playing surface, so it hides no piece,
// striker or pocket, and apart from every other such place, so none covers another whatever
// shows at once; the winner, shown when play is over, keeps clear of them too.
TEST(MatchHud, NoticesHideNothingAndNeverOverlap) {
    Match m;
    GameManager3D& gm = m.gm();
    StikerControllerFor23D& sc = m.sc();
    struct Place {
        std::string name;
        Box box;
    };
    std::vector<Place> places;
    auto take = [&](const std::string& name, Object& o) {
        m.headless().frames(1);
        ASSERT_TRUE(o.activeFlag()) << name;
        places.push_back({name, testing::windowBox(o)});
    };
    for (const char* turn : {"Turn Of Player1", "Turn Of Player2"}) {
        sc.showTurnOfPlayer(turn);
        take(turn, *sc.TurnOfPlayer);
    }
    for (Direction d : {Direction::Down, Direction::Up}) {
        gm.FaulImageDisable();
        sc.strikeDirection = d;
        gm.showFaulImage();
        take(d == Direction::Down ? "foul of player 1" : "foul of player 2", *gm.faulPanel);
    }
    gm.QueenBannerPlayer1->setActive(true);
    take("queen banner 1", *gm.QueenBannerPlayer1);
    gm.QueenBannerPlayer2->setActive(true);
    take("queen banner 2", *gm.QueenBannerPlayer2);

    Box surface = playingSurface();
    Box winner = testing::windowBox(*gm.winnerPanel);
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_FALSE(places[i].box.overlaps(surface)) << places[i].name << " " << places[i].box;
        EXPECT_FALSE(places[i].box.overlaps(winner)) << places[i].name;
        for (size_t j = i + 1; j < places.size(); ++j) {
            if (places[i].name.substr(0, 4) == places[j].name.substr(0, 4)) continue;  // one notice's places
            EXPECT_FALSE(places[i].box.overlaps(places[j].box)) << places[i].name << " / " << places[j].name;
        }
    }

    // The start hint shows in the first two seconds, with player 1's turn text and maybe his foul.
    Box hint = testing::windowBox(*gm.HintPlayer1);
    EXPECT_FALSE(hint.overlaps(surface)) << hint;
    for (const Place& p : places) {
        bool withHint = p.name == "Turn Of Player1" || p.name == "foul of player 1";
        EXPECT_FALSE(withHint && hint.overlaps(p.box)) << p.name;
    }
}

// However long a score grows, its digits stay clear of the clock disc and of the tray.
TEST(MatchHud, LongScoresGrowAwayFromTheClock) {
    Match m("score");
    struct Side {
        Text* score;
        Image* clock;
        int32_t& points;
        const char* tray;
    };
    for (Side s : {Side{m.gm().Player1ScoreText, m.gm().Player_01, m.gm().player1Score, "White tray"},
                   Side{m.gm().Player2ScoreText, m.gm().Player_02, m.gm().player2Score, "Black tray"}}) {
        SCOPED_TRACE(s.score->object().name);
        s.points = 123400;
        m.headless().frames(1);
        ASSERT_EQ(s.score->text, "123400");
        testing::Picture shown = testing::capture(m.engine());
        s.score->setEnabled(false);
        testing::Picture hidden = testing::capture(m.engine());
        s.score->setEnabled(true);
        Box ink = testing::difference(shown, hidden);
        ASSERT_FALSE(ink.empty());
        EXPECT_FALSE(ink.overlaps(testing::windowBox(s.clock->object()))) << ink;
        EXPECT_FALSE(ink.overlaps(testing::windowBox(*m.engine().find(s.tray)))) << ink;
    }
}

// A pocketed man shows, small, in its tray once it has glided there; the score game shows each
// player's men beside his points.
TEST(MatchHud, TraysShowTheMenTheyHold) {
    for (const char* mode : {"count", "score"}) {
        SCOPED_TRACE(mode);
        Match m(mode);
        Object& tray = *m.engine().find("White tray");
        auto shown = [&] {
            int n = 0;
            for (Object* c : tray.children()) n += c->activeFlag();
            return n;
        };
        EXPECT_EQ(shown(), 0);
        Object& white = m.onBoard("White");
        m.pocket(white);
        m.headless().seconds(2.5);
        ASSERT_FALSE(white.activeFlag());
        ASSERT_EQ(shown(), 1);
        Image* slot = tray.children().front()->get<Image>();
        EXPECT_EQ(slot->sprite.texture, white.get<Renderer>()->material.mainTexture);
        if (std::string(mode) == "score") {
            EXPECT_TRUE(m.gm().Player1MenText->object().activeFlag());
            EXPECT_EQ(m.gm().Player1MenText->text, "1 man");
            EXPECT_EQ(m.gm().Player1ScoreText->text, "200");
        } else {
            EXPECT_FALSE(m.gm().Player1MenText->object().activeFlag());
            EXPECT_EQ(m.gm().WhiteNumtxt->text, "1");
        }
    }
}

// After a foul the striker is out of sight in its pocket until the next turn prepares it.
TEST(MatchHud, PocketedStrikerStaysHiddenUntilPrepared) {
    Match m;
    Renderer& r = *m.sc().object().get<Renderer>();
    ASSERT_TRUE(r.visible);
    m.pocketStriker();
    EXPECT_FALSE(r.visible);
    m.headless().seconds(1);
    EXPECT_FALSE(r.visible);
    ASSERT_TRUE(m.endTurn());
    EXPECT_TRUE(r.visible);
}

// The start hint shows for the match's first two seconds; the bottom banner is asked for again 1 s
// after the match starts, then every 40 s.
TEST(MatchHud, TheStartHintAndTheBannerRefreshKeepTheirTimes) {
    testing::Headless h;
    TemporaryGameVars::resetForTests();
    Global::clear();
    std::string error;
    ASSERT_TRUE(setupGame(h.engine(), GameSetup{"count", "", "", true}, error)) << error;
    h.engine().loadSceneNow("Play_screen");
    const double start = h.engine().time().time;
    Object* hint = GameManager3D::instance->HintPlayer1;
    ASSERT_TRUE(hint);
    auto refreshes = [&] {
        auto l = h.log();
        return std::count(l.begin(), l.end(), "Load Banner ......................................");
    };
    struct At {
        double seconds;
        bool hint;
        long refreshes;
    };
    for (At at : {At{0.95, true, 0}, At{1.05, true, 1}, At{1.95, true, 1}, At{2.05, false, 1},
                  At{40.95, false, 1}, At{41.05, false, 2}, At{81.05, false, 3}}) {
        SCOPED_TRACE(at.seconds);
        while (h.engine().time().time - start < at.seconds) h.frames(1);
        EXPECT_EQ(hint->activeFlag(), at.hint);
        EXPECT_EQ(refreshes(), at.refreshes);
    }
}

}  // namespace
}  // namespace irorov
