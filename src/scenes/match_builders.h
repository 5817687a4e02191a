// SPDX-License-Identifier: MIT
#pragma once
// The parts of the match scene "Play_screen", each built by its own builder: the board with its
// rim and pockets, the pieces with their return spots and trays, the striker with its sliders
// and aim, the HUD and the notices.
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace irorov {

class Camera;
class GameManager3D;
class StikerControllerFor23D;

namespace match_scene {

// A disc that plays on the board: picture, body, collider and its two sound sources.
struct DiscBody {
    float radius, mass, drag, friction, restitution;
    int sortingOrder;
};
Object& disc(Engine& e, const std::string& name, const std::string& tag, Vec3 at, const std::string& texture,
             const DiscBody& d);
// A point on the board's surface, where a piece rests.
Vec3 onBoard(float x, float z);
// The opening: six men around the queen's centre and twelve around those, colours alternating
// (white first) so that each ring holds as many white as black; the men's places in scene order.
std::vector<Vec3> rosette();

// The board picture, the rim and the four pockets with their openings.
void buildBoard(Engine& e);
// The return spots, the nineteen pieces in the opening rosette and the tray anchors.
void buildPieces(Engine& e, GameManager3D& gm, const Camera& cam);
// The striker, its places on the baselines, the display strikers of the hand-over, the placement
// sliders and the aim.
StikerControllerFor23D& buildStriker(Engine& e, Object& hud);
// The players' corners (clocks, counts, scores, queen markers), the trays and the back button.
void buildHud(Engine& e, Object& hud, GameManager3D& gm);
// The turn text, the hints, the foul notice, the queen banners and the winner notice.
void buildNotices(Engine& e, Object& hud, GameManager3D& gm, StikerControllerFor23D& sc);

}  // namespace match_scene
}  // namespace irorov
