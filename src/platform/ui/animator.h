// SPDX-License-Identifier: MIT
#pragma once
// Animators: small clips of tweens that the scene binds to trigger and bool parameters. Setting
// a trigger plays its clip from the start; changing a bool plays the clip for its new value.
// Clips hold their last values when they end. Animators advance in the frame's animate phase,
// only while their object is live.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace irorov {

enum class AnimProperty {
    LocalScale,     // x, y, z
    LocalPosition,  // x, y, z
    LocalEulerZ,    // x: degrees
    Alpha,          // x: the CanvasGroup's alpha if the target has one, else its graphics' color alpha
};

struct AnimTrack {
    AnimProperty property = AnimProperty::LocalScale;
    Vec3 from{}, to{};
    float duration = 0.25f;  // seconds
    float delay = 0;
    bool smooth = false;       // ease in and out instead of linear
    Object* target = nullptr;  // null: the animator's own object
};

struct AnimClip {
    std::string name;
    std::vector<AnimTrack> tracks;
    float length() const;
};

class Animator : public Component {
  public:
    Animator() { tweens_ = true; }
    bool unscaledTime = false;

    // Scene set-up.
    void bindTrigger(const std::string& trigger, AnimClip clip);
    void bindBool(const std::string& parameter, AnimClip whenTrue, AnimClip whenFalse);

    // A trigger without a bound clip stays set until reset.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool getTrigger(const std::string& name) const { return triggers_.count(name) != 0; }
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;

    // The clip playing or last played; empty before any.
    const std::string& currentClip() const { return current_.name; }
    bool playing() const { return playing_; }

    // Runs pending parameter changes, then moves the clip on by `dt` seconds.
    void advance(double dt);
    void stepTweens(double dt, double unscaledDt) override { advance(unscaledTime ? unscaledDt : dt); }

  private:
    void play(const AnimClip& clip);
    void apply(float t);
    std::map<std::string, AnimClip> triggerClips_;
    std::map<std::string, std::pair<AnimClip, AnimClip>> boolClips_;
    std::set<std::string> triggers_;
    std::map<std::string, bool> bools_;
    std::vector<std::string> changedBools_;
    AnimClip current_;
    float time_ = 0;
    bool playing_ = false;
};

}  // namespace irorov
