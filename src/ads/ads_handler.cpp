#include "ads/ads_handler.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace irorov {

AdsHandler::~AdsHandler() {
    if (Instance == this) Instance = nullptr;
}

void AdsHandler::awake() {
    if (Instance && Instance != this) {
        engine().destroy(object());
        return;
    }
    Instance = this;
    engine().surviveLoads(object());
}

void AdsHandler::LoadBannerAds() {
    Log::line("ads: load banner");
}
void AdsHandler::DestoryBannerAds() {
    Log::line("ads: destroy banner");
}
void AdsHandler::LoadDialogueBannerAds() {
    Log::line("ads: load dialogue banner");
}
void AdsHandler::DestoryDilogueBannerAds() {
    Log::line("ads: destroy dialogue banner");
}
void AdsHandler::ShowInterstitialAds() {
    Log::line("ads: show interstitial");
}
void AdsHandler::ShowAdmobInterstialAds() {
    Log::line("ads: show Google interstitial");
}

}  // namespace irorov
