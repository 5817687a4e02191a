// SPDX-License-Identifier: MIT
// The browser's entry point: the same program, which the page drives a frame at a time.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/runner.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/widgets.h"
#include "platform/web/web_page.h"
#include "scenes/game.h"

namespace {
irorov::Program* gProgram = nullptr;
std::string gState;
}  // namespace

// The state the desktop writes with --dump-state, for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* irorov_state() {
    gState = gProgram ? irorov::gameStateJson(gProgram->engine()) : std::string("{}");
    return gState.c_str();
}

// The game time, for a desktop run to stop where the page stands (--seconds).
extern "C" EMSCRIPTEN_KEEPALIVE double irorov_time() {
    return gProgram ? gProgram->engine().time().time : 0;
}

// A window point as "X Y" in the page's CSS pixels, in gState.
static const char* onPage(irorov::Vec2 at) {
    double ratio = emscripten_get_device_pixel_ratio();
    gState = std::to_string(at.x / ratio) + " " + std::to_string(at.y / ratio);
    return gState.c_str();
}

// Where a point of the board (world X Z) is on the page, in CSS pixels from the canvas's corner.
extern "C" EMSCRIPTEN_KEEPALIVE const char* irorov_world_to_page(double x, double z) {
    irorov::Camera* cam = irorov::Camera::main();
    return onPage(cam ? cam->worldToWindow({float(x), 0, float(z)}) : irorov::Vec2{});
}

// Where the middle of a named (active) widget is on the page, in CSS pixels; empty when none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* irorov_widget_on_page(const char* name) {
    irorov::Object* o = gProgram ? gProgram->engine().find(name) : nullptr;
    irorov::UiRect* rect = o ? o->get<irorov::UiRect>() : nullptr;
    if (!rect) return "";
    return onPage(rect->toWindow({0.5f, 0.5f}));
}

// The text a named (active) text widget shows; empty when none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* irorov_widget_text(const char* name) {
    irorov::Object* o = gProgram ? gProgram->engine().find(name) : nullptr;
    irorov::Text* text = o ? o->get<irorov::Text>() : nullptr;
    gState = text ? text->text : std::string();
    return gState.c_str();
}

// Writes what the program buffered (a recording, a log) through to its files.
extern "C" EMSCRIPTEN_KEEPALIVE void irorov_flush() {
    std::fflush(nullptr);
}

int main(int argc, char** argv) {
    static irorov::Program program;
    int code = program.start(std::vector<std::string>(argv + 1, argv + argc));
    if (code >= 0) {
        EM_ASM({ Module.irorovClosed($0); }, code);
        return code;
    }
    gProgram = &program;
    irorov::web::installPage(program.engine());
    irorov::web::runFrames([] { return gProgram->step(false); },
                           [] {
                               int status = gProgram->finish();
                               gProgram = nullptr;
                               EM_ASM({ Module.irorovClosed($0); }, status);
                           });
    return 0;
}
