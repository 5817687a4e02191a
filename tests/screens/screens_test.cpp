// SPDX-License-Identifier: MIT
// The screens around the match, built by the shipped scene builders and driven through their
// real buttons: the home menu, the information, settings and customisation screens, the exit
// dialogue, the back key and the keyboard focus.
#include <gtest/gtest.h>

#include <algorithm>

#include <map>

#include "match/game_manager_3d.h"
#include "match/tournament.h"
#include "platform/headless/headless_device.h"
#include "platform/input/controls.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/store/store.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"
#include "robot/trace_overlay.h"
#include "scenes/game.h"
#include "screens/close_dilog_manager.h"
#include "screens/fader_reference_setup.h"
#include "screens/modification.h"
#include "screens/scale_width_camera.h"
#include "screens/screen_fader_singleton.h"
#include "screens/setting.h"
#include "settings/game_settings.h"
#include "striker/stiker_controller_for_23d.h"
#include "support/headless.h"
#include "support/screenshot.h"

namespace irorov {
namespace {

using testing::Headless;

// The mediator names its network first whenever it is asked for an interstitial.
const std::string kInterstitial = "priority = Google";

// The game from a given scene, the way the program starts it.
class Screens {
  public:
    explicit Screens(const std::string& scene) {
        h_ = std::make_unique<Headless>();  // first: it points the textures at the assets
        TemporaryGameVars::resetForTests();
        Global::clear();
        ScreenFaderSingleton::resetForTests();
        FaderReferenceSetup::applicationIsQuiting = false;
        std::string err;
        EXPECT_TRUE(setupGame(engine(), GameSetup{"", "", "", false}, err)) << err;
        engine().loadSceneNow(scene);
        h_->frames(2);
        h_->clearLog();
    }
    Engine& engine() { return h_->engine(); }
    Headless& h() { return *h_; }
    const std::string& scene() { return engine().activeScene(); }
    Input& input() { return *engine().system<Input>(); }

    // A press and release on the middle of the named element.
    void click(const std::string& name) {
        Object* o = engine().find(name);
        ASSERT_NE(o, nullptr) << name;
        clickAt(uiRect(*o).referencePosition());
    }
    void clickAt(Vec2 ref) {
        Vec2 w = Screen::referenceToWindow(ref);
        input().push({InputKind::Press, w});
        input().push({InputKind::Release, w});
        h_->frames(2);
    }
    void key(InputKind k) {
        input().push({k, {}});
        h_->frames(1);
    }
    // Past a fade's 0.5 s, so the next scene is loaded.
    void settle() { h_->seconds(0.6); }
    bool logged(const std::string& line) { return h_->logged(line); }
    std::vector<std::string> asked() { return HeadlessDevice::current()->asked(); }

  private:
    std::unique_ptr<Headless> h_;
};

TEST(HomeScreen, EachButtonSetsTheModeAsksForAnAdAndFadesToItsScene) {
    struct Case {
        const char* button;
        const char* scene;
        bool interstitial, robot, score;
    } cases[] = {
        {"PlayWithRobot", "Play_screen", true, true, false},
        {"PlayWithLocalPlayer", "Play_screen", true, false, false},
        {"PlayWithScore", "info_screen", true, false, true},  // the first score game ever
        {"Setting", "setting_screen", true, false, false},
        {"Info", "info_screen", false, false, false},
        {"PlayOnline", "online_screen", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Screens s("home_screen");
        TemporaryGameVars::isPlayWithRobot = TemporaryGameVars::isPlayWithScore = true;
        s.engine().loadSceneNow("home_screen");  // opening the home screen clears both
        s.h().frames(1);
        EXPECT_FALSE(TemporaryGameVars::isPlayWithRobot || TemporaryGameVars::isPlayWithScore);
        s.click(c.button);
        EXPECT_EQ(s.logged(kInterstitial), c.interstitial);
        EXPECT_EQ(TemporaryGameVars::isPlayWithRobot, c.robot);
        EXPECT_EQ(TemporaryGameVars::isPlayWithScore, c.score);
        EXPECT_EQ(s.scene(), "home_screen");  // the fade runs first
        s.settle();
        EXPECT_EQ(s.scene(), c.scene);
    }
}

// The tournament asks for its opponent: its panel's Back and the back key close it (the key
// opens the exit dialogue only once the panel is shut), "vs Robot" starts a new match of boards
// against the robot.
TEST(HomeScreen, TheTournamentAsksForItsOpponent) {
    Screens s("home_screen");
    s.click("Tournament");
    ASSERT_NE(s.engine().find("TournamentChoice"), nullptr);
    s.click("TournamentClose");
    EXPECT_EQ(s.engine().find("TournamentChoice"), nullptr);
    s.click("Tournament");
    s.key(InputKind::Back);
    EXPECT_EQ(s.engine().find("TournamentChoice"), nullptr);
    EXPECT_FALSE(TemporaryGameVars::IsCloseDilogOpen || TemporaryGameVars::appIsQuit);
    s.key(InputKind::Back);
    EXPECT_TRUE(TemporaryGameVars::IsCloseDilogOpen);
    s.h().seconds(0.3);
    s.click("Stay");
    s.h().seconds(0.6);  // the panel closes
    EXPECT_FALSE(s.logged(kInterstitial));
    Tournament::board = 5;  // what a match left earlier
    s.click("Tournament");
    s.click("TournamentWithRobot");
    EXPECT_TRUE(s.logged(kInterstitial));
    EXPECT_TRUE(TemporaryGameVars::isPlayTournament && TemporaryGameVars::isPlayWithRobot);
    EXPECT_EQ(Tournament::board, 1);
    s.settle();
    EXPECT_EQ(s.scene(), "Play_screen");
    // Back home, every mode is cleared again.
    s.engine().loadSceneNow("home_screen");
    s.h().frames(1);
    EXPECT_FALSE(TemporaryGameVars::isPlayTournament);
}

TEST(HomeScreen, TheFirstScoreGameShowsTheRulesAndHasPlayedIsWrittenOnce) {
    Screens s("home_screen");
    Store& store = Store::instance();
    ASSERT_EQ(store.get("HasPlayed", 0), 0);
    s.click("PlayWithScore");
    EXPECT_EQ(store.get("HasPlayed", 0), 1);
    s.settle();
    ASSERT_EQ(s.scene(), "info_screen");
    s.click("InfoClose");  // the rules lead on to the score game
    s.settle();
    ASSERT_EQ(s.scene(), "Play_screen");
    EXPECT_TRUE(TemporaryGameVars::isPlayWithScore);

    s.engine().loadSceneNow("home_screen");
    s.h().frames(1);
    store.set("HasPlayed", 5);  // any value but 0 means played: it is not written again
    s.click("PlayWithScore");
    EXPECT_EQ(store.get("HasPlayed", 0), 5);
    s.settle();
    EXPECT_EQ(s.scene(), "Play_screen");
}

TEST(InfoScreen, LeadsBackHomeFromTheInfoButtonAndOnToTheScoreGameBeforeIt) {
    for (bool score : {false, true}) {
        for (bool byKey : {false, true}) {
            SCOPED_TRACE(std::string(score ? "score" : "home") + (byKey ? " back key" : " close"));
            Screens s("info_screen");
            TemporaryGameVars::isPlayWithScore = score;
            if (byKey)
                s.key(InputKind::Back);
            else
                s.click("InfoClose");
            EXPECT_FALSE(s.logged(kInterstitial));
            s.settle();
            EXPECT_EQ(s.scene(), score ? "Play_screen" : "home_screen");
        }
    }
}

TEST(BackKey, EveryScreenHasItsWayBack) {
    struct Case {
        const char* from;
        const char* to;  // after the fade; the dialogue opens where it stays
        bool dialogue;
    } cases[] = {
        {"home_screen", "home_screen", true},     {"Play_screen", "Play_screen", true},
        {"setting_screen", "home_screen", false}, {"modification_screen", "setting_screen", false},
        {"info_screen", "home_screen", false},    {"startup", "startup", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Screens s(c.from);
        s.key(InputKind::Back);
        EXPECT_EQ(TemporaryGameVars::IsCloseDilogOpen, c.dialogue);
        EXPECT_EQ(TemporaryGameVars::appIsQuit, std::string(c.from) == "home_screen");
        s.h().seconds(0.6);
        EXPECT_EQ(s.scene(), c.to);
    }
}

TEST(ExitDialogue, OnTheHomeScreenLeaveQuitsWithoutAnAdAndStayStays) {
    Screens s("home_screen");
    s.key(InputKind::Back);
    ASSERT_TRUE(TemporaryGameVars::isPause);
    s.h().seconds(0.3);  // the panel opens
    s.click("Stay");
    EXPECT_FALSE(TemporaryGameVars::isPause || TemporaryGameVars::appIsQuit ||
                 TemporaryGameVars::IsCloseDilogOpen);

    s.key(InputKind::Back);
    s.h().seconds(0.3);
    s.click("Close");  // the corner's button answers like Stay
    EXPECT_FALSE(TemporaryGameVars::isPause || TemporaryGameVars::appIsQuit ||
                 TemporaryGameVars::IsCloseDilogOpen);

    s.key(InputKind::Back);
    s.h().seconds(0.3);
    s.click("Leave");
    EXPECT_FALSE(s.logged(kInterstitial));
    EXPECT_TRUE(TemporaryGameVars::IsCloseDilogOpen);  // stays open while the screen fades
    s.h().seconds(1.0);
    EXPECT_FALSE(s.engine().quitRequested());
    s.h().seconds(0.3);
    EXPECT_TRUE(s.engine().quitRequested());
    EXPECT_EQ(s.asked().back(), "quit");
}

// The dialogue says what leaving does where it was opened: on the home screen no match is lost,
// the game closes.
TEST(ExitDialogue, ItsWordsTellAQuitFromLeavingAMatch) {
    Screens s("home_screen");
    Text* words = s.engine().find("Subtitle")->get<Text>();
    s.key(InputKind::Back);
    EXPECT_EQ(words->text, "3V Irorov will close");
    s.click("Stay");
    s.engine().loadSceneNow("Play_screen");
    s.h().frames(2);
    s.key(InputKind::Back);
    EXPECT_EQ(words->text, "The match in progress will be lost");
}

TEST(ExitDialogue, RateClosesTheDialogueThenOpensTheStorePage) {
    Screens s("Play_screen");
    s.key(InputKind::Back);
    s.h().seconds(0.3);
    s.click("Rate");
    EXPECT_FALSE(TemporaryGameVars::isPause || TemporaryGameVars::appIsQuit);
    EXPECT_EQ(s.asked().back(), "open https://play.google.com/store/apps/details?id=" IROROV_APP_ID);
    s.settle();
    EXPECT_EQ(s.scene(), "Play_screen");
}

TEST(Settings, TheSoundSwitchFollowsItsIconAndAsksForAnAdEachTime) {
    Screens s("setting_screen");
    setting& st = *setting::Instance;
    ASSERT_EQ(st.imgSoundEffect->sprite.texture, st.SoundOn.texture);
    TemporaryGameVars::isSoundPlay = false;  // flag and icon disagree: the icon decides
    s.click("SoundButton");
    EXPECT_FALSE(TemporaryGameVars::isSoundPlay);
    EXPECT_EQ(st.imgSoundEffect->sprite.texture, st.SoundOff.texture);
    EXPECT_TRUE(s.logged(kInterstitial));
    s.h().clearLog();
    s.click("SoundButton");
    EXPECT_TRUE(TemporaryGameVars::isSoundPlay);
    EXPECT_EQ(st.imgSoundEffect->sprite.texture, st.SoundOn.texture);
    EXPECT_TRUE(s.logged(kInterstitial));

    // Reopened with sound off, the icon shows it.
    TemporaryGameVars::isSoundPlay = false;
    s.engine().loadSceneNow("setting_screen");
    s.h().frames(1);
    EXPECT_EQ(setting::Instance->imgSoundEffect->sprite.texture, setting::Instance->SoundOff.texture);
}

TEST(Settings, ShareOffersTheClipboardAndAMailDraftRateOpensTheStore) {
    Screens s("setting_screen");
    const std::string link = "https://play.google.com/store/apps/details?id=" IROROV_APP_ID;
    EXPECT_EQ(setting::Instance->body, link);
    s.click("RateButton");
    EXPECT_EQ(s.asked().back(), "open " + link);
    s.click("ShareButton");
    ASSERT_NE(s.engine().find("Share chooser"), nullptr);
    s.click("Copy link");
    EXPECT_EQ(s.asked().back(), "clipboard " + link);
    s.h().seconds(1);
    EXPECT_EQ(s.engine().find("Share chooser"), nullptr);  // closes itself
    s.click("ShareButton");
    s.click("E-mail");
    EXPECT_EQ(s.asked().back(),
              "open mailto:?subject=Get%20All%20new%203V%20Irorov%20game%20Free%20On%20google%20play%20store"
              "&body=https%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2Fdetails%3Fid%3D" IROROV_APP_ID);
    EXPECT_FALSE(s.logged(kInterstitial));  // sharing and rating show no ad
    s.click("CustomiseButton");
    EXPECT_TRUE(s.logged(kInterstitial));
    s.settle();
    EXPECT_EQ(s.scene(), "modification_screen");
    s.click("Back");
    s.settle();
    EXPECT_EQ(s.scene(), "setting_screen");
    s.click("Back");
    s.settle();
    EXPECT_EQ(s.scene(), "home_screen");
}

TEST(Settings, TheBackKeyClosesTheShareChooserFirst) {
    Screens s("setting_screen");
    s.click("ShareButton");
    ASSERT_NE(s.engine().find("Share chooser"), nullptr);
    s.key(InputKind::Back);
    s.settle();
    EXPECT_EQ(s.engine().find("Share chooser"), nullptr);
    EXPECT_EQ(s.scene(), "setting_screen");
    s.key(InputKind::Back);  // then it leaves the screen as ever
    s.settle();
    EXPECT_EQ(s.scene(), "home_screen");
}

// The n-th cell of the grid shown.
Object& cell(int n) {
    return *Modification::Instance->itemList.at(size_t(n));
}
Vec2 at(Object& o) {
    return uiRect(o).referencePosition();
}

TEST(Customisation, ACarromManHeldByTheOtherPlayerIsFadedAndRefused) {
    Screens s("modification_screen");
    Modification& m = *Modification::Instance;
    s.click("PunkTab");
    ASSERT_EQ(m.currentOption, Modification::selectoption::punk);
    s.click("Player2");
    ASSERT_EQ(m.selectedPlayer, 2);
    // Player 1 holds p_2, the second picture.
    Object& held = cell(1);
    EXPECT_NEAR(held.get<gridItem>()->image->color.a, 0.2f, 1e-6);
    s.h().clearLog();
    s.clickAt(at(held));
    EXPECT_TRUE(s.logged("already select by Player1"));
    EXPECT_FALSE(s.logged(kInterstitial));
    EXPECT_EQ(TemporaryGameVars::Player2Punk->name(), "p_1");
    s.clickAt(at(cell(4)));
    EXPECT_TRUE(s.logged(kInterstitial));
    EXPECT_EQ(TemporaryGameVars::Player2Punk->name(), "p_5");
    EXPECT_EQ(cell(4).get<gridItem>()->bg->sprite.texture, m.selectitem.texture);
    // Switching tabs returns to player 1.
    s.click("StrikerTab");
    EXPECT_EQ(m.selectedPlayer, 1);
}

// The gold highlight moves to the chosen tab and keeps its light edge on top: its picture turns
// back as the indicator turns.
TEST(Customisation, TheTabHighlightSitsOnTheChosenTabTheRightWayUp) {
    Screens s("modification_screen");
    UiRect& highlight = uiRect(*Modification::Instance->tabHighlight);
    for (const char* tab : {"PunkTab", "StrikerTab", "PunkTab"}) {
        SCOPED_TRACE(tab);
        s.click(tab);
        Vec2 top = highlight.toWindow({0.5f, 1}), bottom = highlight.toWindow({0.5f, 0});
        EXPECT_LT(top.y, bottom.y);  // window y grows downwards
        Vec2 centre = highlight.toWindow({0.5f, 0.5f});
        EXPECT_TRUE(uiRect(*s.engine().find(tab)).containsWindow(centre));
    }
}

TEST(Customisation, StrikersMayBeSharedAndASheetPictureIsCopiedOut) {
    Screens s("modification_screen");
    Modification& m = *Modification::Instance;
    // Both start on the default striker: both flags on its record.
    EXPECT_TRUE(m.GridItemStrikerList[0].player1Select && m.GridItemStrikerList[0].player2Select);
    s.click("Player2");
    s.clickAt(at(cell(7)));  // the first striker of the sheet
    const Texture* t = TemporaryGameVars::Player2Striker;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name(), "");
    EXPECT_EQ(t->width(), 256);
    const Texture* sheet = Textures::load("Texture/striker_sheet");
    EXPECT_EQ(t->pixels()[128 * 256 + 30], sheet->pixels()[128 * 512 + 30]);
    s.clickAt(at(cell(8)));  // the second one, from the right half
    EXPECT_EQ(TemporaryGameVars::Player2Striker->pixels()[128 * 256 + 30],
              sheet->pixels()[128 * 512 + 256 + 30]);
    // A whole picture is its own texture.
    s.clickAt(at(cell(2)));
    EXPECT_EQ(TemporaryGameVars::Player2Striker, Textures::load("Texture/s_3"));
    s.clickAt(at(cell(7)));
    // Reopened, a nameless copy is not recognised as anyone's choice.
    s.engine().loadSceneNow("modification_screen");
    s.h().frames(1);
    for (const auto& info : Modification::Instance->GridItemStrikerList) EXPECT_FALSE(info.player2Select);
    EXPECT_TRUE(Modification::Instance->GridItemStrikerList[0].player1Select);
}

// The colours row: the chosen look lit, and the next match's queen and traced line in it.
TEST(Settings, TheColoursRowDressesTheNextMatch) {
    for (bool colourBlind : {true, false}) {
        SCOPED_TRACE(colourBlind ? "colour-blind" : "standard");
        Screens s("setting_screen");
        s.click(colourBlind ? "LookColourBlind" : "LookStandard");
        EXPECT_EQ(TemporaryGameVars::isColourBlindLook, colourBlind);
        EXPECT_EQ(s.engine().find("LookColourBlind")->get<Image>()->color.r, colourBlind ? 1.0f : 0.55f);
        s.engine().loadSceneNow("Play_screen");
        s.h().frames(2);
        Object* queen = s.engine().findByTag("Queen");
        ASSERT_NE(queen, nullptr);
        EXPECT_EQ(queen->get<Renderer>()->material.mainTexture->name(), colourBlind ? "queen_cb" : "queen");
        Color pocket = traceColour(ShotTrace::Leg::Pocket, TemporaryGameVars::isColourBlindLook);
        EXPECT_EQ(pocket.g > 0.9f, !colourBlind);  // green into a pocket only in the standard look
    }
}

TEST(Customisation, TheChoicesDressTheNextMatch) {
    Screens s("modification_screen");
    s.clickAt(at(cell(3)));  // player 1's striker: s_4
    s.click("PunkTab");
    s.clickAt(at(cell(5)));  // player 1's men: p_6
    s.click("Player2");
    s.clickAt(at(cell(6)));  // player 2's men: p_7
    s.engine().loadSceneNow("Play_screen");
    s.h().seconds(2);
    int whites = 0, blacks = 0;
    for (Object* o : s.engine().findAllByTag("Carrommen")) {
        const Texture* tex = o->get<Renderer>()->material.mainTexture;
        if (o->name == "White") whites += tex && tex->name() == "p_6";
        if (o->name == "Black") blacks += tex && tex->name() == "p_7";
    }
    EXPECT_EQ(whites, 9);
    EXPECT_EQ(blacks, 9);
    StikerControllerFor23D& sc = *StikerControllerFor23D::InstanceFor23D;
    ASSERT_TRUE(sc.isStrikerSet);
    EXPECT_EQ(sc.object().get<Renderer>()->material.mainTexture->name(), "s_4");
}

TEST(Keyboard, TabMovesAVisibleFocusAndEnterPressesIt) {
    Screens s("home_screen");
    UiSystem& ui = *s.engine().system<UiSystem>();
    s.key(InputKind::Next);
    ASSERT_NE(ui.focused(), nullptr);
    EXPECT_EQ(ui.focused()->object().name, "PlayWithRobot");
    s.key(InputKind::Next);
    EXPECT_EQ(ui.focused()->object().name, "PlayWithLocalPlayer");
    s.key(InputKind::Previous);
    s.key(InputKind::Previous);  // wraps round to the last
    EXPECT_EQ(ui.focused()->object().name, "Tournament");
    // With the dialogue open the focus stays inside it, and starts on Stay.
    s.key(InputKind::Back);
    s.h().seconds(0.3);
    s.key(InputKind::Next);
    EXPECT_EQ(ui.focused()->object().name, "Stay");
    s.key(InputKind::Previous);
    EXPECT_EQ(ui.focused()->object().name, "Leave");
    s.key(InputKind::Next);
    s.key(InputKind::Submit);
    EXPECT_FALSE(TemporaryGameVars::IsCloseDilogOpen);
    s.h().seconds(0.3);
    s.key(InputKind::Next);
    s.key(InputKind::Next);
    EXPECT_EQ(ui.focused()->object().name, "PlayWithLocalPlayer");
    s.key(InputKind::Submit);
    EXPECT_TRUE(s.logged(kInterstitial));
    s.settle();
    EXPECT_EQ(s.scene(), "Play_screen");
}

// Opening the exit dialogue gives the focus to nothing: Enter does nothing, the first Tab, Shift+Tab
// or arrow shows it on Stay, and Escape answers like the close button. None of them leaves.
TEST(Keyboard, NoKeyLeavesTheExitDialogueByAccident) {
    struct Row {
        const char* name;
        std::vector<InputEvent> keys;
        const char* focus;  // where the focus is after the keys; empty: none
        bool open;
    };
    const Row rows[] = {
        {"enter", {{InputKind::Submit}}, "", true},
        {"tab", {{InputKind::Next}}, "Stay", true},
        {"shift-tab", {{InputKind::Previous}}, "Stay", true},
        {"arrow", {{InputKind::Arrow, {}, 'L'}}, "Stay", true},
        {"tab enter", {{InputKind::Next}, {InputKind::Submit}}, "", false},
        {"escape", {{InputKind::Back}}, "", false},
        {"enter escape enter", {{InputKind::Submit}, {InputKind::Back}, {InputKind::Submit}}, "", false},
    };
    for (const char* scene : {"home_screen", "Play_screen"})
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(scene) + ": " + row.name);
            Screens s(scene);
            UiSystem& ui = *s.engine().system<UiSystem>();
            s.key(InputKind::Next);  // a focus on the screen below
            s.key(InputKind::Back);
            s.h().seconds(0.3);
            ASSERT_TRUE(TemporaryGameVars::IsCloseDilogOpen);
            for (const InputEvent& k : row.keys) {
                s.input().push(k);
                s.h().frames(1);
            }
            s.h().seconds(0.3);
            EXPECT_EQ(TemporaryGameVars::IsCloseDilogOpen, row.open);
            bool shown = ui.focused() && TemporaryGameVars::IsCloseDilogOpen;
            EXPECT_EQ(shown ? ui.focused()->object().name : std::string(), row.focus);
            s.h().seconds(1.5);
            EXPECT_EQ(s.scene(), scene);
            EXPECT_FALSE(s.engine().quitRequested());
        }
}

// In a wide window (or full screen) nothing of a menu shows in the bars beside the layout.
TEST(WideWindow, TheMenusStayInsideTheirLayout) {
    for (const char* scene : {"home_screen", "setting_screen", "modification_screen", "info_screen"}) {
        SCOPED_TRACE(scene);
        Screens s(scene);
        Screen::setWindowSize({1600, 900});
        s.key(InputKind::Back);  // the exit dialogue on the home screen, a fade elsewhere
        s.h().seconds(0.3);
        testing::Picture pic = testing::capture(s.engine());
        Rect v = Screen::view();
        ASSERT_EQ(pic.w, 1600);
        int stray = 0;
        for (int y = 0; y < pic.h; ++y)
            for (int x = 0; x < pic.w; ++x)
                if ((x < v.x - 1 || x > v.x + v.w + 1) && pic.px[size_t(y * pic.w + x)] != pic.px[0]) ++stray;
        EXPECT_EQ(stray, 0);
        Screen::setWindowSize({720, 1280});
    }
}

// The focus frame follows its button's shape, a ring round a round one, and no pixel of it lies
// on the button's words or the caption below it.
TEST(Keyboard, TheFocusFrameFollowsTheButtonAndLeavesItsWordsClear) {
    struct Row {
        const char* button;
        const char* words;
        bool round;
    };
    const Row rows[] = {{"PlayWithRobot", "PlayWithRobot label", false},
                        {"Setting", "Setting caption", true},
                        {"Info", "Info caption", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.words);
        Screens s("home_screen");
        s.h().seconds(1);  // past the fade
        testing::Picture plain = testing::capture(s.engine());
        UiSystem& ui = *s.engine().system<UiSystem>();
        for (int i = 0; i < 12 && !(ui.focused() && ui.focused()->object().name == row.button); ++i)
            s.key(InputKind::Next);
        ASSERT_EQ(ui.focused()->object().name, row.button);
        testing::Picture focused = testing::capture(s.engine());
        Text& words = *s.engine().find(row.words)->get<Text>();
        std::string said = words.text;
        words.text = "";
        testing::Picture silent = testing::capture(s.engine());
        words.text = said;
        testing::Box frame = testing::difference(plain, focused);
        ASSERT_FALSE(frame.empty());
        int crossed = 0;
        for (size_t i = 0; i < plain.px.size(); ++i)
            crossed += plain.px[i] != focused.px[i] && focused.px[i] != silent.px[i];
        EXPECT_EQ(crossed, 0);
        if (row.round) {
            EXPECT_NEAR(frame.x1 - frame.x0, frame.y1 - frame.y0, 3) << frame;
        }
    }
}

// In the match the arrows, A, D and Space (and a controller's stick, shoulders and trigger)
// place, aim and shoot through the same grab and pull as the pointer; the arrows move no button
// focus there until Tab shows it.
TEST(KeyPlay, TheKeysPlaceAimPullAndShoot) {
    Screens s("Play_screen");
    s.h().seconds(1.5);
    StikerControllerFor23D& sc = *StikerControllerFor23D::InstanceFor23D;
    ASSERT_TRUE(sc.isStrikerSet);
    UiSystem& ui = *s.engine().system<UiSystem>();
    EventSink sink = [&](const InputEvent& e) { s.input().push(e); };
    auto holdKey = [&](PlayKey k, int frames) {
        playKey(k, true, sink);
        s.h().frames(frames);
        playKey(k, false, sink);
        s.h().frames(1);
    };
    float x0 = sc.object().position().x;
    holdKey(PlayKey::Left, 20);
    EXPECT_LT(sc.object().position().x, x0 - 0.3f);
    EXPECT_EQ(ui.focused(), nullptr);
    holdKey(PlayKey::A, 12);  // anticlockwise: to the left of straight up
    EXPECT_NEAR(sc.keyAim, 75.0f * 13 / 60, 1.5f);
    // A short tap of the trigger pulls too little to shoot.
    PadAxes pad;
    pad.move(PadAxis::RightTrigger, 1, sink);
    s.h().frames(2);
    pad.move(PadAxis::RightTrigger, 0, sink);
    s.h().frames(2);
    EXPECT_TRUE(sc.isStrikerSet);
    // Space held: the ring grows with the pull, the bar does not move the striker meanwhile.
    playKey(PlayKey::Space, true, sink);
    s.h().frames(30);
    EXPECT_NEAR(sc.keyPull, 0.8f, 0.05f);
    EXPECT_GT(sc.Circle->localScale().x, 0.5f);
    float x1 = sc.object().position().x;
    playKey(PlayKey::Right, true, sink);
    s.h().frames(5);
    playKey(PlayKey::Right, false, sink);
    EXPECT_FLOAT_EQ(sc.object().position().x, x1);
    playKey(PlayKey::Space, false, sink);
    s.h().frames(3);
    EXPECT_FALSE(sc.isStrikerSet);
    Vec3 v = sc.object().get<RigidBody>()->velocity();
    EXPECT_GT(v.z, 0);
    EXPECT_LT(v.x, 0);  // along the aim
}

TEST(Keyboard, ArrowsMoveToTheNearestButtonOnTheirSide) {
    Screens s("home_screen");
    UiSystem& ui = *s.engine().system<UiSystem>();
    auto arrow = [&](char k) {
        s.input().push({InputKind::Arrow, {}, k});
        s.h().frames(1);
        return ui.focused() ? ui.focused()->object().name : std::string();
    };
    EXPECT_EQ(arrow('D'), "PlayWithRobot");  // the first arrow shows where the focus starts
    EXPECT_EQ(arrow('D'), "PlayWithLocalPlayer");
    EXPECT_EQ(arrow('D'), "PlayWithScore");
    EXPECT_EQ(arrow('D'), "PlayOnline");
    EXPECT_EQ(arrow('D'), "Setting");
    EXPECT_EQ(arrow('R'), "Info");
    EXPECT_EQ(arrow('R'), "Info");  // nothing further right
    EXPECT_EQ(arrow('U'), "PlayOnline");

    // Down the customisation screen into its grid, across and down a row, and pick.
    s.engine().loadSceneNow("modification_screen");
    s.h().frames(1);
    EXPECT_EQ(arrow('D'), "Back");
    EXPECT_EQ(arrow('D'), "StrikerTab");
    EXPECT_EQ(arrow('D'), "Player1");
    arrow('D');
    EXPECT_EQ(&ui.focused()->object(), &cell(0));
    arrow('R');
    arrow('D');
    EXPECT_EQ(&ui.focused()->object(), &cell(4));
    s.key(InputKind::Submit);
    EXPECT_EQ(TemporaryGameVars::Player1Striker->name(), "s_5");
}

TEST(Keyboard, APictureChosenWithEnterKeepsTheFocusOnItsCell) {
    Screens s("modification_screen");
    UiSystem& ui = *s.engine().system<UiSystem>();
    Object* second = &cell(1);
    for (int i = 0; i < 12 && (!ui.focused() || &ui.focused()->object() != second); ++i)
        s.key(InputKind::Next);
    ASSERT_NE(ui.focused(), nullptr);
    ASSERT_EQ(&ui.focused()->object(), second);
    s.key(InputKind::Submit);  // the grid is built afresh round the pick
    s.h().frames(2);
    ASSERT_NE(&cell(1), second);
    EXPECT_EQ(TemporaryGameVars::Player1Striker, Textures::load("Texture/s_2"));
    ASSERT_NE(ui.focused(), nullptr);
    EXPECT_EQ(&ui.focused()->object(), &cell(1));
    s.key(InputKind::Next);
    ASSERT_NE(ui.focused(), nullptr);
    EXPECT_EQ(&ui.focused()->object(), &cell(2));
}

TEST(Launch, HappensOncePerProcessEvenWhenTheStartUpSceneComesBack) {
    Screens s("startup");
    s.h().seconds(4.2);
    ASSERT_EQ(s.scene(), "home_screen");
    Object* fader = s.engine().find("(singleton) ScreenFaderSingleton");
    ASSERT_NE(fader, nullptr);
    s.engine().loadScene(0);  // as the match manager's Restart does
    s.h().seconds(5);
    EXPECT_EQ(s.scene(), "startup");
    EXPECT_EQ(s.engine().find("(singleton) ScreenFaderSingleton"), fader);
}

// When each step of a fade operation runs, read from the fader's pending calls frame by frame.
// Two presses within one fade load one scene, the first press's, once; the second press does
// nothing at all (no second interstitial, no mode of its own).
TEST(Fader, TwoPressesDuringOneFadeLoadTheFirstPressesSceneOnce) {
    struct Row {
        const char* from;
        const char* first;   // element clicked, or "back"
        const char* second;  // 0.2 s later
        const char* to;
    };
    const Row rows[] = {
        {"home_screen", "PlayWithLocalPlayer", "PlayWithScore", "Play_screen"},
        {"home_screen", "Setting", "Info", "setting_screen"},
        {"setting_screen", "back", "back", "home_screen"},
        {"setting_screen", "Back", "CustomiseButton", "home_screen"},
        {"info_screen", "InfoClose", "Back", "home_screen"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.from) + ": " + row.first + " then " + row.second);
        Screens s(row.from);
        auto press = [&](const char* what) {
            if (std::string(what) == "back")
                s.key(InputKind::Back);
            else
                s.click(what);
        };
        press(row.first);
        s.h().seconds(0.2);
        press(row.second);
        s.settle();
        EXPECT_EQ(s.scene(), row.to);
        Object* camera = s.engine().find("Main Camera");
        s.h().seconds(1.5);
        EXPECT_EQ(s.engine().find("Main Camera"), camera);  // not loaded again
        EXPECT_EQ(s.scene(), row.to);
        EXPECT_FALSE(TemporaryGameVars::isPlayWithScore);
        auto log = s.h().log();
        EXPECT_LE(std::count(log.begin(), log.end(), kInterstitial), 1);
    }
}

TEST(Fader, EveryFadeOperationRunsItsStepsAtTheirDelays) {
    struct Case {
        const char* operation;
        std::vector<std::pair<const char*, double>> steps;
    } cases[] = {
        {"FadeAndLoadLevelFaster", {{"FadeOut", 0}, {"LoadLevel", 0.5}, {"FadeIn", 0.5}}},
        {"FadeAndGoBack", {{"FadeOut", 0}, {"ReturnToPreviousScene", 0.5}, {"FadeIn", 0.5}}},
        {"FadeAndQuitApplication", {{"FadeOut", 0}, {"ExitApplication", 1.25}}},
        {"FadeAndLoadLevel", {{"FadeOut", 3.5}, {"LoadLevel", 4.0}, {"FadeIn", 4.0}}},
        {"FadeAndReloadLevel", {{"FadeOut", 0}, {"ReloadCurrentLevel", 1.25}, {"FadeIn", 2.25}}},
        {"FadeAndLoadPreviousLevel", {{"FadeOut", 0}, {"ReturnToPreviousScene", 1.25}, {"FadeIn", 2.25}}},
        {"DelayedFadeOut", {{"FadeOut", 1.1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        Screens s("info_screen");
        s.h().seconds(4.5);  // past the launch interstitial
        ScreenFaderSingleton& f = *ScreenFaderSingleton::Instance();
        f.setNextSceneName("info_screen");
        f.setPrevSceneName("info_screen");
        double t0 = s.engine().time().time;
        ASSERT_TRUE(f.callMethod(c.operation));
        std::map<std::string, double> ran;
        while (s.engine().time().time < t0 + 2.5 + 2) {
            for (auto& [step, delay] : c.steps)
                if (!ran.count(step) && !f.hasPendingCall(step)) ran[step] = s.engine().time().time - t0;
            s.h().frames(1);
        }
        for (auto& [step, delay] : c.steps) {
            ASSERT_TRUE(ran.count(step)) << step;
            EXPECT_NEAR(ran[step], delay, 1.0 / 60 + 1e-6) << step;
        }
    }
}

TEST(Camera, WidensOnlyForScreensTallerThanTheLayout) {
    EXPECT_NEAR(ScaleWidthCamera::widened(5, 1080.0f / 2160, 720.0f / 1280), 5.5556f, 1e-3);
    EXPECT_FLOAT_EQ(ScaleWidthCamera::widened(5, 1440.0f / 2160, 720.0f / 1280), 5);
    EXPECT_FLOAT_EQ(ScaleWidthCamera::widened(5, 720.0f / 1280, 720.0f / 1280), 5);
}

// The code takes letters from the on-screen keys and the keyboard, six at most, none that reads
// as a digit; a short one is not sent; the back key goes home.
TEST(OnlineScreen, TheCodeTakesKeysAndLettersAndTheBackKeyGoesHome) {
    Screens s("online_screen");
    auto code = [&s] { return s.engine().find("Code")->get<Text>()->text; };
    auto status = [&s] { return s.engine().find("Status")->get<Text>()->text; };
    EXPECT_EQ(code(), "_ _ _ _ _ _");
    EXPECT_EQ(s.engine().find("Key I"), nullptr);
    EXPECT_EQ(s.engine().find("Key O"), nullptr);
    s.click("Key A");
    s.click("Key Z");
    for (char c : std::string("bio")) {  // I and O are not in a code
        s.input().push({InputKind::Key, {}, c});
        s.h().frames(1);
    }
    EXPECT_EQ(code(), "A Z B _ _ _");
    s.click("Join");
    EXPECT_EQ(status(), "A room code is six letters");
    s.click("KeyDelete");
    EXPECT_EQ(code(), "A Z _ _ _ _");
    for (const char* k : {"Key C", "Key D", "Key E", "Key F", "Key G", "Key H"}) s.click(k);
    EXPECT_EQ(code(), "A Z C D E F");
    s.key(InputKind::Back);
    s.settle();
    EXPECT_EQ(s.scene(), "home_screen");
}

}  // namespace
}  // namespace irorov
