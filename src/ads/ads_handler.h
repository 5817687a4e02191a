#pragma once
// The ad mediator. This first version only notes what the game asks of it.
#include "platform/core/behaviour.h"

namespace irorov {

class AdsHandler : public Behaviour {
  public:
    static inline AdsHandler* Instance = nullptr;
    ~AdsHandler() override;
    void awake() override;
    void LoadBannerAds();
    void DestoryBannerAds();
    void LoadDialogueBannerAds();
    void DestoryDilogueBannerAds();
    void ShowInterstitialAds();
    void ShowAdmobInterstialAds();
};

}  // namespace irorov
