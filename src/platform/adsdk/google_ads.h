// SPDX-License-Identifier: MIT
#pragma once
// The Google Mobile Ads SDK as the game uses it, served offline by the house-ad server: banner
// views (standard or custom size, at the bottom or at a position), interstitials, and their
// loaded, failed-to-load and closed events. A banner view shows itself once it has loaded.
#include <functional>
#include <memory>
#include <string>

#include "platform/adsdk/ad_server.h"

namespace irorov::google_ads {

// Starts the SDK for an application id. Ads load without it too; it is noted for the log.
void initialise(const std::string& appId);
bool initialised();
const std::string& applicationId();

// Banner sizes in density-independent units.
struct AdSize {
    int width = 320, height = 50;
    static AdSize standardBanner() { return {320, 50}; }
};

enum class AdPosition { Bottom, Top };

// A load request; the game sends them empty.
struct AdRequest {};

class BannerView {
  public:
    BannerView(const std::string& adUnitId, AdSize size, AdPosition position);
    // At (x, y) from the screen's top-left, in density-independent units.
    BannerView(const std::string& adUnitId, AdSize size, int x, int y);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // Handlers; the view's events keep reaching them after the view object is dropped.
    std::function<void()>& onAdLoaded;
    std::function<void(const std::string& error)>& onAdFailedToLoad;
    std::function<void()>& onAdClosed;  // the user came back from the ad's page

    void loadAd(const AdRequest& request);
    // Takes the view off the screen for good.
    void destroy();
    const AdUnit& unit() const { return *unit_; }

  private:
    explicit BannerView(std::shared_ptr<AdUnit> unit);
    std::shared_ptr<AdUnit> unit_;
};

class InterstitialAd {
  public:
    explicit InterstitialAd(const std::string& adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    std::function<void()>& onAdLoaded;
    std::function<void(const std::string& error)>& onAdFailedToLoad;
    std::function<void()>& onAdClosed;

    void loadAd(const AdRequest& request);
    // True between a load and the show; a shown interstitial is no longer loaded.
    bool isLoaded() const;
    void show();
    void destroy();
    const AdUnit& unit() const { return *unit_; }

  private:
    explicit InterstitialAd(std::shared_ptr<AdUnit> unit);
    std::shared_ptr<AdUnit> unit_;
};

}  // namespace irorov::google_ads
