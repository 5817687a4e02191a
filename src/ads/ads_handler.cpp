// SPDX-License-Identifier: MIT
#include "ads/ads_handler.h"

#include <cmath>
#include <exception>

#include "ads/display_metrics_android.h"
#include "platform/adsdk/ad_server.h"
#include "platform/adsdk/audience_ads.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/toast.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/ui/gui.h"

namespace irorov {
namespace {

// Screen size in the phone's pixels: the reference layout on the desktop.
int screenWidth() {
    return int(Screen::kReferenceWidth);
}
int screenHeight() {
    return int(Screen::kReferenceHeight);
}

// Whole values print without a decimal point, so 320.0 gives "320"; others lose their trailing
// zeros, so 2.5 goes from "2.500000" to "2.5". The 1e9 bound keeps the cast within a 32-bit long.
std::string numberText(float v) {
    if (v == std::floor(v) && std::fabs(v) < 1e9f) return std::to_string(static_cast<long>(v));
    std::string s = std::to_string(v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    return s;
}

}  // namespace

AdsHandler::AdsHandler() {
    method("LoadBannerAds", [this] { LoadBannerAds(); });
    method("LoadInterstitialAds", [this] { LoadInterstitialAds(); });
    method("ShowInterstitialAds", [this] { ShowInterstitialAds(); });
    method("ShowAdmobInterstialAds", [this] { ShowAdmobInterstialAds(); });
    method("DestoryBannerAds", [this] { DestoryBannerAds(); });
    method("DestoryDilogueBannerAds", [this] { DestoryDilogueBannerAds(); });
}

// A duplicate turned away by onCreate also ends here, and must leave the pointer to the surviving
// handler alone.
AdsHandler::~AdsHandler() {
    if (Instance == this) Instance = nullptr;
}

// The first handler claims Instance and stays across scene loads. A later one asks for its own
// object's destruction and returns before it reads the settings.
void AdsHandler::onCreate() {
    if (Instance && Instance != this) {
        engine().destroy(object());
        return;
    }
    Instance = this;
    engine().surviveLoads(object());
    // The command line may overrule the scene's choice of the network asked first.
    if (AdServer* s = AdServer::current()) {
        const std::string& first = s->settings.first;
        if (first == "google") priority = Priority::Google;
        if (first == "fb") priority = Priority::FaceBook;
        if (first == "none") priority = Priority::None;
    }
}

// Scales the dialogue banner's rectangle from a 720 by 1280 layout, then builds the adapters. They
// are null until this runs, and stay null in a duplicate, hence the null checks in the other
// methods.
void AdsHandler::start() {
    if (Instance != this) return;
    int sw = screenWidth(), sh = screenHeight();
    // Multiplying before dividing keeps the fraction: a width of 1080 gives 1080 * 240 / 720 =
    // 360, while 1080 / 720 * 240 would give 240.
    w = sw * 240 / 720;
    h = 50;
    x = sw * 40 / 720;
    y = sh * 650 / 1280;
    // Off a phone the density may be unknown; pixels then stand for units.
    float density = DisplayMetricsAndroid::Density();
    if (density <= 0) density = 1;
    y = static_cast<int>(float(y) / density);
    Log::line("pos y = " + std::to_string(y));
    Log::line("height=" + std::to_string(h));
    Log::line("width=" + std::to_string(w));
    fb_AdHendler = std::make_unique<_fb_AdHendler>(object(), x, y, w, h);
    google_AdHendler = std::make_unique<_google_AdHendler>(x, y, w, h);
    try {
        LoadInterstitialAds();
    } catch (const std::exception& e) {
        Log::line(std::string("Exception Load Intertitial Ad ") + e.what());
    }
}

void AdsHandler::onDestroy() {
    // The process is ending (or a test tears down): take down what is still up.
    if (fb_AdHendler) fb_AdHendler->teardown();
    if (google_AdHendler) google_AdHendler->teardown();
}

const char* AdsHandler::priorityName(Priority p) {
    switch (p) {
        case Priority::Google:
            return "Google";
        case Priority::FaceBook:
            return "FaceBook";
        case Priority::None:
            return "None";
    }
    return "None";
}

// None takes the Google path too, but gets no second network: an adapter passes a failed banner on
// only when its own network is the priority. That test also stops the two from handing a failure
// back and forth.
void AdsHandler::LoadBannerAds() {
    if (priority == Priority::FaceBook) {
        if (fb_AdHendler) fb_AdHendler->LoadBanner(object());
    } else if (google_AdHendler) {
        google_AdHendler->RequestBanner();
    }
}

// The Audience Network adapter keeps no rectangle, so it is given one here; the Google adapter
// uses the copy from its constructor.
void AdsHandler::LoadDialogueBannerAds(std::optional<float> dialogueWidth) {
    if (dialogueWidth) Log::line(numberText(*dialogueWidth));
    if (priority == Priority::FaceBook) {
        if (fb_AdHendler) fb_AdHendler->LoaddilogueBanner(object(), x, y, w, h);
    } else if (google_AdHendler) {
        google_AdHendler->RequestDilogueBanner();
    }
}

// Asks both networks whatever the priority, so that ShowInterstitialAds has a second one to fall
// back on. The adapters also call this when an interstitial closes, which replaces the ads of
// both.
void AdsHandler::LoadInterstitialAds() {
    if (google_AdHendler) google_AdHendler->RequestInterstitial();
    if (fb_AdHendler) fb_AdHendler->LoadInterstitial(object());
}

// An adapter returns false when it has no ad ready, and the other network is then tried; None
// counts as Google first. If neither is ready, nothing shows.
void AdsHandler::ShowInterstitialAds() {
    Log::line(std::string("priority = ") + priorityName(priority));
    try {
        if (priority == Priority::FaceBook) {
            if (fb_AdHendler && fb_AdHendler->ShowInterstitial()) {
                Log::line("Load Facebook ad");
            } else {
                Log::line("Load google ad");
                if (google_AdHendler) google_AdHendler->showInterstitial();
            }
        } else {
            if (google_AdHendler && google_AdHendler->showInterstitial()) {
                Log::line("Load google ad");
            } else {
                Log::line("Load fb ad");
                if (fb_AdHendler) fb_AdHendler->ShowInterstitial();
            }
        }
    } catch (const std::exception& e) {
        Log::line(std::string("Exception show Intertitial Ad ") + e.what());
    }
}

void AdsHandler::ShowAdmobInterstialAds() {
    Log::line("Load google ad");
    if (google_AdHendler) google_AdHendler->showInterstitial();
}

// Both are told, because a failed load may have moved the banner to the network that was not asked
// first.
void AdsHandler::DestoryBannerAds() {
    if (google_AdHendler) google_AdHendler->DestoryBannerAds();
    if (fb_AdHendler) fb_AdHendler->DestoryBannerAds();
}

void AdsHandler::DestoryDilogueBannerAds() {
    if (google_AdHendler) google_AdHendler->DestoryDilogueBannerAds();
    if (fb_AdHendler) fb_AdHendler->DestoryDilogueBannerAds();
}

// Called by the Audience Network adapter after its own banner failed; going through LoadBannerAds
// would ask the failed network again.
void AdsHandler::LoadGoogleBannerAd() {
    if (google_AdHendler) google_AdHendler->RequestBanner();
}
void AdsHandler::LoadGoogleDilogBannerAd() {
    if (google_AdHendler) google_AdHendler->RequestDilogueBanner();
}
void AdsHandler::LoadFbBannerAd() {
    if (fb_AdHendler) fb_AdHendler->LoadBanner(object());
}
void AdsHandler::LoadFbDilogBannerAd() {
    if (fb_AdHendler) fb_AdHendler->LoaddilogueBanner(object(), x, y, w, h);
}
void AdsHandler::LoadGoogleInterstitialAd() {
    if (google_AdHendler) google_AdHendler->RequestInterstitial();
}
void AdsHandler::LoadFbInterstitialAd() {
    if (fb_AdHendler) fb_AdHendler->LoadInterstitial(object());
}

void AdsHandler::showToastOnUiThread(const std::string& text) {
    currentActivity = Activity::current();
    toastString = text;
    // The runnable carries its own copies: a second toast must not change the first one's text
    // while the UI thread reads it.
    Activity* activity = currentActivity;
    currentActivity->runOnUiThread([activity, text] { showToast(activity, text); });
}

void AdsHandler::showToast(Activity* activity, const std::string& text) {
    Log::line("Running on UI thread");
    Context* context = activity->getApplicationContext();
    std::string message = text;
    Toast::makeText(context, message, Toast::LENGTH_SHORT).show();
}

// 160 dpi is one pixel per unit, so 50 units at 320 dpi are 100 pixels.
float AdsHandler::bannerSizeToPixels(float size) const {
    return size * Screen::dpi() / 160;
}

// The scale is rounded to a whole number: 420 dpi gives 2.625, hence 3, and 300 pixels become 100
// units. Below 80 dpi it rounds to 0, and the result is then 0 instead of a division by zero.
int AdsHandler::pixelsToBannerSize(int size) const {
    int factor = static_cast<int>(std::lround(Screen::dpi() / 160));
    return factor == 0 ? 0 : size / factor;
}

void AdsHandler::onImmediateGui() {
    if (!redTexture_) redTexture_ = Textures::make("ads red frame", 1, 1, {0xffff0000u});
    // The style is shared by every box, so it is put back at the end.
    Gui::Style saved = Gui::boxStyle;
    Gui::boxStyle.background = redTexture_;
    float k = Screen::dpi() / 160;
    // A frame is drawn only round a banner on screen: a red box with nothing inside fills the strip.
    auto showing = [](const std::shared_ptr<audience_ads::AdView>& v) {
        return v && v->unit().state == AdUnit::State::Showing;
    };
    // The frame reaches one unit beyond the banner on each side. At 320 dpi, k = 2, the rectangle
    // 40, 325, 240, 50 gives a box at 78, 648 of 484 by 104 pixels.
    if (isLoadDilogBanner && fb_AdHendler && showing(fb_AdHendler->adViewDilogue))
        Gui::box({(float(x) - 1) * k, (float(y) - 1) * k, (float(w) + 2) * k, (float(h) + 2) * k}, "");
    if (isLoadBaner && fb_AdHendler && showing(fb_AdHendler->adView)) {
        float W = audience_ads::screenWidth();
        // Centred, and starting 51 units above the bottom edge: 50 for the banner and one for the
        // frame, whose lower side falls just below the screen.
        Gui::box({float(screenWidth() / 2) - (W * 0.5f + 1) * k, float(screenHeight()) - 51 * k, (W + 2) * k,
                  52 * k},
                 "");
    }
    Gui::boxStyle = saved;
}

}  // namespace irorov
