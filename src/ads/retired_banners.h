// SPDX-License-Identifier: MIT
#pragma once
// Bottom banners an adapter no longer wants whose answer is still to come (the screen that asked
// for them was left): each is taken down when it answers, so it never shows on another screen.
#include <algorithm>
#include <memory>
#include <vector>

namespace irorov {

template <class View>
class RetiredBanners {
  public:
    void add(std::shared_ptr<View> view) {
        if (view) views_.push_back(std::move(view));
    }
    bool has(const View* view) const {
        return std::any_of(views_.begin(), views_.end(), [view](auto& v) { return v.get() == view; });
    }
    // Takes `view` off the list and off the screen with `remove`, its network's own way.
    template <class Remove>
    void takeDown(const View* view, Remove remove) {
        auto it = std::find_if(views_.begin(), views_.end(), [view](auto& v) { return v.get() == view; });
        if (it == views_.end()) return;
        std::shared_ptr<View> gone = std::move(*it);
        views_.erase(it);
        remove(*gone);
    }
    template <class Remove>
    void takeDownAll(Remove remove) {
        for (auto& v : views_) remove(*v);
        views_.clear();
    }

  private:
    std::vector<std::shared_ptr<View>> views_;
};

}  // namespace irorov
