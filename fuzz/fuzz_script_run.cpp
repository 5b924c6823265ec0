// Scripts run in the game world: any steps the reader takes, against the real scenes, from a
// clean world each time. Steps that only take long (many frames, 'autoplay all') are cut so
// that a run stays short.
#include <cstdlib>
#include <sstream>

#include "app/automation/Autoplay.h"
#include "app/automation/Driver.h"
#include "board/MakeCube.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "fuzz/FuzzSupport.h"
#include "menu/MenuScript.h"
#include "platform/ads/AdsSettings.h"
#include "platform/ads/LocalAds.h"
#include "play/PlayScript.h"
#include "resources/GameRegistry.h"
#include "startup/StartScript.h"

namespace {

// Tells whether the step still fits the run's budget and adds its cost to `frames`, the total so
// far. A "frames 600" step adds 601, so six of them fit (3606) and the seventh (4207) does not.
bool Affordable(app::ScriptStep& step, int& frames) {
    // With an argument, autoplay is refused whatever the argument says.
    if (step.name == "autoplay" && !step.args.empty()) return false;
    if (step.name == "frames" || step.name == "seconds") {
        double n = std::atof(step.args.empty() ? "0" : step.args[0].c_str());
        // Seconds are charged at 60 frames each, matching the runner's step of 1/60: "seconds 10"
        // costs 600 and passes, "seconds 11" costs 660 and is refused.
        int cost = static_cast<int>(step.name == "frames" ? n : n * 60.0);
        if (cost > 600) return false;
        frames += cost;
    }
    // A bare autoplay is charged a flat 1200 frames, so three fit in a script (3603) and a fourth
    // does not.
    if (step.name == "autoplay") frames += 1200;
    ++frames;
    return frames < 4000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static bool registered = [] {
        setenv("TRITILE_ASSETS", "/nonexistent", 0);
        resources::RegisterGame();
        app::RegisterAutoplayStep();
        return true;
    }();
    (void)registered;
    app::ScriptParse parsed = app::ParseScript(fuzz::Text(data, size), "fuzz.script");
    if (!parsed.error.empty()) return 0;
    std::vector<app::ScriptStep> steps;
    int frames = 0;
    for (auto& step : parsed.steps) {
        // Stops at the first step over budget instead of skipping it, so no step runs without the
        // ones written before it.
        if (!Affordable(step, frames)) break;
        steps.push_back(step);
    }

    // The world, input and static state outlive a call, so they are put back before the script
    // runs; otherwise one input's result could depend on the inputs before it.
    engine::World::Current().Reset();
    engine::Input::Reset();
    engine::ui::EventSystem::Reset();
    startup::StartScript::ResetStatics();
    menu::MenuScript::ResetStatics();
    play::PlayScript::ResetStatics();
    board::MakeCube::ResetStatics();
    engine::PreferenceStore::Install(std::make_shared<engine::MemoryPreferenceStore>());
    engine::AudioOutput::Install(std::make_shared<engine::RecordingAudioOutput>());
    // A fixed seed and screen size help the same script take the same course when it is run again.
    engine::Random::Seed(1);
    engine::Screen::SetSize(720, 1280);
    platform::ads::ResetSettings();
    platform::ads::InstallLocalAds("");

    std::ostringstream out, err;
    app::ScriptRunner runner("fuzz.script", 1.0f / 60.0f, out, err);
    runner.Run(steps);
    engine::World::Current().Reset();
    return 0;
}
