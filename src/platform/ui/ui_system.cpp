// SPDX-License-Identifier: MIT
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/ui/animator.h"
#include "platform/ui/gui.h"

namespace irorov {
namespace {

// How a widget's state shows on everything below it.
Color stateTint(const Selectable& s, Color tint) {
    // Tested before the press, so a widget disabled while held down shows as disabled. Only this
    // state lowers alpha as well.
    if (!s.interactable) return {tint.r * 0.7f, tint.g * 0.7f, tint.b * 0.7f, tint.a * 0.6f};
    if (s.pressedNow()) return {tint.r * 0.72f, tint.g * 0.72f, tint.b * 0.72f, tint.a};
    return tint;
}

// Draws an object before its children, so children cover their parent and later siblings cover
// earlier ones. The tint is passed by value: a group at 0.5 inside another at 0.5 draws at 0.25,
// and siblings are not affected. An object without a UiRect draws nothing itself, but its children
// still draw.
void drawTree(Painter& p, Object& o, Color tint, bool root) {
    if (!o.activeFlag()) return;
    if (!root && o.get<Canvas>()) return;  // a nested canvas draws in its own turn
    if (CanvasGroup* g = o.get<CanvasGroup>(); g && g->enabled()) tint.a *= g->alpha;
    if (Selectable* s = o.get<Selectable>(); s && s->enabled()) tint = stateTint(*s, tint);
    if (UiRect* r = o.get<UiRect>())
        for (Graphic* g : o.getAll<Graphic>())
            if (g->enabled()) g->draw(p, *r, tint);
    for (Object* c : o.children()) drawTree(p, *c, tint, false);
}

// Raycast targets in drawing order. Faded-out graphics (a cross-fade at zero, as the scene
// fader rests) do not catch the pointer.
void collectTargets(Object& o, float alpha, bool root, std::vector<Graphic*>& out) {
    // The walk must keep the order of drawTree, because raycast takes the last match as the
    // topmost.
    if (!o.activeFlag()) return;
    if (!root && o.get<Canvas>()) return;
    if (CanvasGroup* g = o.get<CanvasGroup>(); g && g->enabled()) {
        // Drops the whole subtree, not just this object's graphics.
        if (!g->blocksRaycasts) return;
        alpha *= g->alpha;
    }
    if (o.get<UiRect>())
        for (Graphic* g : o.getAll<Graphic>())
            if (g->enabled() && g->raycastTarget && g->displayedAlpha() * alpha > 0.001f) out.push_back(g);
    for (Object* c : o.children()) collectTargets(*c, alpha, false, out);
}

// The widget that owns a hit graphic: the nearest selectable on its way up to the canvas.
Selectable* owner(Graphic* g) {
    // A null graphic gives null. A selectable that is not enabled is passed over and the search
    // goes on upwards, while one that is only not interactable is still returned; pressAt deals
    // with that case.
    for (Object* o = g ? &g->object() : nullptr; o; o = o->parent()) {
        if (Selectable* s = o->get<Selectable>(); s && s->enabled()) return s;
        if (o->get<Canvas>()) break;
    }
    return nullptr;
}

template <class... Args>
void fire(const std::vector<std::function<void(Args...)>>& list, Args... args) {
    auto copy = list;  // a listener may change the list
    for (auto& f : copy)
        if (f) f(args...);
}

// A button the keys may reach: live, pressable, shown at a visible size, under no hidden group.
bool reachable(Button& b) {
    if (!b.interactable || !b.isLive()) return false;
    UiRect* r = b.object().get<UiRect>();
    if (!r) return false;
    // Opposite corners less than 2 window pixels apart on either axis count as hidden, as when the
    // widget is scaled down to nothing.
    Vec2 a = r->toWindow({0, 0}), c = r->toWindow({1, 1});
    if (std::fabs(a.x - c.x) < 2 || std::fabs(a.y - c.y) < 2) return false;
    for (Object* o = &b.object(); o; o = o->parent()) {
        if (CanvasGroup* g = o->get<CanvasGroup>();
            g && g->enabled() && (!g->blocksRaycasts || g->alpha <= 0))
            return false;
        if (o->get<Canvas>()) break;
    }
    return true;
}

// The order of the tree becomes the order in which the focus steps through the buttons.
void collectButtons(Object& o, bool root, std::vector<Button*>& out) {
    if (!o.activeFlag()) return;
    if (!root && o.get<Canvas>()) return;
    if (Button* b = o.get<Button>(); b && reachable(*b)) out.push_back(b);
    for (Object* c : o.children()) collectButtons(*c, false, out);
}

Object* canvasOf(Object& o) {
    for (Object* p = &o; p; p = p->parent())
        if (p->get<Canvas>()) return p;
    return nullptr;
}

}  // namespace

// Only the topmost canvas with a reachable button counts, so the keys stay inside a dialog drawn
// over other canvases. Buttons of several canvases are never mixed in one list.
std::vector<Button*> UiSystem::focusable(Engine& engine) const {
    std::vector<Object*> list = canvases(engine);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        std::vector<Button*> out;
        collectButtons(**it, true, out);
        if (!out.empty()) return out;
    }
    return {};
}

namespace {
Vec2 centreOf(Button& b) {
    // The button must have a UiRect. Those from focusable do, since reachable refuses any other.
    return b.object().get<UiRect>()->toWindow({0.5f, 0.5f});
}

// The button the arrows lead to from `from`: the nearest one on that side, straight lines
// preferred over diagonals. Null when there is none.
Button* nextByArrow(const std::vector<Button*>& list, Button& from, Vec2 dir) {
    float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    if (len <= 0) return nullptr;
    // With a unit direction, the distances along and across below are in window pixels.
    dir = {dir.x / len, dir.y / len};
    Vec2 at = centreOf(from);
    Button* best = nullptr;
    float bestScore = 0;
    for (Button* b : list) {
        if (b == &from) continue;
        Vec2 d = centreOf(*b) - at;
        float along = d.x * dir.x + d.y * dir.y;
        // Leaves out buttons behind or level with the current one.
        if (along <= 1) continue;
        float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Going right, a button 100 ahead in a straight line scores 100, while one 60 ahead and 30
        // to the side scores 60 + 2 * 30 = 120 and loses. On a tie the earlier one in the list
        // stays.
        float score = along + 2 * across;
        if (!best || score < bestScore) best = b, bestScore = score;
    }
    return best;
}
}  // namespace

void UiSystem::readKeys(Engine& engine, Input& in) {
    // A press by key has no release to wait for, so a count set at the submit ends the pressed
    // look on the sixth call after it.
    if (keyPressed_ && --keyPressFrames_ <= 0) {
        keyPressed_->pressed_ = false;
        keyPressed_ = nullptr;
    }
    if (in.pointerPressed()) focusShown_ = false;
    // The focused button was removed while its focus showed, as when a list is rebuilt. A button
    // now lying at the same window point takes the focus over. The count starts at 3 and is
    // lowered first, so the search runs at 2 and at 1. A pointer press or a change of scene ends
    // it.
    if (refocusFrames_ > 0) {
        --refocusFrames_;
        if (in.pointerPressed() || engine.activeScene() != focusScene_) refocusFrames_ = 0;
        for (Button* b : refocusFrames_ > 0 ? focusable(engine) : std::vector<Button*>{}) {
            UiRect* r = b->object().get<UiRect>();
            if (r && r->containsWindow(refocusAt_)) {
                focused_ = b;
                refocusFrames_ = 0;
                break;
            }
        }
    }
    Vec2 arrows = in.focusDirection();
    // While arrowsPlay is set, arrows move the focus only if one is already showing.
    bool arrowed = (arrows.x != 0 || arrows.y != 0) && (!in.arrowsPlay || (focused_ && focusShown_));
    if (in.focusStep() == 0 && !arrowed && !in.submitPressed()) return;
    std::vector<Button*> list = focusable(engine);
    // The stored pointer is only compared with the fresh list, so a button that is no longer
    // reachable loses the focus here.
    auto at = std::find(list.begin(), list.end(), focused_);
    if (at == list.end()) focused_ = nullptr;
    // A canvas may name where the first key lands; it is then shown there without moving on.
    if (!focused_ && (in.focusStep() != 0 || arrowed)) {
        // Without a break, the last button marked focusFirst wins. The return below also matters
        // for the step code, which needs the iterator found above to point at the focused button.
        for (Button* b : list)
            if (b->focusFirst) focused_ = b;
        if (focused_) {
            focusShown_ = true;
            focusScene_ = engine.activeScene();
            return;
        }
    }
    if (in.focusStep() != 0 && !list.empty()) {
        int n = int(list.size());
        // With five buttons and no focus, a step of +1 starts at -1 and lands on 0, and a step of
        // -1 starts at 5 and lands on 4. The second modulo keeps the index from going negative:
        // from 0, a step of -1 gives 4.
        int i = focused_ ? int(at - list.begin()) : (in.focusStep() > 0 ? -1 : n);
        // A first key shows the focus where it starts.
        i = focused_ && !focusShown_ ? i : ((i + in.focusStep()) % n + n) % n;
        focused_ = list[size_t(i)];
        focusShown_ = true;
        focusScene_ = engine.activeScene();
    }
    // Without a focus the first button gets it, and a hidden focus is only shown again. With no
    // button on that side the focus stays where it is.
    if (arrowed && !list.empty()) {
        if (!focused_)
            focused_ = list.front();
        else if (focusShown_)
            if (Button* b = nextByArrow(list, *focused_, arrows)) focused_ = b;
        focusShown_ = true;
        focusScene_ = engine.activeScene();
    }
    if (in.submitPressed() && focused_) {
        focusShown_ = true;
        // An earlier key press may still be showing on another button; it is let go before the
        // pointer to it is replaced.
        if (keyPressed_) keyPressed_->pressed_ = false;
        keyPressed_ = focused_;
        keyPressFrames_ = 6;
        focused_->pressed_ = true;
        // The click comes last, so nothing here touches the button after it.
        focused_->click();
    }
}

namespace {
// The outline of a rectangle with round corners of `radius`, as a closed path.
std::vector<Vec2> roundedOutline(Rect r, float radius) {
    std::vector<Vec2> path;
    const float pi = 3.14159265f;
    const Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}};
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= 6; ++i) {
            // Each corner is a quarter turn in steps of 15 degrees. The first, at the top right,
            // runs from -90 to 0 degrees, and the next goes on from there, so the 28 points follow
            // one another round the shape.
            float a = pi * (-0.5f + 0.5f * float(corner) + float(i) / 12);
            path.push_back(
                {centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
        }
    return path;
}
}  // namespace

// The frame follows the widget's shape, a little outside it, so that it never crosses the
// widget's own words or a caption below it.
void UiSystem::drawFocus(Painter& p) const {
    UiRect* r = focused_->object().get<UiRect>();
    if (!r) return;
    float w = std::max(3.0f, 5 * Screen::referenceScale());
    const Color shade{0.1f, 0.05f, 0.0f, 0.6f}, bright{1.0f, 0.97f, 0.55f, 1};
    Vec2 a = r->toWindow({0, 0}), b = r->toWindow({1, 1});
    // The corners may come in either order on each axis, so the box is built from the smaller
    // coordinates and absolute sizes.
    Rect box{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    float gap = w * 1.2f;
    if (focused_->round) {
        Vec2 c{box.x + box.w * 0.5f, box.y + box.h * 0.5f};
        float radius = std::max(box.w, box.h) * 0.5f + gap;
        p.ring(c, radius, w * 1.8f, shade);
        p.ring(c, radius, w, bright);
        return;
    }
    Rect out{box.x - gap, box.y - gap, box.w + 2 * gap, box.h + 2 * gap};
    std::vector<Vec2> path = roundedOutline(out, std::min(out.w, out.h) * 0.3f);
    // The whole dark outline goes first. Drawn segment by segment with the bright one, its wider
    // line would cover the bright ends at the joints.
    for (size_t i = 0; i < path.size(); ++i) p.line(path[i], path[(i + 1) % path.size()], w * 1.8f, shade);
    for (size_t i = 0; i < path.size(); ++i) p.line(path[i], path[(i + 1) % path.size()], w, bright);
}

std::vector<Object*> UiSystem::canvases(Engine& engine) const {
    std::vector<Object*> out;
    for (Object* o : engine.sceneOrder()) {
        Canvas* c = o->get<Canvas>();
        if (c && c->enabled() && o->activeInTree()) out.push_back(o);
    }
    // The sort is stable, so canvases of equal sortOrder keep their scene order. The last is on
    // top, which is why callers that look for the topmost walk the list backwards.
    std::stable_sort(out.begin(), out.end(), [](Object* a, Object* b) {
        return a->get<Canvas>()->sortOrder < b->get<Canvas>()->sortOrder;
    });
    return out;
}

Graphic* UiSystem::raycast(Engine& engine, Vec2 window) const {
    std::vector<Graphic*> targets;
    for (Object* c : canvases(engine)) collectTargets(*c, 1, true, targets);
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        UiRect* r = (*it)->object().get<UiRect>();
        if (r && r->containsWindow(window)) return *it;
    }
    return nullptr;
}

void UiSystem::moveSlider(Slider& s, Vec2 window) {
    if (!s.interactable) return;
    Camera* cam = Camera::main();
    // With a main camera the slider is read in world units; without one, reference pixels stand in
    // for them.
    float x = cam ? cam->windowToWorld(window).x : Screen::windowToReference(window).x;
    s.setValue(s.valueAtWorldX(x));
}

void UiSystem::pressAt(Engine& engine, Vec2 window) {
    Graphic* hit = raycast(engine, window);
    // Any graphic hit uses up the press, even one that belongs to no widget, such as a panel.
    if (hit) engine.system<Input>()->consumePointer();
    Selectable* target = owner(hit);
    // A widget that is not interactable still blocks what lies below it, but is neither selected
    // nor pressed. Like a press on empty space, this clears the selection.
    if (target && !target->interactable) target = nullptr;
    selected_ = target;
    pressed_ = target;
    if (!target) return;
    target->pressed_ = true;
    if (auto* s = dynamic_cast<Slider*>(target)) moveSlider(*s, window);
}

void UiSystem::readInput(Engine& engine) {
    Input* in = engine.system<Input>();
    if (!in) return;
    Vec2 pos = in->pointerPosition();
    // The selected widget hears of every frame before this frame's pointer is handled (not while
    // its scene is held).
    if (auto* s = dynamic_cast<Slider*>(selected_); s && s->isLive() && !engine.isHeld(s->object()))
        fire(s->onSelectedUpdate);

    if (in->backPressed()) {
        std::vector<Object*> list = canvases(engine);
        // From the top canvas down, only the first one with a handler gets the back press.
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (auto& back = (*it)->get<Canvas>()->onBack) {
                in->consumeBack();
                back();
                break;
            }
    }
    readKeys(engine, *in);
    if (in->pointerPressed()) {
        pressAt(engine, pos);
    } else if (pressed_ && (in->pointerHeld() || in->pointerReleased()) && !(pos == lastPointer_) &&
               !engine.isHeld(pressed_->object())) {
        // A move in the frame of the release still counts; a widget of a held scene stays put.
        if (auto* s = dynamic_cast<Slider*>(pressed_)) {
            // Dragging starts with the first move, not with the press. A plain click on a slider
            // sets its value but fires neither the begin nor the end of a drag.
            if (!s->dragging_) {
                s->dragging_ = true;
                fire(s->onBeginDrag);
            }
            moveSlider(*s, pos);
        } else {
            // Sliding off the widget ends its pressed look and sliding back restores it; it stays
            // the pressed widget until the release.
            pressed_->pressed_ = owner(raycast(engine, pos)) == pressed_;
        }
    }
    if (in->pointerReleased() && pressed_) {
        Selectable* s = pressed_;
        // Cleared before the click or the listeners run, so the press is already over for them.
        pressed_ = nullptr;
        s->pressed_ = false;
        if (auto* b = dynamic_cast<Button*>(s)) {
            // The release must land on the same button, so sliding off before letting go cancels
            // the click.
            if (b->interactable && b->isLive() && owner(raycast(engine, pos)) == b) b->click();
        } else if (auto* sl = dynamic_cast<Slider*>(s); sl && sl->dragging_) {
            sl->dragging_ = false;
            fire(sl->onEndDrag);
        }
    }
    lastPointer_ = pos;
}

void UiSystem::animate(Engine& engine, double unscaledDt) {
    double dt = engine.time().deltaTime;
    // Only the objects with something that tweens now, in scene order, gathered again when the
    // scene changes or a fade starts (a fade that is not running steps to nothing).
    if (tweenStructure_ != engine.structureCount() || tweenFades_ != AlphaFade::startCount()) {
        tweening_.clear();
        for (Object* o : engine.sceneOrder())
            for (auto& c : o->components())
                if (c->tweening()) {
                    tweening_.push_back(o);
                    break;
                }
        tweenStructure_ = engine.structureCount();
        tweenFades_ = AlphaFade::startCount();
    }
    for (Object* o : tweening_) {
        // Checked every frame, since the gathered list is not rebuilt when a scene is merely held.
        if (!o->activeInTree() || engine.isHeld(*o)) continue;
        for (auto& c : o->components())
            if (c->hasTweens() && c->enabled()) c->stepTweens(dt, unscaledDt);
    }
}

void UiSystem::drawUi(Engine& engine) {
    RenderSystem* rs = engine.system<RenderSystem>();
    Painter* p = rs ? rs->painter() : nullptr;
    if (p) drawCanvases(engine, *p);
}

void UiSystem::drawCanvases(Engine& engine, Painter& p) const {
    // Tested again at drawing time, because the button may have been hidden since the keys were
    // read.
    bool showFocus = focused_ && focusShown_ && reachable(*focused_);
    Object* focusCanvas = showFocus ? canvasOf(focused_->object()) : nullptr;
    for (Object* c : canvases(engine)) {
        drawTree(p, *c, Color::white(), true);
        // Drawn right after its own canvas, so that canvases above cover the frame too.
        if (c == focusCanvas) drawFocus(p);
    }
}

void UiSystem::drawImmediate(Engine& engine) {
    RenderSystem* rs = engine.system<RenderSystem>();
    // Flushed even without a painter, so that the queued commands are still cleared.
    Gui::flush(rs ? rs->painter() : nullptr);
}

// Drops the pointers to widgets on this object, which would otherwise dangle. Only the object
// itself is compared, not its children. It must still have its components, because the centre of a
// focused button is read here for readKeys to find a successor.
void UiSystem::objectRemoved(Object& o) {
    auto gone = [&](Selectable* s) { return s && &s->object() == &o; };
    if (gone(selected_)) selected_ = nullptr;
    if (gone(pressed_)) pressed_ = nullptr;
    if (gone(focused_)) {
        UiRect* r = focused_->object().get<UiRect>();
        if (r && focusShown_) {
            refocusAt_ = r->toWindow({0.5f, 0.5f});
            refocusFrames_ = 3;
        }
        focused_ = nullptr;
    }
    if (gone(keyPressed_)) keyPressed_ = nullptr;
}

}  // namespace irorov
