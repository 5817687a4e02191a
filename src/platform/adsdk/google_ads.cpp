// SPDX-License-Identifier: MIT
#include "platform/adsdk/google_ads.h"

namespace irorov::google_ads {
namespace {
// Turns banner views and interstitials into shared ad units and hands them to the current ad
// server for loading, showing and destroying. A banner's size and place are fixed at construction
// and its unit is marked to show once loaded, whereas an interstitial needs its own show call.
// Starting the SDK only records a flag and an id, which no load here consults.
struct SdkState {
    bool initialised = false;
    std::string appId;
};
SdkState& sdk() {
    static SdkState s;
    return s;
}
std::shared_ptr<AdUnit> banner(const std::string& id, AdSize size) {
    auto u = std::make_shared<AdUnit>(AdNetworkId::Google, AdUnit::Kind::Banner, id);
    u->rect.w = float(size.width);
    u->rect.h = float(size.height);
    u->showWhenLoaded = true;
    return u;
}
}  // namespace

void initialise(const std::string& appId) {
    sdk().initialised = true;
    sdk().appId = appId;
}
bool initialised() {
    return sdk().initialised;
}
const std::string& applicationId() {
    return sdk().appId;
}

// The references must bind to the functions inside the unit before u is moved from, which holds
// because unit_ is declared after them. Moving the pointer leaves the unit where it is, so they
// stay valid.
BannerView::BannerView(std::shared_ptr<AdUnit> u)
    : onAdLoaded(u->onLoaded), onAdFailedToLoad(u->onFailed), onAdClosed(u->onClosed), unit_(std::move(u)) {}

BannerView::BannerView(const std::string& id, AdSize size, AdPosition position)
    : BannerView(banner(id, size)) {
    unit_->atBottom = position == AdPosition::Bottom;
}

BannerView::BannerView(const std::string& id, AdSize size, int x, int y) : BannerView(banner(id, size)) {
    unit_->atBottom = false;
    // A 300 by 250 banner at 10, 20 ends with the rect 10, 20, 300, 250.
    unit_->rect.x = float(x);
    unit_->rect.y = float(y);
}

BannerView::~BannerView() = default;

void BannerView::loadAd(const AdRequest&) {
    if (AdServer* s = AdServer::current()) s->request(unit_);
}

void BannerView::destroy() {
    if (AdServer* s = AdServer::current())
        s->destroy(*unit_);
    else
        unit_->state = AdUnit::State::Destroyed;
}

InterstitialAd::InterstitialAd(std::shared_ptr<AdUnit> u)
    : onAdLoaded(u->onLoaded), onAdFailedToLoad(u->onFailed), onAdClosed(u->onClosed), unit_(std::move(u)) {}

InterstitialAd::InterstitialAd(const std::string& id)
    : InterstitialAd(std::make_shared<AdUnit>(AdNetworkId::Google, AdUnit::Kind::Interstitial, id)) {}

InterstitialAd::~InterstitialAd() = default;

void InterstitialAd::loadAd(const AdRequest&) {
    if (AdServer* s = AdServer::current()) s->request(unit_);
}

bool InterstitialAd::isLoaded() const {
    return unit_->state == AdUnit::State::Loaded;
}

void InterstitialAd::show() {
    if (AdServer* s = AdServer::current()) s->show(unit_);
}

void InterstitialAd::destroy() {
    if (AdServer* s = AdServer::current())
        s->destroy(*unit_);
    else
        unit_->state = AdUnit::State::Destroyed;
}

}  // namespace irorov::google_ads
