#include "app/Game.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>

#include "app/Help.h"
#include "app/automation/AdsSteps.h"
#include "app/automation/Autoplay.h"
#include "app/automation/BoardTestScene.h"
#include "app/automation/Driver.h"
#include "app/automation/PadSteps.h"
#include "engine/Application.h"
#include "engine/ControlNames.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SafeFile.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "levels/LevelCheck.h"
#include "levels/LevelTables.h"
#include "platform/AssetDir.h"
#include "platform/DataDir.h"
#include "platform/ads/LocalAds.h"
#include "play/PlayScript.h"
#include "resources/GameRegistry.h"
#include "startup/StartScript.h"
#include "state/Choices.h"
#include "state/ControlSpoken.h"
#include "state/StoredRanges.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/Browser.h"
#include "platform/web/HistoryGuard.h"
#include "platform/web/WebApp.h"
#else
#include "app/WindowRun.h"
#include "app/automation/Monkey.h"
#include "app/bench/Bench.h"
#include "platform/LogFile.h"
#include "platform/SqlitePreferenceStore.h"
#include "platform/gl/GlProgramCache.h"
#endif

namespace app {

namespace {
// --lang wins over the environment; the window and the headless driver both take it from here.
engine::SystemLanguage LanguageFromEnvironment(const std::string& flag) {
    if (!flag.empty()) return engine::Application::LanguageFromLocale(flag);
    return engine::Application::LanguageFromLocale(
        engine::Application::LocaleFromEnvironment([](const char* name) { return std::getenv(name); }));
}

// Reads a script and checks every line before anything runs; empty steps and a message on failure.
bool LoadScript(const std::string& path, std::vector<ScriptStep>& steps, std::ostream& err) {
    // Scripts are small; a device such as /dev/zero must not take all memory, a FIFO must not
    // hang the start, and a directory would pass as a script of no steps.
    constexpr size_t kMaxScriptBytes = size_t{64} << 20;
    engine::FileText file = engine::ReadFileCapped(path, kMaxScriptBytes);
    if (!file.ok()) {
        if (file.status == engine::ReadStatus::Missing) {
            err << "tritile: cannot read script '" << path << "'\n";
        } else if (file.status == engine::ReadStatus::TooLarge) {
            err << "tritile: script '" << path << "' is larger than 64 MiB\n";
        } else if (file.status == engine::ReadStatus::NotAFile) {
            err << "tritile: '" << path << "' is "
                << (std::filesystem::is_directory(path) ? "a directory" : "not a plain file") << ", not a script\n";
        } else {
            err << "tritile: " << file.error << "\n";
        }
        return false;
    }
    const std::string& text = file.text;
    ScriptParse parsed = ParseScript(text, path);
    if (!parsed.error.empty()) {
        err << "tritile: " << parsed.error << "\n";
        return false;
    }
    steps = std::move(parsed.steps);
    return true;
}

bool ConfigureAds(const Options& o, const std::string& dataDir, std::ostream& err) {
    platform::ads::LoadAdsSettings(dataDir);
    for (const std::string& kv : o.ads) {
        size_t eq = kv.find('=');
        std::string error;
        if (!platform::ads::ApplyAdsOption(kv.substr(0, eq), kv.substr(eq + 1), error)) {
            err << "tritile: --ads " << kv << ": " << error << "\n";
            return false;
        }
    }
    startup::StartScript::ApplyIdentifiers(platform::ads::Settings().identifiers);
    platform::ads::InstallLocalAds(platform::ads::ConsentStorePath(dataDir));
    return true;
}

#ifdef __EMSCRIPTEN__
// In a browser the page's canvas is the window, and the loop belongs to the browser.
int RunWindowed(const Options& o, std::ostream&, std::ostream&) {
    platform::web::PageOptions page;
    page.scene = o.scene;
    page.locale = o.lang;
    page.onForegroundChanged = [](bool foreground) { platform::ads::NotifyAppState(foreground); };
    platform::web::GuardHistory();
    platform::ads::MeasureCapsByWallClock();
    return platform::web::RunInPage(page);
}

int RunBenchCommand(const Options&, std::ostream&, std::ostream& err) {
    err << "tritile: the bench measures the desktop build only\n";
    return 2;
}
#else
int RunWindowed(const Options& o, std::ostream& out, std::ostream& err) {
    WindowRun w;
    if (o.width) {
        w.width = o.width;
        w.height = o.height;
    } else {
        w.fitDisplay = true;
        // The window comes back where the player left it; it is kept with the log, as state.
        const std::string stateDir = platform::ChooseLogDir(
            o.dataDir.empty() ? "" : engine::Application::persistentDataPath(), platform::StateDirEnv::FromProcess());
        if (!stateDir.empty()) w.placementFile = platform::WindowPlacementPath(stateDir);
    }
    if (!engine::Application::persistentDataPath().empty())
        w.controllerMappings = engine::Application::persistentDataPath() + "/gamecontrollerdb.txt";
    w.fullscreen = o.fullscreen;
    w.msaa = o.msaa;
    w.scene = o.scene;
    w.screenshot = o.screenshot;
    if (o.frames) w.frames = *o.frames;
    w.locale = o.lang;
    w.onForegroundChanged = [](bool foreground) { platform::ads::NotifyAppState(foreground); };
    std::vector<ScriptStep> steps;
    std::unique_ptr<ScriptRunner> runner;
    // A script's seconds are simulated; a player's are real.
    if (o.script.empty()) platform::ads::MeasureCapsByWallClock();
    if (!o.script.empty()) {
        if (!LoadScript(o.script, steps, err)) return 2;
        // The whole script runs inside the window's first frame step (its own frames are not
        // drawn); the window then draws --frames more frames, by default one, so a screenshot
        // shows the state the script ended in.
        if (!o.frames) w.frames = 1;
        runner = std::make_unique<ScriptRunner>(o.script, o.dt, out, err);
        auto status = std::make_shared<int>(-1);
        w.perFrame = [status, steps, r = runner.get()](engine::InputQueue&) {
            if (*status >= 0) return false;
            *status = r->Run(steps);
            return false;
        };
        int code = RunWindow(w);
        return *status > 0 ? *status : code;
    }
    return RunWindow(w);
}

// The bench's measures play throwaway games: their progress goes to a folder of their own.
int RunBenchCommand(const Options& o, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path(ec) / ("tritile-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        err << "tritile: cannot make a folder for the bench: " << ec.message() << "\n";
        return 1;
    }
    // Measured offscreen, so it runs the same with a display or without one.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    BenchOptions b;
    b.msaa = o.msaa;
    b.strict = o.strict;
    b.dataDir = dir.string();
    int code = RunBench(b, out, err);
    std::filesystem::remove_all(dir, ec);
    return code;
}
#endif

int RunHeadless(const Options& o, std::ostream& out, std::ostream& err) {
    engine::Screen::SetSize(o.width ? o.width : 720, o.height ? o.height : 1280);
    auto& world = engine::World::Current();
    if (o.script.empty()) {
        world.LoadSceneNow(o.scene.empty() ? engine::SceneManager::FirstScene() : o.scene);
        ScriptRunner runner("", o.dt, out, err);
        int frames = o.frames.value_or(600);
        for (int i = 0; i < frames && !world.quitRequested(); ++i) runner.RunFrames(1);
        return 0;
    }
    std::vector<ScriptStep> steps;
    if (!LoadScript(o.script, steps, err)) return 2;
    if (!o.scene.empty()) world.LoadSceneNow(o.scene);
    ScriptRunner runner(o.script, o.dt, out, err);
    return runner.Run(steps);
}
}  // namespace

int RunGame(const Options& o, std::ostream& out, std::ostream& err) {
    if (o.help || o.version) {
        // A full disk or a closed pipe is a failure to say so, not a success with nothing shown.
        out << (o.help ? FullHelpText() : VersionText()) << std::flush;
        if (out) return 0;
        err << "tritile: cannot write the " << (o.help ? "help" : "version") << " text\n";
        return 1;
    }
    if (o.levelsMode) return levels::RunLevelsCommand(*o.levelsMode, out, err);
#ifdef __EMSCRIPTEN__
    if (!o.checkLevel.empty()) return levels::RunCheckLevelCommand(o.checkLevel, out, err);
    // The page's assets are its data package, mounted there before the game starts.
    engine::Resources::SetAssetRoot(TRITILE_ASSET_DIR);
    if (o.bench) return RunBenchCommand(o, out, err);

    // The page's files live in memory; the browser's storage keeps them between visits.
    platform::web::LogToConsole();
    platform::DataDirResult dir = platform::PrepareDataDir(o.dataDir.empty() ? "/data" : o.dataDir);
    if (!dir.ok()) {
        err << "tritile: " << dir.error << "\n";
        return 2;
    }
    engine::Application::SetPersistentDataPath(dir.path);
    platform::web::KeepDataFiles(dir.path);
    // Another tab's records show on the menu at once.
    auto changed = [] {
        if (engine::GameObject* menu = engine::GameObject::Find("MenuScript")) menu->SendMessage("StoreChanged");
    };
    engine::PreferenceStore::Install(
        state::WithStoredRanges(platform::web::OpenBrowserPreferenceStore(state::LargerWins, changed)));
#else
    // Said before anything is made: SDL would otherwise fall back to an unseen window that runs
    // until killed.
    if (std::string why = NoDisplayMessage(o, [](const char* name) { return std::getenv(name); }); !why.empty()) {
        err << "tritile: " << why << "\n";
        return 1;
    }
    if (!o.checkLevel.empty()) return levels::RunCheckLevelCommand(o.checkLevel, out, err);
    platform::AssetDirResult assets = platform::FindAssetDir();
    if (!assets.ok()) {
        err << "tritile: " << assets.error << "\n";
        return 2;
    }
    engine::Resources::SetAssetRoot(assets.path);
    if (o.bench) return RunBenchCommand(o, out, err);
    // A floor stands for a program that is only a window: none of the game is set up for it.
    if (IsFloorProbe(o.benchProbe)) {
        BenchOptions b;
        b.msaa = o.msaa;
        return RunBenchProbe(o.benchProbe, b, out, err);
    }

    platform::DataDirResult dir = platform::PrepareDataDir(o.dataDir);
    if (!dir.ok()) {
        err << "tritile: " << dir.error << "\n";
        return 2;
    }
    engine::Application::SetPersistentDataPath(dir.path);
    if (std::string cache = platform::ChooseCacheDir(); !cache.empty())
        platform::gl::ProgramCache::SetDirectory(cache + "/programs");
    // Progress is data; the log is state and goes with the state of other programs, unless
    // --data-dir keeps everything in its one directory.
    std::unique_ptr<platform::LogFile> logFile;
    platform::DataDirResult logDir = platform::PrepareLogDir(o.dataDir.empty() ? "" : dir.path);
    std::string logError = logDir.error;
    if (logDir.ok()) logFile = platform::LogFile::Open(platform::LogFilePath(logDir.path), logError);
    if (!logFile) err << "tritile: " << logError << " (going on without a log file)\n";
    std::shared_ptr<engine::PreferenceStore> store;
    try {
        store = platform::SqlitePreferenceStore::Open(platform::PreferenceStorePath(dir.path));
        engine::PreferenceStore::Install(state::WithStoredRanges(store));
    } catch (const platform::StoreError& e) {
        err << "tritile: " << e.what() << "\n";
        return 2;
    }
#endif

    state::ReadChoices();
    if (o.volume) state::SetVolume(*o.volume);
    if (o.reducedMotion) state::SetReducedMotion(*o.reducedMotion);
    if (!ConfigureAds(o, dir.path, err)) return 2;
    if (o.seed) engine::Random::Seed(*o.seed);
    play::PlayScript::EditorMode = o.editor;
    engine::Application::SetSystemLanguage(LanguageFromEnvironment(o.lang));
    engine::ControlNames::SetTable(state::ControlSpoken);
    resources::RegisterGame();
    resources::AddNoticeOverlay();
    RegisterAutoplayStep();
    RegisterAdsSteps();
#ifndef __EMSCRIPTEN__
    RegisterPadSteps();
#endif
    RegisterBoardTestScene();
    if (!o.scene.empty() && !engine::SceneManager::Exists(o.scene)) {
        err << "tritile: unknown scene '" << o.scene << "'\n";
        return 2;
    }

#ifndef __EMSCRIPTEN__
    if (!o.benchProbe.empty()) {
        BenchOptions b;
        b.msaa = o.msaa;
        return RunBenchProbe(o.benchProbe, b, out, err);
    }
    if (o.monkey) {
        engine::Screen::SetSize(o.width ? o.width : 720, o.height ? o.height : 1280);
        return RunMonkey(*o.monkey, o.seed.value_or(1), store, platform::PreferenceStorePath(dir.path), out);
    }
#endif
    if (o.headless && o.screenshot.empty()) return RunHeadless(o, out, err);
    return RunWindowed(o, out, err);
}

}  // namespace app
