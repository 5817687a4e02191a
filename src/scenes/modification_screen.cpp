// SPDX-License-Identifier: MIT
// "modification_screen": two tabs (striker, carrom men), two player buttons and the grid of
// pictures to pick from.
#include "platform/ui/ui.h"
#include "scenes/menu_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "screens/modification.h"

namespace irorov {
namespace {

constexpr float kTabsY = 200;
constexpr float kPlayersY = 315;
constexpr Vec2 kCellSize{180, 180};
constexpr Vec2 kPictureSize{136, 136};

// One grid cell: its background takes the press, the picture sits on it.
Template gridCell() {
    return [](Engine& e, Object* parent) -> Object& {
        Image& bg = kit::image(e, *parent, "GridItem", {360, 640}, kCellSize, "Texture/ui/panel");
        Object& cell = bg.object();
        Image& picture = kit::image(e, cell, "Picture", {360, 640}, kPictureSize, "");
        picture.raycastTarget = false;
        // The set the other player holds: its picture faded, and beside it the same set small and
        // whole with the holder's name, so that it is still seen for what it is.
        Image& held = kit::image(e, cell, "Held", {360 + 52, 640 + 52}, {60, 60}, "");
        held.raycastTarget = false;
        held.object().setActive(false);
        Text& holder = kit::text(e, cell, "Held by", {360 - 22, 640 + 66}, {120, 30}, "", 22, menu::kCream);
        holder.object().setActive(false);
        gridItem& g = cell.add<gridItem>();
        g.bg = &bg;
        g.image = &picture;
        g.held = &held;
        g.holder = &holder;
        cell.add<Button>().onClick.push_back([&g] { g.ItemClick(); });
        return cell;
    };
}

Text& label(Engine& e, Object& parent, const std::string& name, Vec2 at, Vec2 size, const std::string& s,
            Color c) {
    return kit::text(e, parent, name, at, size, s, 32, c);
}

}  // namespace

void buildModificationScreen(Engine& e) {
    Object& root = menu::screen(e, "Customise");
    Modification& m = root.add<Modification>();
    menu::titleBar(e, root, "Customise", [&m] { m.btnBack(); });

    // Tabs: the gold indicator is on the right (carrom men) at 0 degrees and turns to the left
    // (striker) at 180.
    kit::image(e, root, "Tabs", {360, kTabsY}, {620, 80}, "Texture/ui/button_off").raycastTarget = false;
    Object& tab = e.create("imgModificationTab", &root);
    uiRect(tab, {620, 88}).setReferencePosition({360, kTabsY});
    Image& highlight = kit::image(e, tab, "Tab highlight", {513, kTabsY}, {300, 74}, "Texture/ui/button");
    highlight.raycastTarget = false;
    m.imgModificationTab = &tab;
    m.tabHighlight = &highlight.object();
    Button& strikers = kit::button(
        e, root, "StrikerTab", {207, kTabsY}, {300, 84}, "", [&m] { m.selectStrikers(); }, "");
    strikers.object().get<Image>()->color = {0, 0, 0, 0};
    label(e, strikers.object(), "StrikerTab label", {207, kTabsY}, {300, 84}, "Striker", menu::kInk);
    Button& punks = kit::button(
        e, root, "PunkTab", {513, kTabsY}, {300, 84}, "", [&m] { m.selectPunks(); }, "");
    punks.object().get<Image>()->color = {0, 0, 0, 0};
    label(e, punks.object(), "PunkTab label", {513, kTabsY}, {300, 84}, "Carrom men", menu::kInk);

    // The player buttons.
    m.select = Sprite::whole(Textures::load("Texture/ui/button"));
    m.Unselect = Sprite::whole(Textures::load("Texture/ui/button_off"));
    Button& p1 =
        kit::button(e, root, "Player1", {207, kPlayersY}, {280, 88}, "Player 1", [&m] { m.selectPlayer1(); });
    Button& p2 =
        kit::button(e, root, "Player2", {513, kPlayersY}, {280, 88}, "Player 2", [&m] { m.selectPlayer2(); });
    m.player1Img = p1.object().get<Image>();
    m.player2Img = p2.object().get<Image>();

    // The grid.
    m.selectitem = Sprite::whole(Textures::load("Texture/ui/cell_selected"));
    m.Unselectitem = Sprite::whole(Textures::load("Texture/ui/panel"));
    Object& grid = e.create("GridItemParent", &root);
    uiRect(grid, {660, 620}).setReferencePosition({360, 720});
    GridLayout& layout = grid.add<GridLayout>();
    layout.firstCell = {150, 500};
    layout.step = {210, 200};
    layout.columns = 3;
    m.GridItemParent = &grid;
    m.GridItemPrefeb = gridCell();
    for (const char* name : {"s_1", "s_2", "s_3", "s_4", "s_5", "s_6", "s_7"})
        m.strikerList.push_back(Sprite::whole(Textures::load(std::string("Texture/") + name)));
    // Two more strikers share one picture sheet and are cut out of it.
    const Texture* sheet = Textures::load("Texture/striker_sheet");
    for (int i = 0; i < 2; ++i) {
        Sprite part = Sprite::whole(sheet);
        part.rect = {256.0f * float(i), 0, 256, 256};
        part.name = "striker_sheet_" + std::to_string(i);
        m.strikerList.push_back(part);
    }
    for (const char* name : {"p_1", "p_2", "p_3", "p_4", "p_5", "p_6", "p_7", "p_8"})
        m.punkList.push_back(Sprite::whole(Textures::load(std::string("Texture/") + name)));

    kit::text(e, root, "Hint", {360, 1110}, {640, 70},
              "Both players may use the same striker; each needs his own carrom men.", 23, menu::kSoftInk)
        .wrap = true;
}

}  // namespace irorov
