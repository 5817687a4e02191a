// SPDX-License-Identifier: MIT
#include "ads/fb_ad_hendler.h"

#include "ads/ad_ids.h"
#include "ads/ads_handler.h"
#include "platform/core/log.h"
#include "settings/game_settings.h"

namespace irorov {

// Turns each load request into a new ad object whose callbacks report the outcome later. Those
// callbacks pass through guarded, which holds a weak pointer to alive_ and drops the call once the
// adapter is destroyed. They set the load flags that the show and removal methods go by, and
// mirror the banner flags into AdsHandler, which draws the red frames from them. A bottom banner
// removed while still loading waits in retired_ for its answer, whereas the dialogue banner checks
// on loading whether the dialogue is still open.
template <class F>
auto _fb_AdHendler::guarded(F f) {
    return [alive = std::weak_ptr<char>(alive_), f](auto&&... args) {
        if (alive.lock()) f(args...);
    };
}

_fb_AdHendler::_fb_AdHendler(Object&, int, int, int, int) {
    Bannerid = ad_ids::kAudienceBanner;
    interstitialid = ad_ids::kAudienceInterstitial;
}

_fb_AdHendler::~_fb_AdHendler() = default;

void _fb_AdHendler::LoadBanner(Object& owner) {
    adView = std::make_shared<audience_ads::AdView>(Bannerid, audience_ads::AdSize::Banner50);
    adView->registerWith(owner);
    // A plain pointer, used to tell this banner from a newer one; capturing the shared pointer
    // would make the banner's own callback keep it alive.
    const audience_ads::AdView* view = adView.get();
    // A banner answering after its screen was left is logged and taken down: it never shows (nor
    // its red frame) on a screen that did not ask for it, and its failure goes to no other network.
    adView->onLoaded = guarded([this, view] {
        // Checked before any flag is touched, so a late answer cannot change the state of the
        // banner that now stands in adView.
        if (retired_.has(view)) {
            Log::line("fb Banner loaded.");
            return takeDown(view);
        }
        isBannerLoad = true;
        Log::line("fb Banner loaded.");
        if (adView) adView->show(audience_ads::AdPosition::Bottom);
        if (AdsHandler* m = AdsHandler::Instance) m->isLoadBaner = true;
    });
    adView->onFailed = guarded([this, view](const std::string& error) {
        if (retired_.has(view)) {
            Log::line("fb Banner failed to load with error: " + error);
            return takeDown(view);
        }
        isBannerLoad = false;
        AdsHandler* m = AdsHandler::Instance;
        if (m) m->isLoadBaner = false;
        Log::line("fb Banner failed to load with error: " + error);
        adView.reset();
        // Google's failure handler comes back here only when Google is the priority, so a banner
        // that fails on both networks ends there.
        if (m && m->priority == AdsHandler::Priority::FaceBook) m->LoadGoogleBannerAd();
    });
    adView->loadAd();
}

// The rectangle is copied into the callback because the adapter does not keep it and the banner is
// placed only once it has loaded.
void _fb_AdHendler::LoaddilogueBanner(Object& owner, int x, int y, int w, int h) {
    adViewDilogue = std::make_shared<audience_ads::AdView>(Bannerid, audience_ads::AdSize::Banner50);
    adViewDilogue->registerWith(owner);
    adViewDilogue->onLoaded = guarded([this, x, y, w, h] {
        // Must be set before the dialogue check below: DestoryDilogueBannerAds returns at once
        // while this flag is false, and the unwanted banner would stay.
        isDilogBannerLoad = true;
        if (AdsHandler* m = AdsHandler::Instance) m->isLoadDilogBanner = true;
        Log::line("Dilog Banner loaded.");
        if (TemporaryGameVars::IsCloseDilogOpen) {
            if (adViewDilogue) adViewDilogue->show(float(x), float(y), float(w), float(h));
        } else {
            DestoryDilogueBannerAds();
        }
    });
    adViewDilogue->onFailed = guarded([this](const std::string& error) {
        isDilogBannerLoad = false;
        AdsHandler* m = AdsHandler::Instance;
        if (m) m->isLoadDilogBanner = false;
        Log::line("Dilog Banner failed to load with error: " + error);
        adViewDilogue.reset();
        if (m && m->priority == AdsHandler::Priority::FaceBook) m->LoadGoogleDilogBannerAd();
    });
    adViewDilogue->loadAd();
}

void _fb_AdHendler::LoadInterstitial(Object& owner) {
    interstitialAd = std::make_shared<audience_ads::InterstitialAd>(interstitialid);
    interstitialAd->registerWith(owner);
    interstitialAd->onLoaded = guarded([this] {
        Log::line("fb Interstitial ad loaded.");
        isLoaded = true;
    });
    interstitialAd->onFailed = guarded([this](const std::string& error) {
        Log::line("fb Interstitial ad failed to load with error: " + error);
        isLoaded = false;
    });
    interstitialAd->onClosed = guarded([this] {
        Log::line("fb Interstitial ad did close.");
        // Disposed before the reload, which puts a new ad in interstitialAd.
        if (interstitialAd) interstitialAd->dispose();
        if (AdsHandler* m = AdsHandler::Instance) m->LoadInterstitialAds();
    });
    interstitialAd->loadAd();
}

// Returns false when no ad has loaded, which sends AdsHandler to Google. Clearing isLoaded lets
// each loaded ad be shown once; the reload on closing sets it again when the next one arrives.
bool _fb_AdHendler::ShowInterstitial() {
    if (!isLoaded) return false;
    interstitialAd->show();
    isLoaded = false;
    return true;
}

namespace {
// Lets a retired banner be handed over whether or not it has already been destroyed.
void disposeOnce(audience_ads::AdView& v) {
    if (v.unit().state != AdUnit::State::Destroyed) v.dispose();
}
}  // namespace

void _fb_AdHendler::takeDown(const audience_ads::AdView* view) {
    retired_.takeDown(view, disposeOnce);
}

void _fb_AdHendler::DestoryBannerAds() {
    if (!isBannerLoad) {
        // Still loading: it is taken down when it answers.
        retired_.add(std::move(adView));
        adView.reset();
        return;
    }
    isBannerLoad = false;
    // Without this AdsHandler would go on treating the bottom banner as up.
    if (AdsHandler* m = AdsHandler::Instance) m->isLoadBaner = false;
    // Forgotten once disposed: a later removal must not dispose it again.
    if (adView) adView->dispose();
    adView.reset();
}

void _fb_AdHendler::DestoryDilogueBannerAds() {
    // A dialogue banner still loading is left alone here; its onLoaded finds the dialogue closed
    // and calls this method again.
    if (!isDilogBannerLoad) return;
    isDilogBannerLoad = false;
    if (AdsHandler* m = AdsHandler::Instance) m->isLoadDilogBanner = false;
    try {
        if (adViewDilogue) adViewDilogue->dispose();
    } catch (const std::exception&) {
        // Already gone; nothing is left to take down.
    }
    adViewDilogue.reset();
}

void _fb_AdHendler::DestoryIntertitialAds() {
    try {
        if (interstitialAd) interstitialAd->dispose();
    } catch (const std::exception&) {
    }
}

// DestoryBannerAds has to come first: it moves a banner that is still loading into retired_, which
// the next line then takes down along with the older ones.
void _fb_AdHendler::teardown() {
    DestoryBannerAds();
    retired_.takeDownAll(disposeOnce);
    DestoryDilogueBannerAds();
    DestoryIntertitialAds();
}

}  // namespace irorov
