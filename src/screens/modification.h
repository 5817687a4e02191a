// SPDX-License-Identifier: MIT
#pragma once
// The customisation screen: each player picks a striker picture and a carrom-man picture from
// a grid. A pick goes straight into the texture slots that the next match reads.
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/texture.h"

namespace irorov {

class Image;
class Text;

class Modification : public Behaviour {
  public:
    enum class selectoption { striker = 0, punk = 1 };

    struct GridItemInfo {
        int index = 0;
        Sprite sprite;
        bool player1Select = false;
        bool player2Select = false;
        Sprite background;
        bool isdisable = false;
        void setdata(int i, const Sprite& s, bool p1, bool p2, const Sprite& bg, bool disable) {
            index = i;
            sprite = s;
            player1Select = p1;
            player2Select = p2;
            background = bg;
            isdisable = disable;
        }
    };

    static inline Modification* Instance = nullptr;
    Sprite select, Unselect;               // scene-set: the chosen and the other player button
    Image* player1Img = nullptr;           // scene-set
    Image* player2Img = nullptr;           // scene-set
    Object* imgModificationTab = nullptr;  // scene-set: the tab indicator, turned per tab
    // Scene-set: the indicator's picture, turned back so that its light edge stays on top.
    Object* tabHighlight = nullptr;
    Template GridItemPrefeb;           // scene-set: one grid cell (carries a gridItem)
    Object* GridItemParent = nullptr;  // scene-set: lays the cells out
    Sprite selectitem, Unselectitem;   // scene-set: cell backgrounds
    std::vector<Object*> itemList;
    std::vector<Sprite> punkList;     // scene-set
    std::vector<Sprite> strikerList;  // scene-set
    std::vector<GridItemInfo> GridItemStrikerList;
    std::vector<GridItemInfo> GridItemPunkList;
    int selectedPlayer = 1;
    selectoption currentOption = selectoption::striker;

    Modification();
    ~Modification() override;
    void start() override;

    void selectStrikers();
    void selectPunks();
    void selectPlayer1();
    void selectPlayer2();
    void btnBack();
    // Redraws the grid of the tab shown.
    void rebuildGrid();
};

class gridItem : public Behaviour {
  public:
    Image* bg = nullptr;     // scene-set: the cell background
    Image* image = nullptr;  // scene-set: the picture
    Image* held = nullptr;   // scene-set: the picture small and whole, on a set the other holds
    Text* holder = nullptr;  // scene-set: who holds it
    int index = 0;

    void setData(const Modification::GridItemInfo& gridItemInfo);
    void ItemClick();
    // The picture as a texture of its own: the texture itself when the picture is the whole
    // texture, else a new, nameless copy of the picture's block of pixels.
    static const Texture* textureFromSprite(const Sprite& sprite);
};

}  // namespace irorov
