#pragma once
// A clean engine for each test: empty world, fresh input, in-memory store, fixed seed, a phone-sized
// screen, the game's scenes and resources registered, and a log capture.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/EventSystem.h"
#include "resources/GameRegistry.h"
#include "state/State.h"

namespace testing_support {

class TestWorld : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        engine::World::Current().Reset();
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        store = std::make_shared<engine::MemoryPreferenceStore>();
        engine::PreferenceStore::Install(store);
        audio = std::make_shared<engine::RecordingAudioOutput>();
        engine::AudioOutput::Install(audio);
        engine::Random::Seed(1);
        engine::Screen::SetSize(720, 1280);
        // Files the game keeps (the level in play, the editor's file) go to a folder of the test
        // process's own, emptied for each test.
        dataDir = ProcessDataDir();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        std::filesystem::create_directories(dataDir, ec);
        engine::Application::SetPersistentDataPath(dataDir);
        resources::RegisterGame();
        state::ResetAll();
        log = std::make_unique<engine::LogCapture>();
    }
    void TearDown() override {
        engine::World::Current().Reset();
        log.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // A name no other test process shares (under node every process has the same pid).
    static const std::string& ProcessDataDir() {
        static const std::string dir = [] {
            std::string name = ::testing::TempDir() + "tritile-world-XXXXXX";
            return ::mkdtemp(name.data()) ? name : ::testing::TempDir() + "tritile-world-" + std::to_string(::getpid());
        }();
        return dir;
    }

    // Runs frames at a fixed frame time, feeding each the queue's input.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            engine::Input::SetSnapshot(input.TakeFrame());
            engine::World::Current().RunFrame(dt);
        }
    }

    std::string dataDir;
    engine::InputQueue input;
    std::shared_ptr<engine::MemoryPreferenceStore> store;
    std::shared_ptr<engine::RecordingAudioOutput> audio;
    std::unique_ptr<engine::LogCapture> log;
};

}  // namespace testing_support
