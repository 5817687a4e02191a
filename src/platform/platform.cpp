// SPDX-License-Identifier: MIT
#include "platform/platform.h"

#include "platform/audio/audio.h"
#include "platform/device/device.h"
#include "platform/device/toast.h"
#include "platform/headless/headless_device.h"
#include "platform/input/input.h"
#include "platform/physics/physics_system.h"
#include "platform/render/render_system.h"
#include "platform/ui/ui_system.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_page.h"
#endif

namespace irorov {

std::unique_ptr<DeviceServices> makeSdlDevice();

bool installPlatform(Engine& engine, const PlatformOptions& o, std::string& error) {
    auto video = o.headless ? Video::createHeadless() : Video::createWindow();
    VideoOptions vo;
    vo.appId = Device::packageId();
    vo.fullscreen = o.fullscreen;
    vo.width = o.windowWidth;
    vo.height = o.windowHeight;
    if (!video->open(vo, error)) return false;
    if (o.headless)
        Device::install(std::make_unique<HeadlessDevice>());
    else
#ifdef __EMSCRIPTEN__
        Device::install(web::makeDevice());
#else
        Device::install(makeSdlDevice());
#endif
    // The render system polls the window before the input system reads the queue, and draws
    // the world before the UI.
    auto render = std::make_unique<RenderSystem>(std::move(video));
    auto input = std::make_unique<Input>();
    render->setEventSink([in = input.get()](const InputEvent& e) { in->push(e); });
    engine.addSystem(std::move(render));
    engine.addSystem(std::move(input));
    // Widgets take the pointer once the input has been read; sound runs silent when headless or muted.
    engine.addSystem(std::make_unique<UiSystem>());
    installAudio(engine, o.headless || o.mute);
    engine.addSystem(std::make_unique<PhysicsSystem>());
    // The phone's own views lie over the game: the ads, then the toasts.
    installAdServer(engine, o.ads);
    installToasts(engine);
    return true;
}

}  // namespace irorov
