// SPDX-License-Identifier: MIT
#include "platform/adsdk/audience_ads.h"

#include <stdexcept>

namespace irorov::audience_ads {
namespace {
// Wraps each ad view in a shared unit that the ad server fills, shows and destroys. The
// constructors build the unit; the caller registers an owner object and sets handlers, and loading
// and showing then pass that same unit to the current server. With no server running, loads and
// shows send nothing, while destroying still marks the unit.
void destroyUnit(AdUnit& u) {
    if (AdServer* s = AdServer::current())
        s->destroy(u);
    else
        u.state = AdUnit::State::Destroyed;
}
std::shared_ptr<AdUnit> makeUnit(AdUnit::Kind kind, const std::string& id) {
    auto u = std::make_shared<AdUnit>(AdNetworkId::Audience, kind, id);
    u->needsOwner = true;
    return u;
}
}  // namespace

float screenWidth() {
    return AdServer::screenSizeDp().x;
}

// The handler references bind to functions inside the unit, and members initialise in declared
// order, so u is read before unit_ takes it. Declaring unit_ first would leave u null here.
AdView::AdView(std::shared_ptr<AdUnit> u)
    : onLoaded(u->onLoaded), onFailed(u->onFailed), unit_(std::move(u)) {}

AdView::AdView(const std::string& id, AdSize) : AdView(makeUnit(AdUnit::Kind::Banner, id)) {
    unit_->rect = {0, 0, screenWidth(), 50};
}

AdView::~AdView() = default;

void AdView::registerWith(Object& object) {
    unit_->owner = &object;
}

void AdView::loadAd() {
    if (AdServer* s = AdServer::current()) s->request(unit_);
}

void AdView::show(AdPosition position) {
    unit_->atBottom = position == AdPosition::Bottom;
    unit_->fullWidth = true;
    if (AdServer* s = AdServer::current()) s->show(unit_);
}

void AdView::show(float x, float y, float width, float height) {
    unit_->atBottom = false;
    unit_->fullWidth = false;
    unit_->rect = {x, y, width, height};
    if (AdServer* s = AdServer::current()) s->show(unit_);
}

void AdView::dispose() {
    // Like the phone's SDK, a view freed twice is an error the caller must expect.
    if (unit_->state == AdUnit::State::Destroyed) throw std::runtime_error("ad view already disposed");
    // With no server the state is set directly, so a second dispose throws in that case too.
    destroyUnit(*unit_);
}

InterstitialAd::InterstitialAd(std::shared_ptr<AdUnit> u)
    : onLoaded(u->onLoaded), onFailed(u->onFailed), onClosed(u->onClosed), unit_(std::move(u)) {}

InterstitialAd::InterstitialAd(const std::string& id)
    : InterstitialAd(makeUnit(AdUnit::Kind::Interstitial, id)) {}

InterstitialAd::~InterstitialAd() = default;

void InterstitialAd::registerWith(Object& object) {
    unit_->owner = &object;
}

void InterstitialAd::loadAd() {
    if (AdServer* s = AdServer::current()) s->request(unit_);
}

bool InterstitialAd::isValid() const {
    return unit_->state == AdUnit::State::Loaded;
}

bool InterstitialAd::show() {
    if (!isValid()) return false;
    if (AdServer* s = AdServer::current()) s->show(unit_);
    // Read back from the unit: without a server it is still Loaded, so the result is false.
    return unit_->state == AdUnit::State::Showing;
}

void InterstitialAd::dispose() {
    if (unit_->state == AdUnit::State::Destroyed) throw std::runtime_error("interstitial already disposed");
    destroyUnit(*unit_);
}

}  // namespace irorov::audience_ads
