// SPDX-License-Identifier: MIT
// The ad mediator and both adapters against the offline networks, in the shipped start-up scene.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <thread>

#include "ads/ads_handler.h"
#include "ads/display_metrics_android.h"
#include "platform/adsdk/ad_server.h"
#include "platform/device/display.h"
#include "platform/device/toast.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/texture.h"
#include "platform/ui/gui.h"
#include "scenes/game.h"
#include "screens/fader_reference_setup.h"
#include "screens/screen_fader_singleton.h"
#include "settings/game_settings.h"
#include "support/headless.h"

namespace irorov {
namespace {

using testing::Headless;
using Priority = AdsHandler::Priority;

AdServerSettings answers(AdAnswer google, AdAnswer fb) {
    AdServerSettings s;
    s.google = google;
    s.audience = fb;
    return s;
}

// The start-up scene with its mediator, the networks answering as told.
class Ads {
  public:
    explicit Ads(AdServerSettings s, Priority p = Priority::Google) {
        TemporaryGameVars::resetForTests();
        ScreenFaderSingleton::resetForTests();
        DisplayMetricsAndroid::resetForTests();
        Activity::current()->waitForUiThread();
        Toast::clearForTests();
        h_ = std::make_unique<Headless>(true, s);
        std::string err;
        EXPECT_TRUE(setupGame(h_->engine(), GameSetup{"count", "", "", true}, err)) << err;
        h_->engine().loadSceneNow(startScene(h_->engine()));
        ads().priority = p;
        h_->frames(2);  // set-up: both interstitials are asked for; the fader is made
        // The scene stays put: the fader's launch steps are held back.
        ScreenFaderSingleton::Instance()->cancelCalls();
    }
    // Tearing the engine down marks the application as quitting; the next test starts afresh.
    ~Ads() {
        h_.reset();
        TemporaryGameVars::IsCloseDilogOpen = false;
        FaderReferenceSetup::applicationIsQuiting = false;
    }
    Headless& h() { return *h_; }
    AdsHandler& ads() { return *AdsHandler::Instance; }
    AdServer& server() { return *AdServer::current(); }
    void wait(double s) { h_->seconds(s); }
    // The network of each banner on screen.
    std::vector<AdNetworkId> banners() {
        std::vector<AdNetworkId> out;
        for (auto& u : server().onScreen())
            if (u->kind == AdUnit::Kind::Banner) out.push_back(u->network);
        return out;
    }
    long count(const std::string& line) {
        auto l = h_->log();
        return std::count(l.begin(), l.end(), line);
    }

  private:
    std::unique_ptr<Headless> h_;
};

enum class Kind { Banner, Dialogue, Interstitial };

constexpr auto G = AdNetworkId::Google;
constexpr auto F = AdNetworkId::Audience;
constexpr auto Fill = AdAnswer::Fill;
constexpr auto Fail = AdAnswer::Fail;
constexpr auto Off = AdAnswer::Off;
// The placement ids the game's requests carry, as each network's console would list them.
constexpr const char* GB = "irorov-house/banner";
constexpr const char* GI = "irorov-house/interstitial";
constexpr const char* FB = "irorov-house_banner";
constexpr const char* FI = "irorov-house_interstitial";

struct Row {
    const char* name;
    Priority priority = Priority::Google;
    AdAnswer google = Fill, fb = Fill;
    Kind kind = Kind::Banner;
    std::optional<AdNetworkId> shown = {};  // which network's ad ends up on screen
    const char* id = nullptr;               // the placement id of the ad shown
    const char* line = nullptr;             // a line the request must log
    int shows = 1;                          // interstitials: how often the game asks to show one
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

class Fallback : public ::testing::TestWithParam<Row> {};

TEST_P(Fallback, PreferredNetworkFirstThenTheOtherOnce) {
    const Row& r = GetParam();
    Ads a(answers(r.google, r.fb), r.priority);
    if (r.kind == Kind::Interstitial) {
        a.wait(3);  // both interstitials have answered
        a.h().clearLog();
        for (int i = 0; i < r.shows; ++i) a.ads().ShowInterstitialAds();
        auto top = a.server().topInterstitial();
        ASSERT_EQ(top != nullptr, r.shown.has_value());
        if (top) {
            EXPECT_EQ(top->network, *r.shown);
            EXPECT_EQ(top->id, r.id);
        }
        auto up = a.server().onScreen();
        EXPECT_EQ(std::count_if(up.begin(), up.end(),
                                [](auto& u) { return u->kind == AdUnit::Kind::Interstitial; }),
                  r.shown ? 1 : 0);
        EXPECT_EQ(a.h().log().front(), std::string("priority = ") + AdsHandler::priorityName(r.priority));
    } else {
        a.wait(3);
        a.h().clearLog();
        if (r.kind == Kind::Banner) {
            a.ads().LoadBannerAds();
        } else {
            TemporaryGameVars::IsCloseDilogOpen = true;
            a.ads().LoadDialogueBannerAds();
        }
        a.wait(4);
        auto shown = a.banners();
        ASSERT_EQ(shown.size(), r.shown ? 1u : 0u);
        if (r.shown) {
            EXPECT_EQ(shown[0], *r.shown);
            auto unit = a.server().onScreen()[0];
            EXPECT_EQ(unit->id, r.id);
            Rect at = a.server().referenceRect(*unit);
            if (r.kind == Kind::Banner) {
                EXPECT_GE(at.y, 1170.0f);  // in the strip kept free for it
                EXPECT_FLOAT_EQ(at.y + at.h, 1280.0f);
            } else {
                EXPECT_FLOAT_EQ(at.x, 80);  // the dialogue's slot: (40, 325) units, 240 x 50
                EXPECT_FLOAT_EQ(at.y, 650);
                EXPECT_FLOAT_EQ(at.w, 480);
                EXPECT_FLOAT_EQ(at.h, 100);
            }
        }
        // The red frames follow the Audience Network's banners only.
        bool fbUp = r.shown == F;
        EXPECT_EQ(r.kind == Kind::Banner ? a.ads().isLoadBaner : a.ads().isLoadDilogBanner, fbUp);
        // Never more than one request per network: no fallback loop.
        auto l = a.h().log();
        for (const char* failed : {"HandleOnAdFailedToLoadBanner", "HandleOnAdFailedToLoadDilogBanner"})
            EXPECT_LE(std::count(l.begin(), l.end(), failed), 1) << failed;
        long fbFails = std::count_if(l.begin(), l.end(), [](const std::string& s) {
            return s.rfind("fb Banner failed", 0) == 0 || s.rfind("Dilog Banner failed", 0) == 0;
        });
        EXPECT_LE(fbFails, 1);
    }
    if (r.line) {
        EXPECT_TRUE(a.h().logged(r.line)) << r.line;
    }
}

// Each row names what differs from a Google-first banner that both networks fill.
// clang-format off
const Row kRows[] = {
    {.name = "GoogleBanner", .shown = G, .id = GB, .line = "HandleOnAdLoadedBanner"},
    {.name = "GoogleBannerFailsToAudience", .google = Fail, .shown = F, .id = FB, .line = "fb Banner loaded."},
    {.name = "GoogleBannerBothFail", .google = Fail, .fb = Fail, .line = "fb Banner failed to load with error: No fill"},
    {.name = "GoogleSilentNoFallback", .google = Off},
    {.name = "FaceBookBanner", .priority = Priority::FaceBook, .shown = F, .id = FB, .line = "fb Banner loaded."},
    {.name = "FaceBookBannerFailsToGoogle", .priority = Priority::FaceBook, .fb = Fail, .shown = G, .id = GB, .line = "HandleOnAdLoadedBanner"},
    {.name = "FaceBookBannerBothFail", .priority = Priority::FaceBook, .google = Fail, .fb = Fail, .line = "HandleOnAdFailedToLoadBanner"},
    {.name = "NoneBannerGoogleOnly", .priority = Priority::None, .shown = G, .id = GB},
    {.name = "NoneBannerNoFallback", .priority = Priority::None, .google = Fail, .line = "HandleOnAdFailedToLoadBanner"},
    {.name = "GoogleDialogue", .kind = Kind::Dialogue, .shown = G, .id = GB, .line = "True"},
    {.name = "GoogleDialogueFailsToAudience", .google = Fail, .kind = Kind::Dialogue, .shown = F, .id = FB, .line = "Dilog Banner loaded."},
    {.name = "GoogleDialogueBothFail", .google = Fail, .fb = Fail, .kind = Kind::Dialogue},
    {.name = "FaceBookDialogue", .priority = Priority::FaceBook, .kind = Kind::Dialogue, .shown = F, .id = FB, .line = "Dilog Banner loaded."},
    {.name = "FaceBookDialogueFailsToGoogle", .priority = Priority::FaceBook, .fb = Fail, .kind = Kind::Dialogue, .shown = G, .id = GB, .line = "HandleOnAdLoadedDilogBanner"},
    {.name = "FaceBookDialogueBothFail", .priority = Priority::FaceBook, .google = Fail, .fb = Fail, .kind = Kind::Dialogue},
    {.name = "NoneDialogueNoFallback", .priority = Priority::None, .google = Fail, .kind = Kind::Dialogue},
    {.name = "GoogleInterstitial", .kind = Kind::Interstitial, .shown = G, .id = GI, .line = "Load google ad"},
    {.name = "GoogleInterstitialFromAudience", .google = Fail, .kind = Kind::Interstitial, .shown = F, .id = FI, .line = "Load fb ad"},
    {.name = "GoogleInterstitialNoneReady", .google = Fail, .fb = Fail, .kind = Kind::Interstitial, .line = "Load fb ad"},
    {.name = "FaceBookInterstitial", .priority = Priority::FaceBook, .kind = Kind::Interstitial, .shown = F, .id = FI, .line = "Load Facebook ad"},
    {.name = "FaceBookInterstitialFromGoogle", .priority = Priority::FaceBook, .fb = Fail, .kind = Kind::Interstitial, .shown = G, .id = GI, .line = "Load google ad"},
    {.name = "FaceBookInterstitialNoneReady", .priority = Priority::FaceBook, .google = Fail, .fb = Fail, .kind = Kind::Interstitial, .line = "Load google ad"},
    {.name = "NoneInterstitialFromAudience", .priority = Priority::None, .google = Fail, .kind = Kind::Interstitial, .shown = F, .id = FI, .line = "Load fb ad"},
    // An Audience interstitial is shown once: the second show finds none loaded, and Google none.
    {.name = "FaceBookInterstitialShownOnce", .priority = Priority::FaceBook, .google = Fail,
     .kind = Kind::Interstitial, .shown = F, .id = FI, .line = "Load google ad", .shows = 2},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Rows, Fallback, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& i) { return std::string(i.param.name); });

// Opened and closed again before the banner came: when it comes it is taken down at once.
TEST(DialogueBanner, ArrivingAfterTheDialogueClosedIsRemovedAtOnce) {
    for (Priority p : {Priority::Google, Priority::FaceBook}) {
        Ads a(answers(Fill, Fill), p);
        a.wait(2);
        a.h().clearLog();
        TemporaryGameVars::IsCloseDilogOpen = true;
        a.ads().LoadDialogueBannerAds();
        TemporaryGameVars::IsCloseDilogOpen = false;
        a.ads().DestoryDilogueBannerAds();  // not loaded yet: nothing to take down
        a.wait(2);
        EXPECT_TRUE(a.banners().empty()) << AdsHandler::priorityName(p);
        EXPECT_FALSE(a.ads().isLoadDilogBanner);
        auto l = a.h().log();
        if (p == Priority::Google) {
            auto it = std::find(l.begin(), l.end(), "HandleOnAdLoadedDilogBanner");
            ASSERT_NE(it, l.end());
            ASSERT_NE(it + 1, l.end());
            EXPECT_EQ(*(it + 1), "False");
            EXPECT_FALSE(a.ads().google_AdHendler->isDilogBannerLoad);
        } else {
            EXPECT_TRUE(a.h().logged("Dilog Banner loaded."));
            EXPECT_FALSE(a.ads().fb_AdHendler->isDilogBannerLoad);
        }
        EXPECT_EQ(a.server().liveUnits(), 2u);  // only the two interstitials are left
    }
}

TEST(BottomBanner, RemovingTwiceDoesNothingTheSecondTime) {
    for (Priority p : {Priority::Google, Priority::FaceBook}) {
        Ads a(answers(Fill, Fill), p);
        a.ads().LoadBannerAds();
        a.wait(1);
        ASSERT_EQ(a.banners().size(), 1u);
        a.ads().DestoryBannerAds();
        EXPECT_TRUE(a.banners().empty());
        EXPECT_FALSE(a.ads().isLoadBaner);
        a.ads().DestoryBannerAds();  // the Audience Network would throw on a second disposal
        EXPECT_TRUE(a.banners().empty());
        EXPECT_FALSE(a.h().logged("gui: ad view already disposed"));
    }
}

// The match asks for a new banner every 40 s, removing the last one first: one banner at a time.
TEST(BottomBanner, RefreshKeepsOneBanner) {
    Ads a(answers(Fill, Fill));
    for (int i = 0; i < 3; ++i) {
        a.ads().DestoryBannerAds();
        a.ads().LoadBannerAds();
        a.wait(1);
        EXPECT_EQ(a.banners().size(), 1u);
    }
}

TEST(Interstitial, ShowWithNothingLoadedShowsNothing) {
    Ads a(answers(Off, Off));
    a.wait(3);
    EXPECT_FALSE(a.ads().fb_AdHendler->ShowInterstitial());
    EXPECT_FALSE(a.ads().google_AdHendler->showInterstitial());
    a.ads().ShowInterstitialAds();
    EXPECT_EQ(a.server().topInterstitial(), nullptr);
    EXPECT_EQ(a.h().log(), (std::vector<std::string>{"pos y = 325", "height=50", "width=240",
                                                     "priority = Google", "Load fb ad"}));
}

// Closed by its button once the countdown is over; then both networks are asked again.
TEST(Interstitial, ClosingItReloadsBothNetworks) {
    for (Priority p : {Priority::Google, Priority::FaceBook}) {
        Ads a(answers(Fill, Fill), p);
        a.wait(2);
        a.ads().ShowInterstitialAds();
        auto top = a.server().topInterstitial();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->network, p == Priority::Google ? G : F);
        a.h().clearLog();
        Input& in = *a.h().engine().system<Input>();
        Rect b = a.server().closeButton();
        Vec2 c{b.x + b.w / 2, b.y + b.h / 2};
        in.push({InputKind::Press, c});
        in.push({InputKind::Release, c});
        a.h().frames(3);
        EXPECT_NE(a.server().topInterstitial(), nullptr) << "the countdown is still running";
        a.wait(3);
        in.push({InputKind::Press, c});
        in.push({InputKind::Release, c});
        a.h().frames(3);
        EXPECT_EQ(a.server().topInterstitial(), nullptr);
        EXPECT_TRUE(a.h().logged(p == Priority::Google ? "HandleOnAdClosedInterstial"
                                                       : "fb Interstitial ad did close."));
        a.h().clearLog();
        a.wait(2);
        EXPECT_TRUE(a.h().logged("HandleOnAdLoadedInterstial.................."));
        EXPECT_TRUE(a.h().logged("fb Interstitial ad loaded."));
        // The other network's first one was replaced, not added to.
        EXPECT_EQ(a.server().liveUnits(), 2u);
        a.ads().ShowInterstitialAds();
        EXPECT_NE(a.server().topInterstitial(), nullptr);
    }
}

// The launch interstitial is Google's or none: it never falls back.
TEST(Interstitial, TheLaunchOneNeverFallsBack) {
    Ads a(answers(Fail, Fill));
    a.wait(2);
    a.h().clearLog();
    a.ads().ShowAdmobInterstialAds();
    EXPECT_EQ(a.server().topInterstitial(), nullptr);
    EXPECT_EQ(a.h().log(), std::vector<std::string>{"Load google ad"});
    EXPECT_TRUE(a.ads().fb_AdHendler->isLoaded);  // still there for the next show
}

// Back from a Google banner's page: the adapter forgets the view, so a removal no longer reaches it.
TEST(BottomBanner, GooglesClosedEventForgetsTheView) {
    Ads a(answers(Fill, Fill));
    a.ads().LoadBannerAds();
    a.wait(1);
    ASSERT_EQ(a.banners().size(), 1u);
    a.server().close(*a.server().onScreen()[0]);
    EXPECT_TRUE(a.h().logged("HandleOnAdCloseBanner"));
    EXPECT_FALSE(a.ads().google_AdHendler->isBannerLoad);
    EXPECT_EQ(a.ads().google_AdHendler->bannerView, nullptr);
    a.ads().DestoryBannerAds();
    EXPECT_EQ(a.banners().size(), 1u);
}

TEST(Interstitial, TakesThePointerAwayFromTheGame) {
    Ads a(answers(Fill, Fill));
    a.wait(2);
    a.ads().ShowInterstitialAds();
    Input& in = *a.h().engine().system<Input>();
    in.push({InputKind::Press, {100, 900}});
    a.h().frames(1);
    EXPECT_FALSE(in.pointerPressed());
    EXPECT_FALSE(in.pointerHeld());
}

TEST(SetUp, DialogueRectangleFromTheScreenAndTheDensity) {
    struct Case {
        float density;
        int y;
    } cases[] = {{2, 325}, {0, 650}, {1.5f, 433}};  // a density of 0 counts as 1
    for (const Case& c : cases) {
        DisplayMetrics m = Display::referencePhone(0, 0);
        m.density = c.density;
        Display::setMetrics(m);
        DisplayMetricsAndroid::resetForTests();
        TemporaryGameVars::resetForTests();
        ScreenFaderSingleton::resetForTests();
        Headless h(true, answers(Fill, Fill));
        Display::setMetrics(m);  // the headless display has just set its own
        std::string err;
        ASSERT_TRUE(setupGame(h.engine(), GameSetup{"count", "", "", true}, err));
        h.engine().loadSceneNow(startScene(h.engine()));
        h.frames(1);
        AdsHandler& ads = *AdsHandler::Instance;
        EXPECT_EQ(ads.y, c.y);
        EXPECT_EQ(ads.x, 40);
        EXPECT_EQ(ads.w, 240);
        EXPECT_EQ(ads.h, 50);
        EXPECT_TRUE(h.logged("pos y = " + std::to_string(c.y)));
        EXPECT_EQ(ads.google_AdHendler->y, c.y);
    }
    Display::setMetrics(Display::referencePhone(0, 0));
    DisplayMetricsAndroid::resetForTests();
    FaderReferenceSetup::applicationIsQuiting = false;
}

TEST(SetUp, OneMediatorSurvivesEveryScene) {
    Ads a(answers(Fill, Fill));
    AdsHandler* first = AdsHandler::Instance;
    a.h().engine().loadSceneNow("Play_screen");  // the match scene makes one too
    a.h().frames(2);
    EXPECT_EQ(AdsHandler::Instance, first);
    EXPECT_EQ(a.h().engine().findOfType<AdsHandler>(), first);
    EXPECT_TRUE(first->object().survivesLoads());
}

TEST(Units, BannerSizesAndPixels) {
    Ads a(answers(Off, Off));
    EXPECT_FLOAT_EQ(a.ads().bannerSizeToPixels(50), 100);
    EXPECT_EQ(a.ads().pixelsToBannerSize(101), 50);
    float dpi = Screen::dpi();
    Screen::setDpi(70);  // a factor that rounds to 0
    EXPECT_EQ(a.ads().pixelsToBannerSize(100), 0);
    Screen::setDpi(dpi);
}

// The red frame lies one unit outside the Audience Network's banner, all round.
TEST(RedFrames, AroundTheAudienceNetworksBanners) {
    Ads a(answers(Fail, Fill));
    TemporaryGameVars::IsCloseDilogOpen = true;
    a.ads().LoadBannerAds();
    a.ads().LoadDialogueBannerAds();
    a.wait(3);
    a.h().frames(1);
    std::vector<Rect> frames;
    for (const Gui::Command& c : Gui::lastFrame())
        if (c.background && c.background->pixel(0, 0) == Color::red()) frames.push_back(c.rect);
    ASSERT_EQ(frames.size(), 2u);
    std::vector<Rect> banners;
    for (auto& u : a.server().onScreen()) banners.push_back(a.server().referenceRect(*u));
    ASSERT_EQ(banners.size(), 2u);
    std::sort(banners.begin(), banners.end(), [](Rect p, Rect q) { return p.y < q.y; });
    std::sort(frames.begin(), frames.end(), [](Rect p, Rect q) { return p.y < q.y; });
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(frames[i].x, banners[i].x - 2);
        EXPECT_FLOAT_EQ(frames[i].y, banners[i].y - 2);
        EXPECT_FLOAT_EQ(frames[i].w, banners[i].w + 4);
        EXPECT_FLOAT_EQ(frames[i].h, banners[i].h + 4);
    }
}

// The toast is handed to the UI thread, which alone shows it; the main thread waits for it.
TEST(Toast, ShownOnTheUiThread) {
    Ads a(answers(Off, Off));
    Toast::takeShown();
    a.h().clearLog();
    a.ads().showToastOnUiThread("Sound off");
    a.ads().showToastOnUiThread("Sound on");
    Activity::current()->waitForUiThread();
    EXPECT_NE(Activity::current()->uiThreadId(), std::this_thread::get_id());
    EXPECT_EQ(Toast::takeShown(), (std::vector<std::string>{"Sound off", "Sound on"}));
    EXPECT_EQ(a.count("Running on UI thread"), 2);
    EXPECT_EQ(a.ads().toastString, "Sound on");
}

// Drawn over the game near the bottom, one toast after the other, each for about 2 s.
TEST(Toast, DrawnOverTheGameForAShortTime) {
    Ads a(answers(Off, Off));
    RenderSystem& rs = *a.h().engine().system<RenderSystem>();
    auto region = [&] {  // where the toast goes, in the headless frame's pixels
        std::string file = ::testing::TempDir() + "irorov_toast_" + std::to_string(::getpid()) + ".png";
        rs.captureAt(a.h().engine().time().time, file);
        a.h().frames(1);
        int w = 0, h = 0;
        std::vector<uint32_t> px;
        std::string err;
        EXPECT_TRUE(readPng(file, w, h, px, err)) << err;
        std::remove(file.c_str());
        std::vector<uint32_t> out;
        for (int y = 1030; y < 1090 && y < h; ++y)
            for (int x = 260; x < 460 && x < w; ++x) out.push_back(px[size_t(y) * w + x]);
        return out;
    };
    auto changed = [](const std::vector<uint32_t>& p, const std::vector<uint32_t>& q) {
        size_t n = 0;
        for (size_t i = 0; i < p.size() && i < q.size(); ++i) n += p[i] != q[i];
        return n;
    };
    a.wait(1);  // the title card has settled
    std::vector<uint32_t> before = region();
    ASSERT_FALSE(before.empty());
    a.ads().showToastOnUiThread("Sound off");
    Activity::current()->waitForUiThread();
    a.h().seconds(0.5);
    EXPECT_GT(changed(region(), before), before.size() / 2);
    a.h().seconds(2);
    EXPECT_EQ(changed(region(), before), 0u);
}

}  // namespace
}  // namespace irorov
