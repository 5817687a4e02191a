#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/ui/animator.h"
#include "platform/ui/gui.h"

namespace irorov {
namespace {

// How a widget's state shows on everything below it.
Color stateTint(const Selectable& s, Color tint) {
    if (!s.interactable) return {tint.r * 0.7f, tint.g * 0.7f, tint.b * 0.7f, tint.a * 0.6f};
    if (s.pressedNow()) return {tint.r * 0.72f, tint.g * 0.72f, tint.b * 0.72f, tint.a};
    return tint;
}

void drawTree(Painter& p, Object& o, Color tint, bool root) {
    if (!o.activeSelf()) return;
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
    if (!o.activeSelf()) return;
    if (!root && o.get<Canvas>()) return;
    if (CanvasGroup* g = o.get<CanvasGroup>(); g && g->enabled()) {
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

}  // namespace

std::vector<Object*> UiSystem::canvases(Engine& engine) const {
    std::vector<Object*> out;
    for (Object* o : engine.sceneOrder()) {
        Canvas* c = o->get<Canvas>();
        if (c && c->enabled() && o->activeInHierarchy()) out.push_back(o);
    }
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
    float x = cam ? cam->windowToWorld(window).x : Screen::windowToReference(window).x;
    s.setValue(s.valueAtWorldX(x));
}

void UiSystem::pressAt(Engine& engine, Vec2 window) {
    Graphic* hit = raycast(engine, window);
    if (hit) engine.system<Input>()->consumePointer();
    Selectable* target = owner(hit);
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
    // The selected widget hears of every frame before this frame's pointer is handled.
    if (auto* s = dynamic_cast<Slider*>(selected_); s && s->isActiveAndEnabled()) fire(s->onSelectedUpdate);

    if (in->pointerPressed()) {
        pressAt(engine, pos);
    } else if (pressed_ && in->pointerHeld() && !(pos == lastPointer_)) {
        if (auto* s = dynamic_cast<Slider*>(pressed_)) {
            if (!s->dragging_) {
                s->dragging_ = true;
                fire(s->onBeginDrag);
            }
            moveSlider(*s, pos);
        } else {
            pressed_->pressed_ = owner(raycast(engine, pos)) == pressed_;
        }
    }
    if (in->pointerReleased() && pressed_) {
        Selectable* s = pressed_;
        pressed_ = nullptr;
        s->pressed_ = false;
        if (auto* b = dynamic_cast<Button*>(s)) {
            if (b->interactable && b->isActiveAndEnabled() && owner(raycast(engine, pos)) == b) b->click();
        } else if (auto* sl = dynamic_cast<Slider*>(s); sl && sl->dragging_) {
            sl->dragging_ = false;
            fire(sl->onEndDrag);
        }
    }
    lastPointer_ = pos;
}

void UiSystem::animate(Engine& engine, double unscaledDt) {
    double dt = engine.time().deltaTime;
    for (Object* o : engine.sceneOrder()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components()) {
            if (!c->enabled()) continue;
            if (auto* a = dynamic_cast<Animator*>(c.get())) {
                a->advance(a->unscaledTime ? unscaledDt : dt);
            } else if (auto* g = dynamic_cast<Graphic*>(c.get())) {
                g->fade().advance(dt, unscaledDt);
            } else if (auto* cg = dynamic_cast<CanvasGroup*>(c.get())) {
                if (cg->fade.running()) {
                    cg->fade.advance(dt, unscaledDt);
                    cg->alpha = cg->fade.value;
                }
            } else if (auto* s = dynamic_cast<Slider*>(c.get())) {
                s->syncHandle();
            }
        }
    }
}

void UiSystem::drawUi(Engine& engine) {
    RenderSystem* rs = engine.system<RenderSystem>();
    Painter* p = rs ? rs->painter() : nullptr;
    if (p) drawCanvases(engine, *p);
}

void UiSystem::drawCanvases(Engine& engine, Painter& p) const {
    for (Object* c : canvases(engine)) drawTree(p, *c, Color::white(), true);
}

void UiSystem::drawImmediate(Engine& engine) {
    RenderSystem* rs = engine.system<RenderSystem>();
    Gui::flush(rs ? rs->painter() : nullptr);
}

void UiSystem::objectRemoved(Object& o) {
    auto gone = [&](Selectable* s) { return s && &s->object() == &o; };
    if (gone(selected_)) selected_ = nullptr;
    if (gone(pressed_)) pressed_ = nullptr;
}

}  // namespace irorov
