// The ads in the shipped screens: the home menu's banner and interstitial, the scene change that
// takes the banner down, the match's banner, the exit dialogue's own banner inside its panel.
#include <gtest/gtest.h>

#include "ads/ads_handler.h"
#include "ads/display_metrics_android.h"
#include "match/game_settings.h"
#include "platform/adsdk/ad_server.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "scenes/game.h"
#include "screens/close_dilog_manager.h"
#include "screens/fader_reference_setup.h"
#include "screens/screen_fader_singleton.h"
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
    ASSERT_EQ(s.banners().size(), 1u);  // the match's own, asked for 1 s after it started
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
        EXPECT_TRUE(inside(framed, s.refRect("ExitDialogue")));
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

}  // namespace
}  // namespace irorov
