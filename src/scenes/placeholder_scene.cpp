// The start-up scene until the menus exist: the game's name on the board's wood colour.
#include "platform/render/camera.h"
#include "platform/render/painter.h"
#include "platform/render/render_system.h"
#include "scenes/game.h"

namespace irorov {
namespace {

// Draws a title card straight through the painter on each immediate-mode pass, with no canvas or
// UI elements. The builder below therefore needs only a camera and one object that carries this
// behaviour.
class TitleCard : public Behaviour {
public:
    void onImmediateGui() override {
        auto* rs = engine().system<RenderSystem>();
        Painter* p = rs ? rs->painter() : nullptr;
        if (!p) return;
        Rect v = Screen::view();
        // Sizes and offsets are scaled by k to fit the view: at k = 0.5 the ring's radius is 125
        // and the name's anchor lies 30 from the centre.
        float k = Screen::referenceScale();
        p->fillRect(v, {0.86f, 0.70f, 0.47f, 1});
        p->ring({v.x + v.w / 2, v.y + v.h / 2}, 250 * k, 6 * k, {0.45f, 0.12f, 0.08f, 1});
        p->text("3V Irorov", {v.x + v.w / 2, v.y + v.h / 2 - 60 * k}, 96 * k, {0.25f, 0.10f, 0.05f, 1}, TextAlign::Center);
        p->text("carrom for two", {v.x + v.w / 2, v.y + v.h / 2 + 60 * k}, 36 * k, {0.35f, 0.18f, 0.08f, 1},
                TextAlign::Center);
    }
};

}  // namespace

void buildPlaceholderScene(Engine& engine) {
    Object& cam = engine.create("Main Camera");
    cam.setPosition({0, 20, 0});
    cam.add<Camera>();
    Object& title = engine.create("Title");
    title.add<TitleCard>();
}

}  // namespace irorov
