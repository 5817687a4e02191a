// SPDX-License-Identifier: MIT
#include "screens/modification.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"
#include "screens/screen_calls.h"
#include "settings/game_settings.h"

namespace irorov {

using namespace screen_calls;

namespace {
// Lets each player choose a striker and a carrom-man picture from a grid. On start the scene's
// sprites become two lists of entries, with current choices marked by texture name. The tab and
// player buttons change currentOption and selectedPlayer, then rebuildGrid makes fresh cells from
// the matching list. A cell's ItemClick writes the choice back to that list and to
// TemporaryGameVars, and has the grid rebuilt. Cells reach the screen through Instance.
bool sameName(const Sprite& s, const Texture* t) {
    return t && s.name == t->name();
}
}  // namespace

Modification::Modification() {
    method("selectStrikers", [this] { selectStrikers(); });
    method("selectPunks", [this] { selectPunks(); });
    method("selectPlayer1", [this] { selectPlayer1(); });
    method("selectPlayer2", [this] { selectPlayer2(); });
    method("btnBack", [this] { btnBack(); });
}

Modification::~Modification() {
    if (Instance == this) Instance = nullptr;
}

// The current choices are found by name; a picture copied out of a sheet has none, so it is
// not shown as chosen when the screen opens again.
void Modification::start() {
    banner();
    // Set before the first grid is built, because gridItem::setData reads the selected player
    // through Instance.
    Instance = this;
    GridItemPunkList.clear();
    for (size_t i = 0; i < punkList.size(); ++i) {
        GridItemInfo info;
        bool p1 = sameName(punkList[i], TemporaryGameVars::Player1Punk);
        // Player 1 wins if both names match, so a carrom-man entry never starts out marked for
        // both. Strikers below have no such rule and may carry both marks.
        bool p2 = !p1 && sameName(punkList[i], TemporaryGameVars::Player2Punk);
        info.setdata(int(i), punkList[i], p1, p2, Unselectitem, false);
        GridItemPunkList.push_back(info);
    }
    GridItemStrikerList.clear();
    for (size_t i = 0; i < strikerList.size(); ++i) {
        GridItemInfo info;
        info.setdata(int(i), strikerList[i], sameName(strikerList[i], TemporaryGameVars::Player1Striker),
                     sameName(strikerList[i], TemporaryGameVars::Player2Striker), Unselectitem, false);
        GridItemStrikerList.push_back(info);
    }
    selectStrikers();
}

void Modification::selectStrikers() {
    buttonSound();
    if (imgModificationTab) imgModificationTab->setLocalEulerDegrees({0, 0, 180});
    if (tabHighlight) tabHighlight->setLocalEulerDegrees({0, 0, -180});
    selectedPlayer = 1;
    // Must be set before selectPlayer1, whose rebuildGrid picks its list by this option.
    currentOption = selectoption::striker;
    selectPlayer1();
}

void Modification::selectPunks() {
    buttonSound();
    if (imgModificationTab) imgModificationTab->setLocalEulerDegrees({0, 0, 0});
    if (tabHighlight) tabHighlight->setLocalEulerDegrees({0, 0, 0});
    selectedPlayer = 1;
    currentOption = selectoption::punk;
    selectPlayer1();
}

void Modification::selectPlayer1() {
    switchSound();
    if (player1Img) player1Img->sprite = select;
    if (player2Img) player2Img->sprite = Unselect;
    selectedPlayer = 1;
    rebuildGrid();
}

void Modification::selectPlayer2() {
    switchSound();
    if (player1Img) player1Img->sprite = Unselect;
    if (player2Img) player2Img->sprite = select;
    selectedPlayer = 2;
    rebuildGrid();
}

void Modification::btnBack() {
    if (sceneChanging()) return;
    buttonSound();
    fadeBack("setting_screen");
}

void Modification::rebuildGrid() {
    // itemList holds plain pointers, so it is emptied along with the cells it points to.
    for (Object* o : itemList) engine().destroy(*o);
    itemList.clear();
    bool strikers = currentOption == selectoption::striker;
    std::vector<GridItemInfo>& list = strikers ? GridItemStrikerList : GridItemPunkList;
    for (GridItemInfo& info : list) {
        // The flags are read from the selected player's side. With selectedPlayer 2 and only
        // player1Select set, mine is false and theirs is true: the cell gets the Unselectitem
        // background and, on the carrom-man tab, is disabled.
        bool mine = selectedPlayer == 1 ? info.player1Select : info.player2Select;
        bool theirs = selectedPlayer == 1 ? info.player2Select : info.player1Select;
        info.background = mine ? selectitem : Unselectitem;
        // Strikers may be shared; carrom men may not, so the other player's is shown faded.
        info.isdisable = strikers ? false : theirs;
        // Skips only the cell: the entry's background and isdisable are already updated by now,
        // even when there is nothing to draw it with.
        if (!GridItemPrefeb || !GridItemParent) continue;
        Object& cell = engine().instantiate(GridItemPrefeb, GridItemParent);
        cell.setLocalScale({1, 1, 1});
        if (gridItem* g = cell.get<gridItem>()) g->setData(info);
        itemList.push_back(&cell);
    }
    if (GridItemParent)
        if (GridLayout* layout = GridItemParent->get<GridLayout>()) layout->arrange(itemList);
}

void gridItem::setData(const Modification::GridItemInfo& info) {
    if (image) image->sprite = info.sprite;
    index = info.index;
    if (bg) bg->sprite = info.background;
    // The alpha is only ever lowered here and not put back, which works because rebuildGrid fills
    // a new cell each time instead of reusing an old one.
    if (info.isdisable && image) image->color.a = 0.2f;
    if (held) {
        held->sprite = info.sprite;
        held->object().setActive(info.isdisable);
    }
    if (holder) {
        Modification* m = Modification::Instance;
        // Names the player who is not choosing: while player 1 picks, a disabled cell reads
        // "Player 2".
        holder->text = m && m->selectedPlayer == 1 ? "Player 2" : "Player 1";
        holder->object().setActive(info.isdisable);
    }
}

void gridItem::ItemClick() {
    Modification* m = Modification::Instance;
    if (!m) return;
    bool p1 = m->selectedPlayer == 1;
    Sprite picture = image ? image->sprite : Sprite{};
    if (m->currentOption == Modification::selectoption::striker) {
        interstitial();
        // Every entry is visited, not just the clicked one, so the player's former choice loses
        // its mark in the same pass. The other player's flags are left alone.
        for (Modification::GridItemInfo& info : m->GridItemStrikerList) {
            bool chosen = info.index == index;
            (p1 ? info.player1Select : info.player2Select) = chosen;
            if (chosen)
                (p1 ? TemporaryGameVars::Player1Striker : TemporaryGameVars::Player2Striker) =
                    textureFromSprite(picture);
        }
        m->rebuildGrid();
        return;
    }
    const Modification::GridItemInfo* mineInfo = nullptr;
    for (const Modification::GridItemInfo& info : m->GridItemPunkList)
        if (info.index == index) mineInfo = &info;
    // A carrom-man picture the other player holds is refused: the flags, the texture slot and the
    // ad are all skipped, and the grid is redrawn unchanged.
    if (mineInfo && (p1 ? mineInfo->player2Select : mineInfo->player1Select)) {
        Log::line(p1 ? "already select by Player2" : "already select by Player1");
    } else {
        interstitial();
        for (Modification::GridItemInfo& info : m->GridItemPunkList) {
            bool chosen = info.index == index;
            (p1 ? info.player1Select : info.player2Select) = chosen;
            if (chosen)
                (p1 ? TemporaryGameVars::Player1Punk : TemporaryGameVars::Player2Punk) =
                    textureFromSprite(picture);
        }
    }
    // This has the cell whose ItemClick is running destroyed, so nothing after it may use the
    // cell's members.
    m->rebuildGrid();
}

const Texture* gridItem::textureFromSprite(const Sprite& sprite) {
    const Texture* src = sprite.texture;
    if (!src) return nullptr;
    if (int(sprite.rect.w) == src->width()) return src;
    int w = int(sprite.rect.w), h = int(sprite.rect.h);
    int x0 = int(sprite.rect.x), y0 = int(sprite.rect.y);
    // Tested before the sizes are cast to size_t, where a negative value would become a huge
    // count. The caller then stores a null texture in the player's slot.
    if (w <= 0 || h <= 0) return nullptr;
    // Starts as zeros, and pixels of the block that fall outside the source stay that way. A block
    // 3 wide at x 254 of a 256-wide texture copies columns 254 and 255 and leaves the third at
    // zero.
    std::vector<uint32_t> px(size_t(w) * size_t(h), 0);
    const std::vector<uint32_t>& from = src->pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = x0 + x, sy = y0 + y;
            // Both buffers are row by row, each with its own width. For a 64 x 64 block at (64,
            // 32) in a 256-wide texture, x 1 and y 2 read index 34 * 256 + 65 = 8769 and write
            // index 2 * 64 + 1 = 129.
            if (sx >= 0 && sy >= 0 && sx < src->width() && sy < src->height())
                px[size_t(y) * w + x] = from[size_t(sy) * src->width() + sx];
        }
    return Textures::make("", w, h, std::move(px));
}

}  // namespace irorov
