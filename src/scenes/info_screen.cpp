// SPDX-License-Identifier: MIT
// "info_screen": the two games and the controls, in plain words.
#include "platform/ui/ui.h"
#include "scenes/menu_kit.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "screens/ui_manager.h"

namespace irorov {
namespace {

// One card of the screen. The heading also becomes part of the names of the card's objects, so two
// sections should not share one.
struct Section {
    const char* heading;
    const char* body;
};

// Drawn from top to bottom in this order; the heights in buildInfoScreen() are matched to it by
// index.
const Section kSections[] = {
    {"Count game",
     "Player 1 owns the nine white men and shoots from the bottom; player 2 owns the nine black men "
     "and shoots from the top. Once one of your men is in your tray you may pocket the queen; then "
     "cover it by pocketing one of your own men in your next shot. The first to pocket all nine of "
     "his men after the queen is covered wins."},
    {"Score game",
     "Nobody owns a colour: every man you pocket is yours. A white man is worth 200 points, a black "
     "man 100 and the covered queen 500. When all men are pocketed and the queen is covered, the "
     "player with more men wins."},
    {"Fouls",
     "Pocketing the striker is a foul: one of your pocketed men goes back to the board, and one "
     "more for every man that fell with the striker. Pocket one of your own men and you shoot again."},
    {"Controls",
     "Slide the bar below the board to place the striker on your baseline. Press the striker, pull "
     "back like a slingshot and let go: the line shows the direction, the longer the pull the harder "
     "the shot. The clock ring shows the time left. Escape or the back button asks whether to leave. "
     "By keys: Left and Right place, A and D aim, hold Space to pull and let go to shoot."},
};

}  // namespace

void buildInfoScreen(Engine& e) {
    Object& root = menu::screen(e, "Info");
    UImanager& ui = root.add<UImanager>();
    menu::titleBar(e, root, "How to play", [&ui] { ui.btnInfoClose(); });

    // The top of the next card's slot. The four heights add up to 860, so the slots end at 1025,
    // just above the closing button, whose upper edge is at 1095 - 48 = 1047.
    float y = 165;
    // One height for each entry of kSections, in the same order. The loop counts the sections, so
    // a new section needs a height here too, and the button below has to move down by as much.
    const float heights[] = {236, 196, 176, 252};
    for (size_t i = 0; i < std::size(kSections); ++i) {
        const std::string heading = kSections[i].heading;
        float hgt = heights[i];
        // The card is 14 shorter than its slot and centred in it, which leaves a gap of 14 between
        // neighbouring cards.
        kit::image(e, root, "Section " + heading, {360, y + hgt * 0.5f}, {664, hgt - 14}, "",
                   {0.20f, 0.13f, 0.08f, 0.92f})
            .raycastTarget = false;
        kit::text(e, root, heading + " heading", {360, y + 30}, {600, 40}, heading, 30,
                  {1.0f, 0.84f, 0.45f, 1});
        // The body takes what the heading leaves: for the first card it runs from 165 + 52 = 217
        // to 165 + 236 - 20 = 381, a box 164 high centred at 299.
        float top = y + 52, bottom = y + hgt - 20;
        Text& body = kit::text(e, root, heading + " text", {360, (top + bottom) * 0.5f}, {624, bottom - top},
                               kSections[i].body, 21, menu::kCream);
        // The bodies hold no line breaks of their own, so a longer text needs a greater height
        // above.
        body.wrap = true;
        y += hgt;
    }
    menu::wideButton(e, root, "InfoClose", {360, 1095}, "Got it", "", [&ui] { ui.btnInfoClose(); },
                     {340, 96});
}

}  // namespace irorov
