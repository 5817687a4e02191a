// SPDX-License-Identifier: MIT
#pragma once
// The Audience Network SDK as the game uses it, served offline by the house-ad server: banner
// views of the network's 50-unit height, shown at the bottom or in a rectangle, interstitials,
// their loaded, failed and closed events, and the screen width in density-independent units.
// Events are delivered through the object a view is registered with, and dropped once it is gone.
#include <functional>
#include <memory>
#include <string>

#include "platform/adsdk/ad_server.h"

namespace irorov::audience_ads {

// The screen's width in density-independent units.
float screenWidth();

enum class AdSize { Banner50 };  // full width, 50 units high
enum class AdPosition { Bottom, Top };

class AdView {
  public:
    AdView(const std::string& placementId, AdSize size);
    ~AdView();
    AdView(const AdView&) = delete;
    AdView& operator=(const AdView&) = delete;

    void registerWith(Object& object);
    // Handlers; the view's events keep reaching them after the view object is dropped.
    std::function<void()>& onLoaded;
    std::function<void(const std::string& error)>& onFailed;

    void loadAd();
    // Shows a loaded view; the rectangle is in density-independent units from the top-left.
    void show(AdPosition position);
    void show(float x, float y, float width, float height);
    // Frees the view; it may not be used again.
    void dispose();
    const AdUnit& unit() const { return *unit_; }

  private:
    explicit AdView(std::shared_ptr<AdUnit> unit);
    std::shared_ptr<AdUnit> unit_;
};

class InterstitialAd {
  public:
    explicit InterstitialAd(const std::string& placementId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void registerWith(Object& object);
    // Handlers; the view's events keep reaching them after the view object is dropped.
    std::function<void()>& onLoaded;
    std::function<void(const std::string& error)>& onFailed;
    std::function<void()>& onClosed;

    void loadAd();
    bool isValid() const;  // loaded and not yet shown
    // Shows a loaded interstitial; false when there is none to show.
    bool show();
    void dispose();
    const AdUnit& unit() const { return *unit_; }

  private:
    explicit InterstitialAd(std::shared_ptr<AdUnit> unit);
    std::shared_ptr<AdUnit> unit_;
};

}  // namespace irorov::audience_ads
