// SPDX-License-Identifier: MIT
#pragma once
// The Google Mobile Ads adapter: asks the network for the bottom banner, the exit dialogue's
// banner and interstitials, logs every event, and sends a failed banner to the Audience Network
// when Google is the preferred network. Google shows a banner by itself once it has loaded.
#include <memory>
#include <string>
#include <vector>

#include "ads/retired_banners.h"
#include "platform/adsdk/google_ads.h"

namespace irorov {

class _google_AdHendler {
  public:
    std::shared_ptr<google_ads::BannerView> bannerView;
    std::shared_ptr<google_ads::BannerView> bannerViewDilogue;
    std::shared_ptr<google_ads::InterstitialAd> interstitial;
    bool isBannerLoad = false;
    bool isDilogBannerLoad = false;
    std::string appId;
    std::string adUnitIdBanner;
    std::string adUnitIdInterstitial;
    int x = 0, y = 0, w = 0, h = 0;  // the dialogue banner, in the network's units

    // Keeps the dialogue rectangle and starts the SDK.
    _google_AdHendler(int x, int y, int w, int h);
    ~_google_AdHendler();
    _google_AdHendler(const _google_AdHendler&) = delete;
    _google_AdHendler& operator=(const _google_AdHendler&) = delete;

    void RequestBanner();
    void RequestDilogueBanner();
    void RequestInterstitial();
    bool showInterstitial();
    void DestoryBannerAds();
    void DestoryDilogueBannerAds();
    void DestoryIntertitialAds();
    void teardown();

    void HandleOnAdLoadedBanner();
    void HandleOnAdFailedToLoadBanner(const std::string& error);
    void HandleOnAdCloseBanner();
    void HandleOnAdLoadedDilogBanner();
    void HandleOnAdFailedToLoadDilogBanner(const std::string& error);
    void HandleOnAdCloseDilogBanner();
    void HandleOnAdClosedInterstial();
    void HandleOnAdFailedToLoadInterstial(const std::string& error);
    void HandleOnAdLoadedInterstial();

  private:
    template <class F>
    auto guarded(F f);
    void takeDown(const google_ads::BannerView* view);
    RetiredBanners<google_ads::BannerView> retired_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace irorov
