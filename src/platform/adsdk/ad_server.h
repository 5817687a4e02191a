// SPDX-License-Identifier: MIT
#pragma once
// The offline ad server behind both ad SDKs: it answers every load after a delay counted in game
// time, from the game's own house ads, and draws the banners and interstitials over the game.
// Nothing here touches the network. Events are raised on the main thread, at the start of a frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/math/vec.h"

namespace irorov {

class Input;
class Painter;
struct InputEvent;

enum class AdNetworkId { Google, Audience };

// How a network answers: fill (after a short delay), fail (a "No fill" error), slow (fill after
// a long delay) or off (no answer at all).
enum class AdAnswer { Fill, Fail, Slow, Off };

// A build without the house ads (CMake's IROROV_ADS off): neither network ever answers, so no
// banner or interstitial shows, and the screens keep the banner's strip free as they always do.
constexpr bool kAdsBuilt = IROROV_ADS;

struct AdServerSettings {
    AdAnswer google = AdAnswer::Fill;
    AdAnswer audience = AdAnswer::Fill;
    double bannerDelay = 0.6;        // game seconds until a banner answers
    double interstitialDelay = 1.5;  // game seconds until an interstitial answers
    double slowDelay = 12;           // game seconds for a slow network
    double closeCountdown = 3;       // seconds before an interstitial can be closed
    // The network the game should ask first ("google", "fb" or "none"); empty: the game's own choice.
    std::string first;
    // Reads "fill", "fail", "slow", "off", or "google=..." / "fb=..." for one network, or
    // "first=google|fb|none". Returns false with a message for anything else.
    bool apply(const std::string& value, std::string& error);
};

// One banner view or interstitial of either SDK, as the server sees it.
class AdUnit {
  public:
    enum class Kind { Banner, Interstitial };
    enum class State { Created, Loading, Loaded, Showing, Failed, Closed, Destroyed };
    AdUnit(AdNetworkId network, Kind kind, std::string id)
        : network(network), kind(kind), id(std::move(id)) {}
    const AdNetworkId network;
    const Kind kind;
    const std::string id;  // the placement or ad unit id asked for
    State state = State::Created;
    // Where a banner goes, in density-independent units of the ad screen.
    bool atBottom = true;
    Rect rect{0, 0, 320, 50};  // x, y used when not at the bottom; w, h always
    bool fullWidth = false;    // spans the screen's width (the Audience Network's bottom banner)
    bool showWhenLoaded = false;
    // Audience Network units deliver their events through the object they are registered with;
    // when that object is gone, the events are dropped.
    bool needsOwner = false;
    Object* owner = nullptr;
    int houseAd = 0;  // which house ad it serves
    double due = 0;   // game time of the answer
    double shownAt = 0;
    std::function<void()> onLoaded, onClosed;
    std::function<void(const std::string&)> onFailed;
};

// The house ads on offer; banners take them in turn.
struct HouseAd {
    std::string headline;
    std::string line;
    std::string picture;  // packaged texture drawn at the left of the strip
};
const std::vector<HouseAd>& houseAds();

class AdServer : public EngineSystem {
  public:
    explicit AdServer(AdServerSettings settings = {});
    ~AdServer() override;
    // The server of the running engine, or null (no platform installed).
    static AdServer* current();
    AdServerSettings settings;

    // The ad screen is the reference layout as a phone's screen; `density()` reference pixels
    // make one density-independent unit (dp).
    static float density();
    static Vec2 screenSizeDp();

    void request(const std::shared_ptr<AdUnit>& unit);
    void show(const std::shared_ptr<AdUnit>& unit);
    void destroy(AdUnit& unit);
    // A user action that closes a shown interstitial (its close button) or a banner's page.
    void close(AdUnit& unit);

    // What is on screen, bottom to top.
    std::vector<std::shared_ptr<AdUnit>> onScreen() const;
    std::shared_ptr<AdUnit> topInterstitial() const;
    // Where a unit is drawn, in reference pixels and in window pixels.
    Rect referenceRect(const AdUnit& unit) const;
    Rect windowRect(const AdUnit& unit) const;
    // The close button of a shown interstitial, in window pixels, and whether it answers yet.
    Rect closeButton() const;
    bool closeReady(const AdUnit& unit) const;
    size_t liveUnits() const { return units_.size(); }

    // Whether a raw event belongs to the ad views (a press on a banner, anything while an
    // interstitial is up); such events never reach the game.
    bool takes(const InputEvent& e);
    void attach(Engine& engine) { engine_ = &engine; }

    void readInput(Engine& engine) override;
    void objectRemoved(Object& o) override;
    // Drawn after the immediate-mode layer, as the phone's ad views lie over the game.
    void drawOver(Engine& engine, Painter& p);

  private:
    AdAnswer answerOf(AdNetworkId n) const;
    void deliver(const std::shared_ptr<AdUnit>& unit);
    void drawBanner(Painter& p, const AdUnit& unit);
    void drawInterstitial(Painter& p, const AdUnit& unit);

    std::vector<std::shared_ptr<AdUnit>> units_;
    std::vector<std::shared_ptr<AdUnit>> shown_;  // interstitials, in the order shown
    Engine* engine_ = nullptr;
    int nextHouseAd_ = 0;
    bool ownsPress_ = false;
    bool gamePress_ = false;
};

// Puts the ad server into an engine: input goes to the ad views before the widgets, and they
// are drawn over everything else.
AdServer& installAdServer(Engine& engine, AdServerSettings settings = {});

}  // namespace irorov
