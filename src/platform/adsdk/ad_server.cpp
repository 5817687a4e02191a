// SPDX-License-Identifier: MIT
#include "platform/adsdk/ad_server.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/painter.h"
#include "platform/render/render_system.h"
#include "platform/render/texture.h"

namespace irorov {
namespace {

// Answers ad requests from local settings and built-in house ads instead of a network. request()
// gives a unit a due time, readInput() delivers the answers that have come due, and show() puts a
// loaded unit on screen, where drawOver() paints it and takes() keeps input from the game beneath.
// units_ holds the units being served, banners and interstitials alike, while shown_ stacks the
// interstitials on screen with the newest last. Due times run on the engine's time, the close
// countdown on its unscaled time, so the two must not be mixed.
AdServer* gServer = nullptr;

// Draws the server's views once the immediate-mode layer is done.
class AdOverlay : public EngineSystem {
  public:
    explicit AdOverlay(AdServer& s) : server_(s) {}
    void drawImmediate(Engine& engine) override {
        RenderSystem* rs = engine.system<RenderSystem>();
        if (Painter* p = rs ? rs->painter() : nullptr) server_.drawOver(engine, *p);
    }

  private:
    AdServer& server_;
};

bool parseAnswer(const std::string& s, AdAnswer& out) {
    if (s == "fill")
        out = AdAnswer::Fill;
    else if (s == "fail")
        out = AdAnswer::Fail;
    else if (s == "slow")
        out = AdAnswer::Slow;
    else if (s == "off")
        out = AdAnswer::Off;
    else
        return false;
    return true;
}

// The largest size up to `size` at which the text fits in `width`.
float fitting(Painter& p, const std::string& text, float size, float width) {
    // Text with no width returns here too, which keeps the division below from dividing by zero. A
    // text 400 wide at size 40 in a width of 300 starts at size 30, then shrinks by one until it
    // measures narrow enough or reaches 4.
    float w = p.measureText(text, size).x;
    if (w <= width || w <= 0) return size;
    // The painter draws whole pixel sizes: the scaled size may round up past the width.
    float fit = std::floor(size * width / w);
    while (fit > 4 && p.measureText(text, fit).x > width) --fit;
    return fit;
}

Color rgb(int hex, float a = 1) {
    // Each channel is one byte of the number: 0xf2c45a gives 242, 196 and 90, so about 0.95, 0.77
    // and 0.35.
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, a};
}

// Glyph pictures are white and take the house colour; pictures keep their own.
Color tintFor(const std::string& picture) {
    return picture.find("/icon_") != std::string::npos ? rgb(0xfff3d6) : Color::white();
}

}  // namespace

// Takes three forms: "fail" sets both networks, "google=fail" sets one, and "first=fb" sets only
// the order and returns before an answer is parsed. Every check comes before its assignment, so a
// refused value leaves the settings as they were.
bool AdServerSettings::apply(const std::string& value, std::string& error) {
    std::string how = value;
    AdAnswer* target = nullptr;
    if (auto eq = value.find('='); eq != std::string::npos) {
        std::string network = value.substr(0, eq);
        how = value.substr(eq + 1);
        if (network == "first") {
            if (how != "google" && how != "fb" && how != "none")
                return error = "--ads: first= takes google, fb or none, got " + how, false;
            first = how;
            return true;
        }
        if (network == "google")
            target = &google;
        else if (network == "fb")
            target = &audience;
        else
            return error = "--ads: unknown network " + network + " (google or fb)", false;
    }
    AdAnswer a;
    if (!parseAnswer(how, a)) return error = "--ads: expected fill, fail, slow or off, got " + value, false;
    if (!kAdsBuilt && a != AdAnswer::Off) return error = "--ads: this build has no ads (only off)", false;
    if (target)
        *target = a;
    else
        google = audience = a;
    return true;
}

const std::vector<HouseAd>& houseAds() {
    static const std::vector<HouseAd> ads = {
        {"Try the score game", "Every man counts: white 200, black 100, queen 500", "Texture/ui/icon_score"},
        {"Pick your striker", "Nine strikers and eight sets of men to choose from", "Texture/s_3"},
        {"Beat the robot", "One player against the computer", "Texture/ui/icon_robot"},
    };
    return ads;
}

AdServer::AdServer(AdServerSettings s) : settings(s) {
    gServer = this;
}

AdServer::~AdServer() {
    // A newer server may have taken the pointer since; it must stay current when an older one
    // goes.
    if (gServer == this) gServer = nullptr;
}

AdServer* AdServer::current() {
    return gServer;
}

// Pixels per dp, with 160 dpi as one to one: 320 dpi gives 2. A screen that reports no usable dpi
// also gets 2, so callers can divide by the result.
float AdServer::density() {
    float d = Screen::dpi() / 160;
    return d > 0 ? d : 2;
}

Vec2 AdServer::screenSizeDp() {
    return {Screen::kReferenceWidth / density(), Screen::kReferenceHeight / density()};
}

AdAnswer AdServer::answerOf(AdNetworkId n) const {
    return n == AdNetworkId::Google ? settings.google : settings.audience;
}

// Asking again for a unit already listed doesn't add it twice; it goes back to Loading and its
// wait starts over. A destroyed unit can't be asked for again.
void AdServer::request(const std::shared_ptr<AdUnit>& unit) {
    if (!unit || unit->state == AdUnit::State::Destroyed) return;
    if (std::find(units_.begin(), units_.end(), unit) == units_.end()) units_.push_back(unit);
    unit->state = AdUnit::State::Loading;
    double delay = unit->kind == AdUnit::Kind::Banner ? settings.bannerDelay : settings.interstitialDelay;
    AdAnswer a = answerOf(unit->network);
    if (a == AdAnswer::Slow) delay = settings.slowDelay;
    // A failure comes after half the banner delay, for interstitials as well.
    if (a == AdAnswer::Fail) delay = settings.bannerDelay * 0.5;
    double now = engine_ ? engine_->time().time : 0;
    // With Off the unit stays Loading at -1, which readInput() passes over, so neither onLoaded
    // nor onFailed is called.
    unit->due = a == AdAnswer::Off ? -1 : now + delay;
}

// A banner needs only the new state, as onScreen() finds it in units_. An interstitial also goes
// on the stack that decides which one is on top.
void AdServer::show(const std::shared_ptr<AdUnit>& unit) {
    if (!unit || unit->state != AdUnit::State::Loaded) return;
    unit->state = AdUnit::State::Showing;
    unit->shownAt = engine_ ? engine_->time().unscaledTime : 0;
    if (unit->kind == AdUnit::Kind::Interstitial) shown_.push_back(unit);
}

// The state is set first because the erases may release the last reference to the unit. After that
// only its address is compared, and no handler is called.
void AdServer::destroy(AdUnit& unit) {
    unit.state = AdUnit::State::Destroyed;
    auto same = [&](const std::shared_ptr<AdUnit>& u) { return u.get() == &unit; };
    units_.erase(std::remove_if(units_.begin(), units_.end(), same), units_.end());
    shown_.erase(std::remove_if(shown_.begin(), shown_.end(), same), shown_.end());
}

// Only an interstitial leaves the lists here. A banner keeps its Showing state and just gets its
// onClosed call.
void AdServer::close(AdUnit& unit) {
    if (unit.state != AdUnit::State::Showing) return;
    // Keep the unit alive through its own event: the handler may drop the last reference.
    std::shared_ptr<AdUnit> keep;
    for (auto& u : units_)
        if (u.get() == &unit) keep = u;
    if (unit.kind == AdUnit::Kind::Interstitial) {
        unit.state = AdUnit::State::Closed;
        shown_.erase(std::remove_if(shown_.begin(), shown_.end(), [&](auto& u) { return u.get() == &unit; }),
                     shown_.end());
        units_.erase(std::remove_if(units_.begin(), units_.end(), [&](auto& u) { return u.get() == &unit; }),
                     units_.end());
    }
    // The object that asked has been removed, so its handler must not run.
    if (unit.needsOwner && !unit.owner) return;
    if (unit.onClosed) unit.onClosed();
}

// Banners come first and interstitials after them, oldest to newest. drawOver() paints in this
// order, so the top interstitial covers the rest. The list is a copy that holds its own
// references.
std::vector<std::shared_ptr<AdUnit>> AdServer::onScreen() const {
    std::vector<std::shared_ptr<AdUnit>> out;
    for (auto& u : units_)
        if (u->state == AdUnit::State::Showing && u->kind == AdUnit::Kind::Banner) out.push_back(u);
    for (auto& u : shown_) out.push_back(u);
    return out;
}

std::shared_ptr<AdUnit> AdServer::topInterstitial() const {
    return shown_.empty() ? nullptr : shown_.back();
}

// Unit sizes are in dp and the result in reference pixels: at density 2 a 320 by 50 banner becomes
// 640 by 100. A unit at the bottom ignores its own x and y and is centred on the lower edge.
Rect AdServer::referenceRect(const AdUnit& u) const {
    const float W = Screen::kReferenceWidth, H = Screen::kReferenceHeight;
    float d = density();
    if (u.kind == AdUnit::Kind::Interstitial) return {0, 0, W, H};
    float w = u.fullWidth ? W : u.rect.w * d;
    float h = u.rect.h * d;
    if (u.atBottom) return {(W - w) * 0.5f, H - h, w, h};
    return {u.rect.x * d, u.rect.y * d, w, h};
}

Rect AdServer::windowRect(const AdUnit& u) const {
    Rect r = referenceRect(u);
    Vec2 tl = Screen::referenceToWindow({r.x, r.y});
    float k = Screen::referenceScale();
    return {tl.x, tl.y, r.w * k, r.h * k};
}

// In window pixels, scaled from a view 720 wide. At that width the button is 64 across and sits
// 25.6 from the top and right edges.
Rect AdServer::closeButton() const {
    Rect v = Screen::view();
    float s = 64 * v.w / 720;
    return {v.x + v.w - s * 1.4f, v.y + s * 0.4f, s, s};
}

bool AdServer::closeReady(const AdUnit& u) const {
    double now = engine_ ? engine_->time().unscaledTime : 0;
    return now - u.shownAt >= settings.closeCountdown;
}

// Clearing the due time keeps the unit from being picked twice. State and lists are settled before
// any handler runs, so a handler sees the final state: with showWhenLoaded the unit is already
// Showing when onLoaded is called. The caller's own reference keeps a failed unit alive after it
// leaves units_.
void AdServer::deliver(const std::shared_ptr<AdUnit>& u) {
    u->due = -1;
    bool fail = answerOf(u->network) == AdAnswer::Fail;
    if (fail) {
        u->state = AdUnit::State::Failed;
        units_.erase(std::remove(units_.begin(), units_.end(), u), units_.end());
    } else {
        u->state = AdUnit::State::Loaded;
        // House ads take turns across all units: with three of them the indexes run 0, 1, 2, 0.
        u->houseAd = nextHouseAd_++ % int(houseAds().size());
        if (u->showWhenLoaded) show(u);
    }
    if (u->needsOwner && !u->owner) return;
    if (fail) {
        if (u->onFailed) u->onFailed("No fill");
    } else if (u->onLoaded) {
        u->onLoaded();
    }
}

void AdServer::readInput(Engine& engine) {
    engine_ = &engine;
    double now = engine.time().time;
    // Answers in the order they fall due; a handler may ask for more.
    for (;;) {
        // The list is searched afresh for each answer because a handler may add or remove units,
        // which would break a loop still walking it. The tiny margin lets a due time that rounding
        // put just past now count as reached.
        std::shared_ptr<AdUnit> next;
        for (auto& u : units_)
            if (u->state == AdUnit::State::Loading && u->due >= 0 && u->due <= now + 1e-9 &&
                (!next || u->due < next->due))
                next = u;
        if (!next) break;
        deliver(next);
    }
    // A loaded ad nobody holds any more can never be shown: let it go.
    units_.erase(std::remove_if(units_.begin(), units_.end(),
                                [](const std::shared_ptr<AdUnit>& u) {
                                    // A count of one means units_ holds the last reference. Units
                                    // still loading or showing are kept even then.
                                    return u.use_count() == 1 && u->state == AdUnit::State::Loaded;
                                }),
                 units_.end());
}

// Owners are raw pointers, so they are cleared as the object goes; deliver() and close() then see
// a null owner and skip the handlers of units that need one.
void AdServer::objectRemoved(Object& o) {
    for (auto& u : units_)
        if (u->owner == &o) u->owner = nullptr;
}

// True keeps the event from the game. A press decides who gets its release: one that began in the
// game also ends there, even if an interstitial has come up meanwhile, so the game isn't left with
// a finger down.
bool AdServer::takes(const InputEvent& e) {
    Vec2 p = e.screen;
    std::shared_ptr<AdUnit> top = topInterstitial();
    switch (e.kind) {
        case InputKind::Press: {
            if (top) {
                ownsPress_ = true;
                return true;
            }
            for (auto& u : onScreen())
                if (windowRect(*u).contains(p)) return ownsPress_ = true;
            gamePress_ = true;
            return false;
        }
        case InputKind::Release: {
            if (!ownsPress_) {
                gamePress_ = false;
                return false;
            }
            ownsPress_ = false;
            if (top && closeReady(*top)) {
                Rect b = closeButton();
                // A little slack around the button, as fingers are wide.
                Rect hit{b.x - b.w * 0.25f, b.y - b.h * 0.25f, b.w * 1.5f, b.h * 1.5f};
                if (hit.contains(p)) close(*top);
            }
            return true;
        }
        case InputKind::Move:
            // Moves follow the same rule. With no press under way, an interstitial still takes
            // them.
            return ownsPress_ || (top && !gamePress_);
        case InputKind::Back:
            // The back key closes an interstitial once it may be closed, like the phone's.
            if (!top) return false;
            // Back is used up even while the countdown runs, so it can't act on the screen
            // underneath.
            if (closeReady(*top)) close(*top);
            return true;
        default:
            // The keyboard does not reach the menus under an interstitial.
            return top != nullptr;
    }
}

void AdServer::drawOver(Engine&, Painter& p) {
    for (auto& u : onScreen()) {
        if (u->kind == AdUnit::Kind::Banner)
            drawBanner(p, *u);
        else
            drawInterstitial(p, *u);
    }
}

// Everything is measured from the banner's height. At 100 high the disc has a radius of 38 and its
// centre 56 from the left, and the words start at 114.
void AdServer::drawBanner(Painter& p, const AdUnit& u) {
    Rect r = windowRect(u);
    const HouseAd& ad = houseAds()[size_t(u.houseAd) % houseAds().size()];
    if (const Texture* strip = Textures::load("Texture/ads/strip"))
        p.image(*strip, r);
    else
        p.fillRect(r, rgb(0x3a2412));
    float h = r.h;
    // The icon's seat: a dark disc with a gold ring (drawn here, so it stays round on any width).
    float seatR = h * 0.38f;
    Vec2 seat{r.x + h * 0.18f + seatR, r.y + h * 0.5f};
    p.fillCircle(seat, seatR, rgb(0x000000, 0.35f));
    p.ring(seat, seatR, std::max(1.0f, h * 0.03f), rgb(0xf2c45a, 0.9f));
    bool glyph = ad.picture.find("/icon_") != std::string::npos;
    // A glyph is drawn smaller than a picture to leave dark space around it: at height 100 about
    // 49 against 68, inside a disc 76 across.
    float icon = glyph ? seatR * 1.3f : seatR * 1.8f;
    Rect iconRect{seat.x - icon * 0.5f, seat.y - icon * 0.5f, icon, icon};
    if (const Texture* t = Textures::load(ad.picture)) p.image(*t, iconRect, tintFor(ad.picture));
    float tx = seat.x + seatR + h * 0.2f;
    // The network's small mark in the top corner, as real banners carry; the words keep clear of it.
    const char* mark = u.network == AdNetworkId::Google ? "Ad G" : "Ad AN";
    float markSize = h * 0.16f;
    float markW = p.measureText(mark, markSize).x;
    p.text(mark, {r.x + r.w - h * 0.1f, r.y + h * 0.06f}, markSize, rgb(0xffffff, 0.7f), TextAlign::Right);
    // The width left for words: a banner 640 by 100 leaves 640 - 114 - 14 = 512. Only the headline
    // also gives up the mark's width, since the second line runs below the mark.
    float room = r.x + r.w - tx - h * 0.14f;
    p.text(ad.headline, {tx, r.y + h * 0.14f}, fitting(p, ad.headline, h * 0.36f, room - markW - h * 0.1f),
           rgb(0xfff3d6));
    p.text(ad.line, {tx, r.y + h * 0.58f}, fitting(p, ad.line, h * 0.2f, room), rgb(0xf2c45a));
}

void AdServer::drawInterstitial(Painter& p, const AdUnit& u) {
    Rect v = windowRect(u);
    // Positions and sizes below are for a view 720 wide; one 1080 wide scales them by 1.5.
    float k = v.w / 720;
    const HouseAd& ad = houseAds()[size_t(u.houseAd) % houseAds().size()];
    if (const Texture* bg = Textures::load("Texture/ads/interstitial"))
        p.image(*bg, v);
    else
        p.fillRect(v, rgb(0x24140a));
    if (const Texture* logo = Textures::load("Texture/ui/logo"))
        p.image(*logo, {v.x + v.w * 0.5f - 190 * k, v.y + 230 * k, 380 * k, 380 * k});
    p.text("3V Irorov", {v.x + v.w * 0.5f, v.y + 626 * k}, 84 * k, rgb(0xfff3d6), TextAlign::Center);
    p.text(ad.headline, {v.x + v.w * 0.5f, v.y + 790 * k}, fitting(p, ad.headline, 54 * k, 620 * k),
           rgb(0xf2c45a), TextAlign::Center);
    p.text(ad.line, {v.x + v.w * 0.5f, v.y + 940 * k}, fitting(p, ad.line, 30 * k, 640 * k), rgb(0xfff3d6),
           TextAlign::Center);
    const char* who = u.network == AdNetworkId::Google ? "Ad by the house, served offline (G)"
                                                       : "Ad by the house, served offline (AN)";
    p.text(who, {v.x + v.w * 0.5f, v.y + v.h - 90 * k}, 24 * k, rgb(0xffffff, 0.6f), TextAlign::Center);
    Rect b = closeButton();
    Vec2 c{b.x + b.w * 0.5f, b.y + b.h * 0.5f};
    p.fillCircle(c, b.w * 0.5f, rgb(0x000000, 0.6f));
    p.ring(c, b.w * 0.5f, 2 * k, rgb(0xffffff, 0.8f));
    if (closeReady(u)) {
        float a = b.w * 0.22f;
        p.line({c.x - a, c.y - a}, {c.x + a, c.y + a}, 5 * k, Color::white());
        p.line({c.x - a, c.y + a}, {c.x + a, c.y - a}, 5 * k, Color::white());
    } else {
        double now = engine_ ? engine_->time().unscaledTime : 0;
        // Rounded up, so the number shown is never less than the wait: with a countdown of 5 and
        // 3.2 seconds gone, 1.8 remain and it shows 2.
        int left = int(std::ceil(settings.closeCountdown - (now - u.shownAt)));
        p.text(std::to_string(std::max(left, 1)), {c.x, c.y - b.h * 0.3f}, b.h * 0.5f, Color::white(),
               TextAlign::Center);
    }
}

// The overlay system and the input callback both keep a plain reference to the server, so it has
// to be added first and outlive them. A build without ads forces both networks to Off, whatever
// the settings say.
AdServer& installAdServer(Engine& engine, AdServerSettings settings) {
    if (!kAdsBuilt) settings.google = settings.audience = AdAnswer::Off;
    AdServer& s = engine.addSystem(std::make_unique<AdServer>(settings));
    s.attach(engine);
    engine.addSystem(std::make_unique<AdOverlay>(s));
    if (Input* in = engine.system<Input>()) in->overlay = [&s](const InputEvent& e) { return s.takes(e); };
    return s;
}

}  // namespace irorov
