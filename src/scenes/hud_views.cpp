// SPDX-License-Identifier: MIT
#include "scenes/hud_views.h"

#include "match/game_manager_3d.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui.h"
#include "settings/game_settings.h"

namespace irorov {

void TrayView::update() {
    GameManager3D* gm = GameManager3D::instance;
    if (!gm || gm->winnerShown) return;
    const std::vector<Object*>& men = TemporaryGameVars::isPlayWithScore
                                          ? (player1Side ? gm->Player1Carrommen : gm->Player2Carrommen)
                                          : gm->trayOf(player1Side ? Direction::Down : Direction::Up);
    // Compares the pointers in order, so a man leaving as another arrives still counts as a
    // change.
    if (men == shown_) return;  // the usual frame: nothing arrived or left
    shown_ = men;
    // Runs over the slots, not the men: slots past the last man are switched off, and men beyond
    // the last slot are not drawn.
    for (size_t i = 0; i < slots.size(); ++i) {
        Image* slot = slots[i];
        bool filled = i < men.size();
        if (filled) {
            Renderer* r = men[i]->get<Renderer>();
            const Texture* t = r ? r->material.mainTexture : nullptr;
            if (slot->sprite.texture != t) slot->sprite = Sprite::whole(t);
        }
        if (slot->object().activeFlag() != filled) slot->object().setActive(filled);
    }
}

void EdgeNotice::place() {
    // Without an atTop function the notice stays on the bottom edge.
    uiRect(object()).setReferencePosition(atTop && atTop() ? topAt : bottomAt);
}

}  // namespace irorov
