// SPDX-License-Identifier: MIT
#include "platform/ui/animator.h"

#include <algorithm>

#include "platform/ui/widgets.h"

namespace irorov {

// Setters only record what changed. The next advance turns those records into a playing clip and
// moves it on, and apply writes the clip's values into the target objects. One clip plays at a
// time, so of several pending changes the last one played goes on. Each track runs from its own
// start value, not from where the object stands. A clip is as long as its latest track end, and 0
// without tracks.
float AnimClip::length() const {
    float l = 0;
    for (const AnimTrack& t : tracks) l = std::max(l, t.delay + t.duration);
    return l;
}

void Animator::bindTrigger(const std::string& trigger, AnimClip clip) {
    if (clip.name.empty()) clip.name = trigger;
    triggerClips_[trigger] = std::move(clip);
}

void Animator::bindBool(const std::string& parameter, AnimClip whenTrue, AnimClip whenFalse) {
    if (whenTrue.name.empty()) whenTrue.name = parameter + " on";
    if (whenFalse.name.empty()) whenFalse.name = parameter + " off";
    boolClips_[parameter] = {std::move(whenTrue), std::move(whenFalse)};
}

void Animator::setTrigger(const std::string& name) {
    triggers_.insert(name);
}
void Animator::resetTrigger(const std::string& name) {
    triggers_.erase(name);
}

void Animator::setBool(const std::string& name, bool value) {
    // A bool that was never set reads as false, so setting it to false at first plays nothing.
    if (getBool(name) == value) return;
    bools_[name] = value;
    // Listed once however often it flips: false, true, false before one advance plays the false
    // clip once.
    if (std::find(changedBools_.begin(), changedBools_.end(), name) == changedBools_.end())
        changedBools_.push_back(name);
}

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::play(const AnimClip& clip) {
    current_ = clip;
    time_ = 0;
    playing_ = true;
    // Shows the start values at once, those of delayed tracks too.
    apply(0);
}

void Animator::advance(double dt) {
    // Parameter changes since the last advance, bools first, each played from its start.
    std::vector<std::string> changed;
    changed.swap(changedBools_);
    for (const std::string& name : changed) {
        auto it = boolClips_.find(name);
        if (it != boolClips_.end()) play(getBool(name) ? it->second.first : it->second.second);
    }
    // Names come in sorted order, and after the bools, so the last bound trigger wins the frame.
    for (auto it = triggers_.begin(); it != triggers_.end();) {
        auto clip = triggerClips_.find(*it);
        if (clip == triggerClips_.end()) {
            ++it;
            continue;
        }
        play(clip->second);
        it = triggers_.erase(it);
    }
    if (!playing_) return;
    time_ += float(dt);
    float end = current_.length();
    if (time_ >= end) {
        time_ = end;
        playing_ = false;
    }
    apply(time_);
}

void Animator::apply(float t) {
    for (const AnimTrack& tr : current_.tracks) {
        Object& o = tr.target ? *tr.target : object();
        // With delay 0.1 and duration 0.4, t = 0.3 gives k = 0.5. A track without duration jumps
        // at its delay.
        float k =
            tr.duration > 0 ? clampf((t - tr.delay) / tr.duration, 0, 1) : (t >= tr.delay ? 1.0f : 0.0f);
        if (tr.smooth) k = k * k * (3 - 2 * k);
        Vec3 v = tr.from + (tr.to - tr.from) * k;
        switch (tr.property) {
            case AnimProperty::LocalScale:
                o.setLocalScale(v);
                break;
            case AnimProperty::LocalPosition:
                o.setLocalPosition(v);
                break;
            case AnimProperty::LocalEulerZ: {
                // Only z is tweened; x and y are read back and kept.
                Vec3 e = o.localEulerDegrees();
                o.setLocalEulerDegrees({e.x, e.y, v.x});
                break;
            }
            case AnimProperty::Alpha:
                if (CanvasGroup* g = o.get<CanvasGroup>()) {
                    g->alpha = v.x;
                } else {
                    for (Graphic* gr : o.getAll<Graphic>()) gr->color.a = v.x;
                }
                break;
        }
    }
}

}  // namespace irorov
