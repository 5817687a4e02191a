// SPDX-License-Identifier: MIT
#pragma once
// The Audience Network adapter: asks the network for the bottom banner, the exit dialogue's
// banner and interstitials, logs every event, and sends a failed banner to Google when the
// Audience Network is the preferred network.
#include <memory>
#include <string>
#include <vector>

#include "ads/retired_banners.h"
#include "platform/adsdk/audience_ads.h"

namespace irorov {

class Object;

class _fb_AdHendler {
  public:
    std::shared_ptr<audience_ads::AdView> adView;
    std::shared_ptr<audience_ads::AdView> adViewDilogue;
    std::shared_ptr<audience_ads::InterstitialAd> interstitialAd;
    bool isLoaded = false;
    bool isBannerLoad = false;
    bool isDilogBannerLoad = false;
    std::string Bannerid;
    std::string interstitialid;

    // The object and the dialogue rectangle are not kept.
    _fb_AdHendler(Object& owner, int x, int y, int w, int h);
    ~_fb_AdHendler();
    _fb_AdHendler(const _fb_AdHendler&) = delete;
    _fb_AdHendler& operator=(const _fb_AdHendler&) = delete;

    void LoadBanner(Object& owner);
    void LoaddilogueBanner(Object& owner, int x, int y, int w, int h);
    void LoadInterstitial(Object& owner);
    bool ShowInterstitial();
    void DestoryBannerAds();
    void DestoryDilogueBannerAds();
    void DestoryIntertitialAds();
    // Removes everything this adapter put up.
    void teardown();

  private:
    // Events may outlive the adapter; they then find it gone.
    template <class F>
    auto guarded(F f);
    void takeDown(const audience_ads::AdView* view);
    RetiredBanners<audience_ads::AdView> retired_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace irorov
