// SPDX-License-Identifier: MIT
#include "app/runner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/command_line.h"
#include "app/online_start.h"
#include "app/run_files.h"
#include "online/online_session.h"
#include "platform/audio/audio.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/output_file.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/input/script.h"
#include "platform/platform.h"
#include "platform/render/assets.h"
#include "platform/render/font.h"
#include "platform/render/render_system.h"
#include "scenes/game.h"
#include "screens/online_lobby.h"
#include "settings/game_settings.h"
#include "striker/stiker_controller_for_23d.h"

namespace irorov {
namespace {

std::string findAssets() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (const char* env = std::getenv("IROROV_ASSETS"); env && *env) return env;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Installed (bin/irorov with share/irorov), then beside the program.
        fs::path bin = exe.parent_path();
        for (fs::path p : {bin / IROROV_ASSETS_FROM_BIN, bin / "assets", bin.parent_path() / "assets",
                           bin.parent_path().parent_path() / "assets"})
            if (fs::is_directory(p, ec)) return p.lexically_normal().string();
    }
    return IROROV_ASSET_DIR;  // the source tree, for the build folder
}

constexpr int kExitNoFont = 3;
constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr double kMaxDesktopFrame = 1.0 / 20.0;

}  // namespace

struct Program::Run {
    Options options;
    InputScript script;
    std::unique_ptr<Engine> engine;
    GameSetup setup;
    InputRecorder recorder;
    RenderSystem* render = nullptr;
    size_t recordedFrame = 0;
    double last = 0;
};

Program::Program() = default;
Program::~Program() = default;

Engine& Program::engine() {
    return *run_->engine;
}

int Program::start(const std::vector<std::string>& args) {
    std::string error;
    auto parsed = parseCommandLine(args, error);
    if (!parsed) {
        std::fprintf(stderr, "irorov: %s\n(irorov --help lists the options)\n", error.c_str());
        return 2;
    }
    run_ = std::make_unique<Run>();
    run_->options = *parsed;
    const Options& o = run_->options;
    if (o.help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("irorov %s\n", version());
        return 0;
    }
    if (!checkRunFiles(o, error)) {
        std::fprintf(stderr, "irorov: %s\n", error.c_str());
        return 2;
    }
    InputScript& script = run_->script;
    if (!o.inputFile.empty() && !script.load(o.inputFile, error)) {
        std::fprintf(stderr, "irorov: %s\n", error.c_str());
        return 2;
    }
    // Lines of the start-up wait for the log, which is made only once the run is accepted.
    Log::setTarget(Log::Target::Held);
    auto refuse = [&](int code, const std::string& why) {
        Log::setTarget(o.verbose ? Log::Target::StandardError : Log::Target::None);
        std::fprintf(stderr, "irorov: %s\n", why.c_str());
        return code;
    };
    // A window or a picture with no words in it is no game: say so rather than play on.
    if (!o.headless || !o.screenshotFile.empty()) {
        const FontChoice& font = findFont();
        std::string looked;
        for (const std::string& p : fixedFontPaths()) looked += "\n  " + p;
        if (font.file.empty())
            return refuse(kExitNoFont,
                          "no font found, so the game cannot show its words: install DejaVu Sans (Debian: "
                          "fonts-dejavu-core).\nLooked through fontconfig and at:" +
                              looked);
        // Another face fits the layout less well: worth one line.
        if (font.family != kHouseFace)
            std::fprintf(stderr,
                         "irorov: DejaVu Sans not found, the words are in %s (Debian: fonts-dejavu-core)\n",
                         font.family.c_str());
    }
    Random::seed(o.seed);
    Assets::setRoot(findAssets());

    run_->engine = std::make_unique<Engine>();
    Engine& engine = *run_->engine;
    PlatformOptions po;
    po.headless = o.headless;
    po.mute = o.mute;
    po.fullscreen = o.fullscreen;
    po.ads = o.ads;
    if (!installPlatform(engine, po, error))
        return refuse(1, "cannot open the window: " + error + "\n(try --headless)");
    GameSetup& gs = run_->setup;
    gs = GameSetup{o.online.empty() ? o.mode : "count", o.boardFile, o.dumpStateFile, o.mute};
    gs.shotStatesFile = o.shotStatesFile;
    gs.robotsBoth = o.robotsBoth;
    if (!setupGame(engine, gs, error)) return refuse(2, error);
    TemporaryGameVars::isColourBlindLook = o.colourBlind;
    if (o.robotLevels) {
        RobotLevels::player1 = o.robotLevels->first;
        RobotLevels::player2 = o.robotLevels->second;
    }
    // Online, a window waits in the lobby (it keeps drawing); headless, the program waits here.
    std::string first = !o.scene.empty()   ? o.scene
                        : o.online.empty() ? startScene(engine)
                        : o.headless       ? "Play_screen"
                                           : "online_screen";
    if (!engine.hasScene(first)) return refuse(2, "unknown scene: " + first);

    // Everything is accepted: only now are the outputs created.
    if (!o.logFile.empty()) {
        if (!Log::open(o.logFile)) return refuse(2, "cannot write the log file " + o.logFile);
    } else if (o.verbose) {
        Log::setTarget(Log::Target::StandardError);
    } else if (o.headless || !Log::openStateFile()) {
        // A quiet terminal: the window keeps its log in the state folder, headless runs none.
        Log::setTarget(Log::Target::None);
    }
    Input& input = *engine.system<Input>();
    InputRecorder& recorder = run_->recorder;
    if (!openGameOutputs(engine, gs, error) || (!o.recordFile.empty() && !recorder.open(o.recordFile, error)))
        return refuse(2, error);
    if (!o.recordFile.empty()) recorder.attach(input);
    if (!o.inputFile.empty()) script.attach(input);
    if (o.inputTurns || !o.online.empty())
        script.clock = [] { return StikerControllerFor23D::ownTurnSeconds; };
    if (!o.server.empty()) OnlineLobby::server = o.server;
    if (!o.online.empty()) {
        if (int failedOnline = startOnline(o, o.headless, error)) return refuse(failedOnline, error);
    }
    run_->render = engine.system<RenderSystem>();
    if (!o.screenshotFile.empty()) run_->render->captureAt(o.screenshotTime, o.screenshotFile);

    engine.loadSceneNow(first);
    run_->last = wallSeconds();
    return -1;
}

bool Program::step(bool mayBlock) {
    Run& r = *run_;
    Engine& engine = *r.engine;
    const Options& o = r.options;
    if (engine.quitRequested()) return false;
    double dt;
    if (r.recordedFrame < r.script.frameTimes().size()) {
        dt = r.script.frameTimes()[r.recordedFrame++];
    } else if (o.headless) {
        dt = kHeadlessFrame;
    } else {
        if (mayBlock && r.render->video().hidden()) {
            // Hidden time is no game time: sound and match go on where they were.
            AudioBackend& sound = engine.system<AudioSystem>()->backend();
            sound.suspend(true);
            r.render->waitWhileHidden(engine);
            sound.suspend(false);
            r.last = wallSeconds();
            if (engine.quitRequested()) return false;
        }
        double now = wallSeconds();
        dt = std::min(kMaxDesktopFrame, std::max(1e-4, now - r.last));
        r.last = now;
    }
    if (o.seconds >= 0 && engine.time().time + dt > o.seconds + 1e-9) return false;
    r.recorder.frame(engine.time().time, dt);
    engine.frame(dt);
    // A headless program in a room keeps to the clock, so that the other device keeps up.
    if (o.headless && OnlineSession::current()) paceOnline(engine.time().time, o.speed);
    return !engine.quitRequested();
}

int Program::finish() {
    Run& r = *run_;
    const Options& o = r.options;
    std::string error;
    // Every output is checked, and each failure is named.
    int code = 0;
    auto failed = [&](const std::string& why) {
        std::fprintf(stderr, "irorov: %s\n", why.c_str());
        code = 1;
    };
    if (!finishGame(*r.engine, r.setup, error)) failed(error);
    if (!r.recorder.close(error)) failed(error);
    bool shotFailed = !o.screenshotFile.empty() && (!r.render->captureDone() || r.render->captureFailed());
    // A program that closes keeps its seat: the room waits a minute for it to come back.
    if (OnlineSession* s = OnlineSession::current()) s->closing = true;
    r.engine.reset();
    OnlineSession::stop();
    if (!Log::close(&error) && !o.logFile.empty()) failed(error);  // the default log is no output asked for
    if (shotFailed) failed("no screenshot was saved to " + o.screenshotFile);
    return code;
}

int runProgram(const std::vector<std::string>& args) {
    Program program;
    if (int code = program.start(args); code >= 0) return code;
    while (program.step()) {
    }
    return program.finish();
}

}  // namespace irorov
