// SPDX-License-Identifier: MIT
#include "platform/ui/widgets.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace irorov {
namespace {

// Multiplies alpha along with the colour channels, so a tint can fade a graphic as well as shade
// it.
Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Texture coordinates of a unit point of the rect (y up) within a sub-rectangle of a texture.
struct UvMap {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // texture space, v down
    Vec2 at(Vec2 unit) const { return {u0 + unit.x * (u1 - u0), v1 - unit.y * (v1 - v0)}; }
};

// Turns the sprite's pixel rectangle into 0-1 texture coordinates: x 64 and width 32 in a texture
// 256 wide give u from 0.25 to 0.375. With no texture or an empty rectangle the default map over
// the whole texture is returned, which also avoids dividing by a missing texture's size.
UvMap spriteUv(const Sprite& s) {
    UvMap m;
    if (!s.texture || s.rect.w <= 0 || s.rect.h <= 0) return m;
    float w = float(s.texture->width()), h = float(s.texture->height());
    return {s.rect.x / w, s.rect.y / h, (s.rect.x + s.rect.w) / w, (s.rect.y + s.rect.h) / h};
}

// `lo` and `hi` cut the rect in unit coordinates. Position and texture coordinate come from the
// same corner, so a partial quad crops the picture instead of squeezing it.
void quad(Painter& p, const Texture* t, const UiRect& r, const UvMap& uv, Color c, Vec2 lo = {0, 0},
          Vec2 hi = {1, 1}) {
    Vec2 corners[4] = {{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {r.toWindow(corners[i]), c, uv.at(corners[i])};
    p.triangles(t, {v[0], v[1], v[2], v[0], v[2], v[3]});
}

// A pie from the top, clockwise (or not), over `fill` of a turn, reaching the rect's corners.
void radial(Painter& p, const Texture* t, const UiRect& r, const UvMap& uv, Color c, float fill,
            bool clockwise) {
    if (fill <= 0) return;
    fill = std::min(fill, 1.0f);
    // The outline is split at the rect's corners, which lie at odd eighths of a turn; one straight
    // edge across a corner would slice it off. A fill of 0.5 gives the turns 0, 0.125, 0.375 and
    // 0.5, hence three triangles.
    std::vector<float> turns{0};
    for (float corner : {0.125f, 0.375f, 0.625f, 0.875f})
        if (corner < fill) turns.push_back(corner);
    turns.push_back(fill);
    auto edge = [&](float turn) {
        float a = turn * 6.2831853f;
        float dx = std::sin(a) * (clockwise ? 1.0f : -1.0f), dy = std::cos(a);
        // Stretches the direction until its larger component is 0.5, which puts the point on the
        // rect's border rather than on a circle. A clockwise turn of 0.125 lands on the corner (1,
        // 1).
        float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return Vec2{0.5f + dx * k, 0.5f + dy * k};
    };
    Vec2 centre{0.5f, 0.5f};
    Vertex vc{r.toWindow(centre), c, uv.at(centre)};
    std::vector<Vertex> v;
    for (size_t i = 0; i + 1 < turns.size(); ++i) {
        Vec2 a = edge(turns[i]), b = edge(turns[i + 1]);
        v.push_back(vc);
        v.push_back({r.toWindow(a), c, uv.at(a)});
        v.push_back({r.toWindow(b), c, uv.at(b)});
    }
    p.triangles(t, v);
}

}  // namespace

Vec2 UiRect::referencePosition() const {
    Vec3 p = object().position();
    if (Camera* cam = Camera::main()) return cam->worldToReference(p);
    return {p.x, p.y};
}

void UiRect::setReferencePosition(Vec2 ref) {
    Vec3 p = object().position();
    if (Camera* cam = Camera::main()) {
        Vec3 w = cam->referenceToWorld(ref);
        // Under a camera the screen maps to world x and z, so y is the height that stays; without
        // one, x and y are written and z stays.
        object().setPosition({w.x, p.y, w.z});
    } else {
        object().setPosition({ref.x, ref.y, p.z});
    }
}

float UiRect::screenAngle() const {
    return object().eulerDegrees().z;
}

Vec2 UiRect::toWindow(Vec2 unit) const {
    Vec2 at = Screen::referenceToWindow(referencePosition());
    Vec3 s = object().worldScale();
    float k = Screen::referenceScale();
    float dx = (unit.x - pivot.x) * size.x * s.x * k;
    // Negated because the rect's y runs up and the window's runs down.
    float dy = -(unit.y - pivot.y) * size.y * s.y * k;
    float a = screenAngle() * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    // With y down, this form turns counter-clockwise: at 90 degrees a point 10 pixels right of the
    // pivot ends up 10 pixels above it.
    return {at.x + dx * cs + dy * sn, at.y - dx * sn + dy * cs};
}

bool UiRect::windowToUnit(Vec2 w, Vec2& unit) const {
    Vec2 at = Screen::referenceToWindow(referencePosition());
    Vec3 s = object().worldScale();
    float k = Screen::referenceScale();
    float sx = size.x * s.x * k, sy = size.y * s.y * k;
    // A rect scaled to nothing has no inverse. `unit` is left untouched, and containsWindow then
    // reports no hit.
    if (std::fabs(sx) < 1e-6f || std::fabs(sy) < 1e-6f) return false;
    float ex = w.x - at.x, ey = w.y - at.y;
    float a = screenAngle() * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    // The inverse of the rotation in toWindow; the two must change together or hits drift away
    // from what is drawn.
    float dx = ex * cs - ey * sn, dy = ex * sn + ey * cs;
    unit = {dx / sx + pivot.x, -dy / sy + pivot.y};
    return true;
}

bool UiRect::containsWindow(Vec2 w) const {
    Vec2 u;
    return windowToUnit(w, u) && u.x >= 0 && u.x <= 1 && u.y >= 0 && u.y <= 1;
}

// Fills row by row: with 3 columns, cell 4 goes to column 1 of row 1. A column count of zero or
// less becomes one, which keeps the division valid. The pointers must not be null.
void GridLayout::arrange(const std::vector<Object*>& cells) const {
    int cols = columns > 0 ? columns : 1;
    for (size_t i = 0; i < cells.size(); ++i) {
        Vec2 at{firstCell.x + float(int(i) % cols) * step.x, firstCell.y + float(int(i) / cols) * step.y};
        uiRect(*cells[i]).setReferencePosition(at);
    }
}

// `size` applies only to a newly added rect; an existing one keeps its own.
UiRect& uiRect(Object& o, Vec2 size) {
    if (UiRect* r = o.get<UiRect>()) return *r;
    UiRect& r = o.add<UiRect>();
    r.size = size;
    return r;
}

namespace {
std::atomic<std::uint64_t> fadeStarts{0};
}  // namespace

std::uint64_t AlphaFade::startCount() {
    return fadeStarts.load(std::memory_order_relaxed);
}

// Starts from the value shown now, so replacing a fade midway causes no jump. A duration of zero
// or less sets the target at once and is not counted as a start, and advance then never divides by
// it.
void AlphaFade::start(float target, float duration, bool ignoreTimeScale) {
    from_ = value;
    to_ = target;
    duration_ = duration;
    elapsed_ = 0;
    unscaled_ = ignoreTimeScale;
    running_ = duration > 0;
    if (!running_) value = target;
    if (running_) fadeStarts.fetch_add(1, std::memory_order_relaxed);
}

void AlphaFade::advance(double dt, double unscaledDt) {
    if (!running_) return;
    elapsed_ += float(unscaled_ ? unscaledDt : dt);
    // Capped at 1 so a long frame cannot overshoot. Fading 1 to 0 over 0.5 s, the value after
    // 0.125 s is 0.75.
    float k = std::min(1.0f, elapsed_ / duration_);
    value = from_ + (to_ - from_) * k;
    if (k >= 1) running_ = false;
}

void CanvasGroup::fadeAlphaTo(float target, float duration, bool ignoreTimeScale) {
    // `alpha` may have been set directly since the last fade, so the fade picks it up first.
    // Copying back afterwards makes an instant fade visible without waiting for a step.
    fade.value = alpha;
    fade.start(target, duration, ignoreTimeScale);
    alpha = fade.value;
}

void Graphic::fadeAlphaTo(float alpha, float duration, bool ignoreTimeScale) {
    fade_.start(alpha, duration, ignoreTimeScale);
}

void Graphic::setDisplayedAlpha(float a) {
    // Replacing the whole fade stops a running one, which would otherwise overwrite `a` on its
    // next step.
    fade_ = AlphaFade{};
    fade_.value = a;
}

void Image::draw(Painter& p, const UiRect& r, Color tint) const {
    Color c = times(color, tint);
    c.a *= displayedAlpha();
    if (c.a <= 0) return;
    UvMap uv = spriteUv(sprite);
    const Texture* t = sprite.texture;
    switch (fillMethod) {
        case FillMethod::None:
            quad(p, t, r, uv, c);
            break;
        case FillMethod::Horizontal:
            if (fillAmount > 0) quad(p, t, r, uv, c, {0, 0}, {std::min(fillAmount, 1.0f), 1});
            break;
        case FillMethod::Radial360:
            radial(p, t, r, uv, c, fillAmount, fillClockwise);
            break;
    }
}

void RawImage::draw(Painter& p, const UiRect& r, Color tint) const {
    Color c = times(color, tint);
    c.a *= displayedAlpha();
    if (c.a <= 0) return;
    // uvRect counts y from the bottom, while v runs down: y 0 with height 0.25 becomes v from 0.75
    // to 1.
    UvMap uv{uvRect.x, 1 - uvRect.y - uvRect.h, uvRect.x + uvRect.w, 1 - uvRect.y};
    quad(p, texture, r, uv, c);
}

void Text::draw(Painter& p, const UiRect& r, Color tint) const {
    Color c = times(color, tint);
    c.a *= displayedAlpha();
    if (c.a <= 0 || text.empty()) return;
    float px = fontSize * std::fabs(r.object().worldScale().y) * Screen::referenceScale();
    if (px < 1) return;
    float ux = alignment == TextAlign::Left ? 0.0f : alignment == TextAlign::Right ? 1.0f : 0.5f;
    Vec2 anchor = r.toWindow({ux, 0.5f});
    if (!wrap) {
        Vec2 m = p.measureText(text, px);
        p.text(text, {anchor.x, anchor.y - m.y * 0.5f}, px, c, alignment);
        return;
    }
    float width = r.size.x * std::fabs(r.object().worldScale().x) * Screen::referenceScale();
    std::vector<std::string> lines;
    size_t start = 0;
    // The `<=` lets a text ending in a line break yield one last empty line, which counts towards
    // the block's height.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string line;
        size_t at = 0;
        while (at < para.size()) {
            size_t space = para.find(' ', at);
            std::string word = para.substr(at, space == std::string::npos ? std::string::npos : space - at);
            at = space == std::string::npos ? para.size() : space + 1;
            std::string wider = line.empty() ? word : line + " " + word;
            // A word wider than the rect still gets a line of its own and is not split.
            if (!line.empty() && p.measureText(wider, px).x > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = wider;
            }
        }
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    float step = px * lineSpacing;
    // Centres the block, then each line within its step. Two lines at px 20 and spacing 1.5 start
    // 25 above and 5 below the anchor, so they cover 25 pixels either way.
    float top = anchor.y - step * float(lines.size()) * 0.5f + (step - px) * 0.5f;
    for (size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty()) p.text(lines[i], {anchor.x, top + step * float(i)}, px, c, alignment);
}

// Does not look at `interactable`; empty listeners are skipped.
void Button::click() {
    auto listeners = onClick;  // a listener may change the list
    for (auto& f : listeners)
        if (f) f();
}

void Slider::setValueQuietly(float v) {
    value_ = clampf(v, 0, 1);
    syncHandle();
}

void Slider::setValue(float v) {
    float old = value_;
    setValueQuietly(v);
    // Compared after clamping, so pushing a full slider further fires nothing. The handle has
    // already moved when listeners run.
    if (value_ == old) return;
    auto listeners = onValueChanged;
    for (auto& f : listeners)
        if (f) f(value_);
}

float Slider::valueAtWorldX(float x) const {
    // An empty track would divide by zero. A reversed one works: minX 4, maxX 2 and x 3 give 0.5.
    if (maxX == minX) return 0;
    return clampf((x - minX) / (maxX - minX), 0, 1);
}

void Slider::syncHandle() {
    if (!handle) return;
    Vec3 p = handle->position();
    float x = minX + (maxX - minX) * value_;
    // stepTweens calls this repeatedly, so the position is written only when x differs.
    if (p.x != x) handle->setPosition({x, p.y, p.z});
}

}  // namespace irorov
