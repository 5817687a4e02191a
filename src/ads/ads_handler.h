// SPDX-License-Identifier: MIT
#pragma once
// The ad mediator: the one persistent object every screen asks for ads. It picks the network to
// ask first, places the exit dialogue's banner, shows interstitials with a fallback to the other
// network, frames the Audience Network's banners in red, and hands toasts to the UI thread.
#include <memory>
#include <optional>
#include <string>

#include "ads/fb_ad_hendler.h"
#include "ads/google_ad_hendler.h"
#include "platform/core/behaviour.h"

namespace irorov {

class Activity;
class Texture;

class AdsHandler : public Behaviour {
  public:
    enum class Priority { Google = 0, FaceBook = 1, None = 2 };
    static inline AdsHandler* Instance = nullptr;

    std::unique_ptr<_fb_AdHendler> fb_AdHendler;
    std::unique_ptr<_google_AdHendler> google_AdHendler;
    Priority priority = Priority::Google;  // scene-set
    int w = 0, h = 0, x = 0, y = 0;        // the dialogue banner
    bool isLoadDilogBanner = false;        // an Audience Network dialogue banner is up
    bool isLoadBaner = false;              // an Audience Network bottom banner is up
    std::string toastString;
    Activity* currentActivity = nullptr;

    AdsHandler();
    ~AdsHandler() override;
    void onCreate() override;
    void start() override;
    void onDestroy() override;
    void onImmediateGui() override;

    void LoadBannerAds();
    // The dialogue that asks for its banner gives its width, for the log.
    void LoadDialogueBannerAds(std::optional<float> dialogueWidth = std::nullopt);
    void LoadInterstitialAds();
    void ShowInterstitialAds();
    void ShowAdmobInterstialAds();
    void DestoryBannerAds();
    void DestoryDilogueBannerAds();
    void LoadGoogleBannerAd();
    void LoadGoogleDilogBannerAd();
    void LoadFbBannerAd();
    void LoadFbDilogBannerAd();
    void LoadGoogleInterstitialAd();
    void LoadFbInterstitialAd();

    void showToastOnUiThread(const std::string& text);
    // Runs on the UI thread; gets what it shows with the hand-over, never from the main thread.
    static void showToast(Activity* activity, const std::string& text);

    float bannerSizeToPixels(float size) const;
    int pixelsToBannerSize(int size) const;

    static const char* priorityName(Priority p);

  private:
    const Texture* redTexture_ = nullptr;
};

}  // namespace irorov
