// SPDX-License-Identifier: MIT
#pragma once
// HUD pieces of the match that only show state: the trays' contents and notices that sit on the
// edge of the board of the player they speak to.
#include <functional>
#include <vector>

#include "platform/core/behaviour.h"

namespace irorov {

class Image;

// Shows the men lying in one tray, small, one slot each, in arrival order: in the count game
// the tray's colour registry, in the score game its player's registry. It keeps the last
// picture once the winner is shown, as the registries are emptied then.
class TrayView : public Behaviour {
  public:
    bool player1Side = true;
    std::vector<Image*> slots;
    void update() override;

  private:
    std::vector<Object*> shown_;
};

// Places its notice at `bottomAt` or `topAt` (reference pixels) whenever it shows, as `atTop`
// says at that moment.
class EdgeNotice : public Behaviour {
  public:
    Vec2 bottomAt{}, topAt{};
    std::function<bool()> atTop;
    void onEnable() override { place(); }
    void update() override { place(); }

  private:
    void place();
};

}  // namespace irorov
