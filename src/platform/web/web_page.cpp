// SPDX-License-Identifier: MIT
#include "platform/web/web_page.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/threading.h>
#include <sys/stat.h>

#include <cmath>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/worker.h"
#include "platform/device/display.h"
#include "platform/device/toast.h"
#include "platform/render/camera.h"
#include "platform/store/store.h"

namespace irorov::web {
namespace {

class PageDevice : public DeviceServices {
  public:
    void setSleepTimeout(int seconds) override {
        // The page asks for a wake lock where there is one; a refusal only lets the screen sleep.
        EM_ASM(
            {
                if (Module.irorovWakeLock) Module.irorovWakeLock($0);
            },
            seconds == -1 ? 1 : 0);
    }
    bool openUrl(const std::string& url) override {
        // Links open in a new tab; the game stays where it is. Only web and mail addresses.
        if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0 && url.rfind("mailto:", 0) != 0) {
            Log::line("not opened: " + url);
            return false;
        }
        return EM_ASM_INT({ return Module.irorovOpen(UTF8ToString($0)) ? 1 : 0; }, url.c_str()) != 0;
    }
    bool setClipboardText(const std::string& text) override {
        return EM_ASM_INT({ return Module.irorovCopy(UTF8ToString($0)) ? 1 : 0; }, text.c_str()) != 0;
    }
    bool share(const std::string& subject, const std::string& text) override {
        // The browser's share sheet where there is one (phones); else the link is copied.
        if (EM_ASM_INT({ return Module.irorovShare(UTF8ToString($0), UTF8ToString($1)) ? 1 : 0; },
                       subject.c_str(), text.c_str()))
            return true;
        bool copied = setClipboardText(text);
        Toast::makeText(Activity::current()->getApplicationContext(),
                        copied ? "Link copied to the clipboard" : "The clipboard is not available",
                        Toast::LENGTH_SHORT)
            .show();
        return true;
    }
    void quitting() override { Log::line("the page shows its closing screen"); }
};

// The store's folder, as the page mounted it (IndexedDB behind it).
std::string storeFolder() {
    std::string f = Store::defaultFile();
    return f.substr(0, f.find_last_of('/'));
}

struct StoreWatch {
    long long seen = -1;  // what the folder looked like when last saved
    bool saving = false;
    bool again = false;
} gStore;

long long folderStamp() {
    // The store replaces its file by a rename, and keeps a damaged one aside: the folder's
    // entries and the file's time and size tell every change.
    struct stat d {
    }, f{};
    std::string folder = storeFolder();
    long long stamp = 0;
    if (::stat(folder.c_str(), &d) == 0) stamp = (long long)d.st_mtime * 1000003 + (long long)d.st_size;
    if (::stat(Store::defaultFile().c_str(), &f) == 0)
        stamp = stamp * 31 + (long long)f.st_mtime * 1009 + (long long)f.st_size + (long long)f.st_ino;
    return stamp;
}

extern "C" EMSCRIPTEN_KEEPALIVE void irorov_store_saved(int ok) {
    gStore.saving = false;
    if (!ok) Log::line("the store could not be written to the page's storage");
    if (gStore.again) {
        gStore.again = false;
        saveStoreIfChanged();
    }
}

// Where the main thread stands in for threads, the work waiting gets this much of each frame.
constexpr double kSliceSeconds = 0.008;

struct Loop {
    std::function<bool()> frame;
    std::function<void()> finished;
    Engine* engine = nullptr;
    std::string scene;
} gLoop;

void loopOnce() {
    double start = wallSeconds();
    bool go = gLoop.frame && gLoop.frame();
    if (go && !Worker::threads()) Worker::runSlices(kSliceSeconds);
    saveStoreIfChanged();
    // The page measures its frames, and when each scene first shows.
    const std::string& scene = gLoop.engine ? gLoop.engine->activeScene() : gLoop.scene;
    if (scene != gLoop.scene) {
        gLoop.scene = scene;
        EM_ASM({ Module.irorovSceneShown(UTF8ToString($0)); }, scene.c_str());
    }
    EM_ASM({ Module.irorovFrameTime($0); }, (wallSeconds() - start) * 1000);
    if (go) return;
    emscripten_cancel_main_loop();
    auto finished = std::move(gLoop.finished);
    gLoop.frame = nullptr;
    gLoop.engine = nullptr;
    if (finished) finished();
}

}  // namespace

std::unique_ptr<DeviceServices> makeDevice() {
    return std::make_unique<PageDevice>();
}

// The Back button: the page keeps one history entry of its own and turns its popping into the
// back key, which opens the exit dialogue as Escape does.
extern "C" EMSCRIPTEN_KEEPALIVE void irorov_back() {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        e.key.keysym.sym = SDLK_AC_BACK;
        SDL_PushEvent(&e);
    }
}

void installPage(Engine& engine) {
    gLoop.engine = &engine;
    double ratio = emscripten_get_device_pixel_ratio();
    double w = EM_ASM_DOUBLE({ return window.innerWidth; });
    double h = EM_ASM_DOUBLE({ return window.innerHeight; });
    if (!(ratio > 0)) ratio = 1;
    DisplayMetrics m;
    m.density = float(ratio);
    // A CSS pixel is a density-independent unit: 160 of them an inch, as on a phone.
    m.densityDpi = int(std::lround(160 * ratio));
    m.widthPixels = int(std::lround(w * ratio));
    m.heightPixels = int(std::lround(h * ratio));
    m.scaledDensity = float(ratio);
    m.xdpi = m.ydpi = float(160 * ratio);
    Display::setMetrics(m);
    Screen::setDpi(float(m.densityDpi));
    // Without cross-origin isolation the page has no threads: work runs between frames.
    Worker::setThreads(EM_ASM_INT({ return Module.irorovIsolated() ? 1 : 0; }) != 0 &&
                       emscripten_has_threading_support());
    EM_ASM({ Module.irorovKeepHistory(); });
    gStore.seen = folderStamp();
}

void saveStoreIfChanged() {
    long long now = folderStamp();
    if (now == gStore.seen) return;
    if (gStore.saving) {
        gStore.again = true;
        return;
    }
    gStore.seen = now;
    gStore.saving = true;
    EM_ASM({ Module.irorovSaveStore(); });
}

void runFrames(std::function<bool()> frame, std::function<void()> finished) {
    gLoop.frame = std::move(frame);
    gLoop.finished = std::move(finished);
    // Each animation frame; the call returns to the browser (no loop of our own).
    emscripten_set_main_loop(loopOnce, 0, 0);
}

}  // namespace irorov::web
