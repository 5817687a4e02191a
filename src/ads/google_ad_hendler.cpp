// SPDX-License-Identifier: MIT
#include "ads/google_ad_hendler.h"

#include "ads/ad_ids.h"
#include "ads/ads_handler.h"
#include "platform/core/log.h"
#include "settings/game_settings.h"

namespace irorov {

// Requests banners and interstitials from Google and reacts to their answers through the HandleOn
// methods. Each request builds a new ad object, attaches its callbacks and then starts the load;
// guarded makes a callback do nothing once the adapter is destroyed. The two banner flags become
// true only when a load succeeds, and the removal methods go by them. A bottom banner removed
// before its answer is kept in retired_ and destroyed when the answer comes. When a banner fails
// and Google is the priority, AdsHandler is told to ask the Audience Network.
template <class F>
auto _google_AdHendler::guarded(F f) {
    return [alive = std::weak_ptr<char>(alive_), f](auto&&... args) {
        if (alive.lock()) f(args...);
    };
}

_google_AdHendler::_google_AdHendler(int x, int y, int w, int h) : x(x), y(y), w(w), h(h) {
    appId = ad_ids::kGoogleAppId;
    adUnitIdBanner = ad_ids::kGoogleBanner;
    adUnitIdInterstitial = ad_ids::kGoogleInterstitial;
    // Done in the constructor, so it precedes every request made through this adapter.
    google_ads::initialise(appId);
}

_google_AdHendler::~_google_AdHendler() = default;

void _google_AdHendler::RequestBanner() {
    bannerView = std::make_shared<google_ads::BannerView>(
        adUnitIdBanner, google_ads::AdSize::standardBanner(), google_ads::AdPosition::Bottom);
    // Identifies this request in the callbacks, since bannerView may hold a newer banner by the
    // time the answer comes.
    const google_ads::BannerView* view = bannerView.get();
    // A banner answering after its screen was left is logged and taken down: it never shows on
    // a screen that did not ask for it, and its failure is not sent to the other network.
    bannerView->onAdLoaded = guarded([this, view] {
        // The return ends the callback for a banner still wanted. A retired one writes the same
        // log line but leaves isBannerLoad alone, as that flag belongs to the current banner.
        if (!retired_.has(view)) return HandleOnAdLoadedBanner();
        Log::line("HandleOnAdLoadedBanner");
        takeDown(view);
    });
    bannerView->onAdFailedToLoad = guarded([this, view](const std::string& e) {
        if (!retired_.has(view)) return HandleOnAdFailedToLoadBanner(e);
        Log::line("HandleOnAdFailedToLoadBanner");
        takeDown(view);
    });
    bannerView->onAdClosed = guarded([this] { HandleOnAdCloseBanner(); });
    google_ads::AdRequest request;
    bannerView->loadAd(request);
}

// Uses the rectangle given to the constructor, so a change to the one in AdsHandler after start
// does not reach this banner.
void _google_AdHendler::RequestDilogueBanner() {
    google_ads::AdSize size{w, h};
    bannerViewDilogue = std::make_shared<google_ads::BannerView>(adUnitIdBanner, size, x, y);
    bannerViewDilogue->onAdLoaded = guarded([this] { HandleOnAdLoadedDilogBanner(); });
    bannerViewDilogue->onAdFailedToLoad =
        guarded([this](const std::string& e) { HandleOnAdFailedToLoadDilogBanner(e); });
    bannerViewDilogue->onAdClosed = guarded([this] { HandleOnAdCloseDilogBanner(); });
    bannerViewDilogue->loadAd(google_ads::AdRequest{});
}

// Replaces the interstitial held so far, shown or not.
void _google_AdHendler::RequestInterstitial() {
    interstitial = std::make_shared<google_ads::InterstitialAd>(adUnitIdInterstitial);
    interstitial->onAdLoaded = guarded([this] { HandleOnAdLoadedInterstial(); });
    interstitial->onAdFailedToLoad =
        guarded([this](const std::string& e) { HandleOnAdFailedToLoadInterstial(e); });
    interstitial->onAdClosed = guarded([this] { HandleOnAdClosedInterstial(); });
    interstitial->loadAd(google_ads::AdRequest{});
}

// Asks the ad itself whether it is ready, where the Audience Network adapter keeps a flag. False,
// also before the first request, lets AdsHandler try the other network.
bool _google_AdHendler::showInterstitial() {
    if (!interstitial || !interstitial->isLoaded()) return false;
    interstitial->show();
    return true;
}

void _google_AdHendler::takeDown(const google_ads::BannerView* view) {
    retired_.takeDown(view, [](google_ads::BannerView& v) { v.destroy(); });
}

// A loaded banner is destroyed at once; one without an answer goes to retired_, where the
// callbacks of RequestBanner look for it.
void _google_AdHendler::DestoryBannerAds() {
    if (!isBannerLoad) {
        // Still loading: it is taken down when it answers.
        retired_.add(std::move(bannerView));
        return;
    }
    isBannerLoad = false;
    if (bannerView) bannerView->destroy();
    bannerView.reset();
}

void _google_AdHendler::DestoryDilogueBannerAds() {
    // Nothing is done for a banner still loading: HandleOnAdLoadedDilogBanner removes it if the
    // dialogue has closed by then.
    if (!isDilogBannerLoad) return;
    isDilogBannerLoad = false;
    if (bannerViewDilogue) bannerViewDilogue->destroy();
    bannerViewDilogue.reset();
}

void _google_AdHendler::DestoryIntertitialAds() {
    if (interstitial) interstitial->destroy();
}

// The order matters: DestoryBannerAds may add a loading banner to retired_, and takeDownAll must
// run after that to include it.
void _google_AdHendler::teardown() {
    DestoryBannerAds();
    retired_.takeDownAll([](google_ads::BannerView& v) { v.destroy(); });
    DestoryDilogueBannerAds();
    if (interstitial) interstitial->destroy();
}

void _google_AdHendler::HandleOnAdLoadedBanner() {
    isBannerLoad = true;
    Log::line("HandleOnAdLoadedBanner");
}

// The failed banner is dropped before the other network is asked. With the priority at None or
// FaceBook the failure ends here.
void _google_AdHendler::HandleOnAdFailedToLoadBanner(const std::string&) {
    isBannerLoad = false;
    bannerView.reset();
    Log::line("HandleOnAdFailedToLoadBanner");
    AdsHandler* m = AdsHandler::Instance;
    if (m && m->priority == AdsHandler::Priority::Google) m->LoadFbBannerAd();
}

// Forgets the closed banner, so that a later DestoryBannerAds has no old view to destroy.
void _google_AdHendler::HandleOnAdCloseBanner() {
    isBannerLoad = false;
    bannerView.reset();
    Log::line("HandleOnAdCloseBanner");
}

void _google_AdHendler::HandleOnAdLoadedDilogBanner() {
    // Set before the check below, because DestoryDilogueBannerAds does nothing while the flag is
    // false. If the dialogue closed during the load, the banner is removed straight away.
    isDilogBannerLoad = true;
    Log::line("HandleOnAdLoadedDilogBanner");
    Log::line(TemporaryGameVars::IsCloseDilogOpen ? "True" : "False");
    if (!TemporaryGameVars::IsCloseDilogOpen) DestoryDilogueBannerAds();
}

void _google_AdHendler::HandleOnAdFailedToLoadDilogBanner(const std::string&) {
    isDilogBannerLoad = false;
    bannerViewDilogue.reset();
    Log::line("HandleOnAdFailedToLoadDilogBanner");
    AdsHandler* m = AdsHandler::Instance;
    // LoadFbDilogBannerAd passes the rectangle along, so the replacement gets the same place in
    // the dialogue.
    if (m && m->priority == AdsHandler::Priority::Google) m->LoadFbDilogBannerAd();
}

void _google_AdHendler::HandleOnAdCloseDilogBanner() {
    isDilogBannerLoad = false;
    bannerViewDilogue.reset();
    Log::line("HandleOnAdCloseDilogBanner");
}

// Closing an interstitial is what triggers the next request, and it goes to both networks.
void _google_AdHendler::HandleOnAdClosedInterstial() {
    Log::line("HandleOnAdClosedInterstial");
    if (AdsHandler* m = AdsHandler::Instance) m->LoadInterstitialAds();
}

// No retry and no switch of network here: the ad stays unready, so ShowInterstitialAds finds
// showInterstitial false and turns to the Audience Network.
void _google_AdHendler::HandleOnAdFailedToLoadInterstial(const std::string&) {
    Log::line("HandleOnAdFailedToLoadInterstial");
}

// Keeps no flag, as showInterstitial reads the state from the ad.
void _google_AdHendler::HandleOnAdLoadedInterstial() {
    Log::line("HandleOnAdLoadedInterstial..................");
}

}  // namespace irorov
