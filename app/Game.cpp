#include "app/Game.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "app/Driver.h"
#include "board/LevelCheck.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "platform/DataDir.h"
#include "platform/LogFile.h"
#include "platform/SqlitePreferenceStore.h"
#include "resources/GameRegistry.h"

namespace app {

namespace {
// The baked assets sit beside the binary in a build tree; an installed game may point elsewhere.
std::string FindAssetRoot() {
    if (const char* env = std::getenv("TRITILE_ASSETS"); env && *env) return env;
    return TRITILE_ASSET_DIR;
}

engine::SystemLanguage LanguageFromEnvironment(const std::string& flag) {
    if (!flag.empty()) return engine::Application::LanguageFromLocale(flag);
    for (const char* var : {"LANG", "LANGUAGE"}) {
        const char* v = std::getenv(var);
        if (v && *v) return engine::Application::LanguageFromLocale(v);
    }
    return engine::SystemLanguage::English;
}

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
    std::ifstream file(o.script);
    if (!file) {
        err << "tritile: cannot read script '" << o.script << "'\n";
        return 2;
    }
    std::stringstream text;
    text << file.rdbuf();
    ScriptParse parsed = ParseScript(text.str(), o.script);
    if (!parsed.error.empty()) {
        err << "tritile: " << parsed.error << "\n";
        return 2;
    }
    if (!o.scene.empty()) world.LoadSceneNow(o.scene);
    ScriptRunner runner(o.script, o.dt, out, err);
    return runner.Run(parsed.steps);
}
}  // namespace

int RunGame(const Options& o, std::ostream& out, std::ostream& err) {
    if (o.help) {
        out << HelpText();
        return 0;
    }
    if (o.levelsMode) return RunLevelsCommand(*o.levelsMode, out, err);
    if (!o.checkLevel.empty()) return RunCheckLevelCommand(o.checkLevel, out, err);

    platform::DataDirResult dir = platform::PrepareDataDir(o.dataDir);
    if (!dir.ok()) {
        err << "tritile: " << dir.error << "\n";
        return 2;
    }
    engine::Application::SetPersistentDataPath(dir.path);
    std::string logError;
    auto logFile = platform::LogFile::Open(platform::LogFilePath(dir.path), logError);
    if (!logFile) err << "tritile: " << logError << " (going on without a log file)\n";
    try {
        engine::PreferenceStore::Install(platform::SqlitePreferenceStore::Open(platform::PreferenceStorePath(dir.path)));
    } catch (const platform::StoreError& e) {
        err << "tritile: " << e.what() << "\n";
        return 2;
    }

    if (o.seed) engine::Random::Seed(*o.seed);
    engine::Application::SetSystemLanguage(LanguageFromEnvironment(o.lang));
    engine::Resources::SetAssetRoot(FindAssetRoot());
    resources::RegisterGame();
    if (!o.scene.empty() && !engine::SceneManager::Exists(o.scene)) {
        err << "tritile: unknown scene '" << o.scene << "'\n";
        return 2;
    }

    if (o.headless) return RunHeadless(o, out, err);
    err << "tritile: this build has no window yet; use --headless or --screenshot\n";
    return 2;
}

}  // namespace app
