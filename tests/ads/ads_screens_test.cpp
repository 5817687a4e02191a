// SPDX-License-Identifier: MIT
// The ads in the shipped screens: the home menu's banner and interstitial, the scene change that
// takes the banner down, the match's banner, the exit dialogue's own banner inside its panel.
#include <gtest/gtest.h>

#include "ads/ads_handler.h"
#include "ads/display_metrics_android.h"
#include "platform/adsdk/ad_server.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "scenes/game.h"
#include "screens/close_dilog_manager.h"
#include "screens/fader_reference_setup.h"
#include "screens/screen_fader_singleton.h"
#include "settings/game_settings.h"
#include "striker/stiker_controller_for_23d.h"
#include "support/headless.h"
#include "support/screenshot.h"

namespace irorov {
namespace {

using testing::Headless;

class Shipped {
  public:
    Shipped(const std::string& scene, AdServerSettings ads = {}) {
        TemporaryGameVars::resetForTests();
        Global::clear();
        ScreenFaderSingleton::resetForTests();
        FaderReferenceSetup::applicationIsQuiting = false;
        DisplayMetricsAndroid::resetForTests();
        h_ = std::make_unique<Headless>(true, ads);
        std::string err;
        EXPECT_TRUE(setupGame(engine(), GameSetup{"count", "", "", true}, err)) << err;
        engine().loadSceneNow(scene);
        h_->frames(2);
    }
    // Tearing the engine down marks the application as quitting; the next test starts afresh.
    ~Shipped() {
        h_.reset();
        FaderReferenceSetup::applicationIsQuiting = false;
    }
    Engine& engine() { return h_->engine(); }
    Headless& h() { return *h_; }
    AdServer& server() { return *AdServer::current(); }
    std::vector<std::shared_ptr<AdUnit>> banners() {
        std::vector<std::shared_ptr<AdUnit>> out;
        for (auto& u : server().onScreen())
            if (u->kind == AdUnit::Kind::Banner) out.push_back(u);
        return out;
    }
    void clickWindow(Vec2 w) {
        Input& in = *engine().system<Input>();
        in.push({InputKind::Press, w});
        in.push({InputKind::Release, w});
        h_->frames(2);
    }
    void closeInterstitial() {
        if (!server().topInterstitial()) return;
        Rect b = server().closeButton();
        clickWindow({b.x + b.w / 2, b.y + b.h / 2});
    }
    void click(const std::string& name) {
        Object* o = engine().find(name);
        ASSERT_NE(o, nullptr) << name;
        clickWindow(Screen::referenceToWindow(uiRect(*o).referencePosition()));
    }
    Rect refRect(const std::string& name) {
        Object* o = engine().find(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) return {};
        UiRect& r = uiRect(*o);
        Vec2 c = r.referencePosition();
        Vec3 s = o->localScale();
        return {c.x - r.size.x * s.x * 0.5f, c.y - r.size.y * s.y * 0.5f, r.size.x * s.x, r.size.y * s.y};
    }

  private:
    std::unique_ptr<Headless> h_;
};

bool inside(Rect inner, Rect outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
bool overlaps(Rect a, Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

AdServerSettings adsFrom(std::initializer_list<const char*> values) {
    AdServerSettings ads;
    std::string err;
    for (const char* v : values) EXPECT_TRUE(ads.apply(v, err)) << err;
    return ads;
}

// Whether the pixel at the middle of the bottom strip is the frame's plain red.
bool stripIsRed(Engine& e) {
    testing::Picture pic = testing::capture(e);
    Vec2 w = Screen::referenceToWindow({360, 1255});
    uint32_t px = pic.px[size_t(int(w.y)) * size_t(pic.w) + size_t(int(w.x))];
    return (px & 0xffffffu) == 0xff0000u || (px & 0xffffffu) == 0x0000ffu;
}

TEST(ShippedAds, HomeBannerThenTheModeButtonsInterstitialThenTheMatchBanner) {
    Shipped s("home_screen");
    s.h().seconds(2);
    ASSERT_EQ(s.banners().size(), 1u);  // asked for when the menu opened
    EXPECT_GE(s.server().referenceRect(*s.banners()[0]).y, 1170.0f);
    s.click("PlayWithLocalPlayer");
    ASSERT_NE(s.server().topInterstitial(), nullptr);
    EXPECT_TRUE(s.h().logged("Load google ad"));
    s.h().seconds(0.6);
    ASSERT_EQ(s.engine().activeScene(), "Play_screen");
    EXPECT_TRUE(s.banners().empty());  // the scene change took the menu's banner down
    // The interstitial lies over the new scene until it is closed.
    s.h().seconds(3);
    ASSERT_NE(s.server().topInterstitial(), nullptr);
    Rect b = s.server().closeButton();
    s.clickWindow({b.x + b.w / 2, b.y + b.h / 2});
    EXPECT_EQ(s.server().topInterstitial(), nullptr);
    EXPECT_TRUE(s.h().logged("HandleOnAdClosedInterstial"));
    // The match's own banner is asked for 1 s into the match, whose time stood under the
    // interstitial, and answers 0.6 s later.
    EXPECT_TRUE(s.banners().empty());
    s.h().seconds(1.7);
    ASSERT_EQ(s.banners().size(), 1u);
    // Refreshed every 40 s: still one.
    s.h().seconds(41);
    EXPECT_EQ(s.banners().size(), 1u);
}

TEST(ShippedAds, TheExitDialoguesBannerSitsInItsPanelAndGoesWithIt) {
    for (const char* fail : {"", "google=fail"}) {
        SCOPED_TRACE(fail);
        AdServerSettings ads;
        std::string err;
        if (*fail) {
            ASSERT_TRUE(ads.apply(fail, err));
        }
        Shipped s("Play_screen", ads);
        s.h().seconds(2);
        s.engine().system<Input>()->push({InputKind::Back, {}});
        s.h().seconds(1.5);
        ASSERT_TRUE(TemporaryGameVars::IsCloseDilogOpen);
        std::vector<Rect> dialogue;
        for (auto& u : s.banners())
            if (!u->atBottom) dialogue.push_back(s.server().referenceRect(*u));
        ASSERT_EQ(dialogue.size(), 1u);
        Rect banner = dialogue[0];
        // The red frame of the Audience Network's banner too.
        Rect framed{banner.x - 2, banner.y - 2, banner.w + 4, banner.h + 4};
        Rect panel = s.refRect("ExitDialogue");
        EXPECT_TRUE(inside(framed, panel));
        EXPECT_NEAR(banner.x + banner.w / 2, panel.x + panel.w / 2, 1);  // centred in its panel
        for (const char* button : {"Leave", "Stay", "Rate", "Title", "Subtitle"})
            EXPECT_FALSE(overlaps(framed, s.refRect(button))) << button;
        EXPECT_EQ(s.engine().find("AdsHandler")->get<AdsHandler>()->isLoadDilogBanner, *fail != '\0');
        s.click("Stay");
        for (auto& u : s.banners()) EXPECT_TRUE(u->atBottom);
        // Leaving the application takes both banners down.
        s.engine().system<Input>()->push({InputKind::Back, {}});
        s.h().seconds(1.5);
        ASSERT_EQ(s.banners().size(), 2u);
        ScreenFaderSingleton::Instance()->ExitApplication();
        EXPECT_TRUE(s.banners().empty());
    }
}

// Before its banner arrives, and with ads off, the dialogue's slot is the panel's plain face:
// no dark box marks it.
TEST(ShippedAds, TheExitDialoguesEmptySlotShowsNothing) {
    for (const char* ads : {"off", "slow"}) {
        SCOPED_TRACE(ads);
        Shipped s("home_screen", adsFrom({ads}));
        s.engine().system<Input>()->push({InputKind::Back, {}});
        s.h().seconds(1);
        ASSERT_TRUE(TemporaryGameVars::IsCloseDilogOpen);
        testing::Picture pic = testing::capture(s.engine());
        // The mean brightness of a band of the slot against a band of the panel just below it.
        auto mean = [&](float y0, float y1) {
            double sum = 0;
            int n = 0;
            for (float y = y0; y < y1; y += 2)
                for (float x = 100; x < 540; x += 2) {
                    Vec2 w = Screen::referenceToWindow({x, y});
                    uint32_t px = pic.px[size_t(int(w.y)) * size_t(pic.w) + size_t(int(w.x))];
                    sum += ((px >> 16) & 255) + ((px >> 8) & 255) + (px & 255);
                    ++n;
                }
            return sum / n;
        };
        EXPECT_NEAR(mean(660, 740), (mean(612, 645) + mean(760, 800)) / 2, 4);
    }
}

// An interstitial covers the whole screen, as the phone's own does: the shooter's clock waits
// for it to be closed.
TEST(ShippedAds, TheTurnClockStandsStillUnderAnInterstitial) {
    Shipped s("Play_screen");
    s.h().seconds(4.1);  // the launch interstitial is up
    ASSERT_NE(s.server().topInterstitial(), nullptr);
    StikerControllerFor23D& sc = *StikerControllerFor23D::InstanceFor23D;
    ASSERT_TRUE(sc.isStrikerSet);
    float left = sc.timeplay;
    s.h().seconds(3.5);
    EXPECT_FLOAT_EQ(sc.timeplay, left);
    Rect b = s.server().closeButton();
    s.clickWindow({b.x + b.w / 2, b.y + b.h / 2});
    ASSERT_EQ(s.server().topInterstitial(), nullptr);
    s.h().seconds(1);
    EXPECT_NEAR(sc.timeplay, left - 1, 0.1);
}

// The words of every house banner stay inside the strip's frame, at the size the window draws.
TEST(ShippedAds, EveryHouseBannersWordsStayInsideItsFrame) {
    Shipped s("setting_screen");
    s.h().seconds(2);
    ASSERT_EQ(s.banners().size(), 1u);
    AdUnit& banner = *s.banners()[0];
    Rect r = s.server().windowRect(banner);
    size_t n = houseAds().size();
    for (size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(houseAds()[i].line);
        banner.houseAd = int(i);
        testing::Picture with = testing::capture(s.engine());
        banner.houseAd = int((i + 1) % n);
        testing::Box words = testing::difference(with, testing::capture(s.engine()));
        ASSERT_FALSE(words.empty());
        EXPECT_LE(words.x1, r.x + r.w - r.h * 0.1f) << words;
    }
}

// A banner that answers after its screen was left never shows on the next one (nor the
// Audience Network's red frame round an empty strip), and is still logged; the next screen's
// own banner comes in its place.
TEST(ShippedAds, ABannerAnsweringAfterItsScreenWasLeftNeverShows) {
    struct Case {
        const char* name;
        AdServerSettings ads;
        const char* loggedLine;
    };
    const Case cases[] = {
        {"audience", adsFrom({"first=fb", "fb=slow"}), "fb Banner loaded."},
        {"google", adsFrom({"google=slow"}), "HandleOnAdLoadedBanner"},
        {"google falls back", adsFrom({"google=fail", "fb=slow"}), "fb Banner loaded."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shipped s("home_screen", c.ads);
        AdsHandler& ads = *AdsHandler::Instance;
        s.h().seconds(1);
        s.click("Info");  // the rules ask for no banner
        s.h().seconds(1);
        ASSERT_EQ(s.engine().activeScene(), "info_screen");
        s.h().seconds(6);
        s.closeInterstitial();  // the launch one, at 4 s
        s.h().seconds(5);       // the home screen's banner answers now
        EXPECT_TRUE(s.h().logged(c.loggedLine));
        for (auto& b : s.banners()) ADD_FAILURE() << "a banner from " << b->shownAt << " s";
        EXPECT_FALSE(ads.isLoadBaner);
        EXPECT_FALSE(stripIsRed(s.engine()));
        // Back home: a banner of its own, and one only, framed when it is the Audience Network's.
        s.engine().system<Input>()->push({InputKind::Back, {}});
        s.h().seconds(14);
        ASSERT_EQ(s.engine().activeScene(), "home_screen");
        ASSERT_EQ(s.banners().size(), 1u);
        EXPECT_EQ(ads.isLoadBaner, s.banners()[0]->network == AdNetworkId::Audience);
        EXPECT_FALSE(stripIsRed(s.engine()));
    }
}

// A removed banner is forgotten: a late answer of an older request cannot make the next removal
// dispose it again, which threw out of the match's banner refresh and left it without a banner.
TEST(ShippedAds, ARemovedBannerIsForgottenAndTheRefreshGoesOn) {
    Shipped s("home_screen", adsFrom({"first=fb", "fb=slow"}));
    AdsHandler& ads = *AdsHandler::Instance;
    s.h().seconds(1);
    s.click("Setting");  // home's banner still loading; settings asks for its own
    s.h().seconds(6);
    s.closeInterstitial();
    s.h().seconds(5);  // home's answers: not shown
    EXPECT_TRUE(s.banners().empty());
    EXPECT_FALSE(stripIsRed(s.engine()));
    EXPECT_FALSE(ads.fb_AdHendler->isBannerLoad);
    s.h().seconds(4);  // the settings banner
    ASSERT_EQ(s.banners().size(), 1u);
    EXPECT_TRUE(ads.isLoadBaner);
    ads.DestoryBannerAds();
    EXPECT_EQ(ads.fb_AdHendler->adView, nullptr);
    EXPECT_NO_THROW(ads.DestoryBannerAds());
    EXPECT_TRUE(s.banners().empty());
    EXPECT_FALSE(stripIsRed(s.engine()));
}

}  // namespace
}  // namespace irorov
