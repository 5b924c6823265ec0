#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Behaviour.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "platform/sdl/WindowApp.h"
#include "tests/render/RenderFixture.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vector3;

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void OpenSmallWindow(platform::sdl::WindowApp& app) {
    render_test::UseOffscreenDrivers();
    platform::sdl::WindowConfig config;
    config.width = 90;
    config.height = 160;
    config.offscreen = true;
    std::string error;
    ASSERT_TRUE(app.Open(config, &error)) << error;
}

// A countdown whose end moves the cube, nothing moving meanwhile: a sleeping loop must wake for it.
struct Countdown : engine::Behaviour {
    float left = 0.5f;
    double firedAt = -1;  // seconds after the scene began
    Clock::time_point begun = Clock::now();
    void Update() override {
        if (left <= 0.0f) return;
        left -= engine::Time::deltaTime();
        if (left > 0.0f) {
            engine::Time::WakeAfter(left);
            return;
        }
        firedAt = SecondsSince(begun);
        transform()->SetPosition(Vector3(1, 0, 0));
    }
};

// Game time as the game reads it, asking for no wake-ups.
struct GameClock : engine::Behaviour {
    double seconds = 0;
    void Update() override { seconds += engine::Time::deltaTime(); }
};

class IdleLoopTest : public testing_support::TestWorld {};

TEST_F(IdleLoopTest, AStillSceneSleepsWakesForItsCountdownAndKeepsItsClock) {
    Countdown* countdown = nullptr;
    GameClock* clock = nullptr;
    engine::SceneManager::Register("Still", [&] {
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        cam->transform()->SetPosition(Vector3(0, 0, -10));
        auto* cube = engine::GameObject::Create("Cube");
        auto* r = cube->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Mesh::Cube();
        r->SetMaterial(std::make_shared<engine::Material>("Red", "unlit"));
        countdown = cube->AddComponent<Countdown>();
        clock = cube->AddComponent<GameClock>();
    });
    platform::sdl::WindowApp app;
    ASSERT_NO_FATAL_FAILURE(OpenSmallWindow(app));
    app.loop().Enter("Still");

    static constexpr double kRun = 1.5;
    const Clock::time_point start = Clock::now();
    // Wakes the loop at the end, and again for the check that ends the run.
    std::thread end([] {
        for (double at : {kRun, 0.1}) {
            std::this_thread::sleep_for(std::chrono::duration<double>(at));
            SDL_Event e{};
            e.type = SDL_USEREVENT;
            SDL_PushEvent(&e);
        }
    });
    int steps = 0, pictures = 0, picturesAfterFire = 0;
    bool over = false;  // the step that woke at the end has run
    double ran = 0;
    app.Run([&](engine::InputQueue&) { return !over; },
            [&](bool drawn) {
                ++steps;
                pictures += drawn;
                picturesAfterFire += drawn && countdown->firedAt >= 0;
                if (!over && SecondsSince(start) >= kRun) {
                    over = true;
                    ran = SecondsSince(start);
                }
            });
    end.join();

    // At the display's pace the loop would have stepped about 90 times.
    EXPECT_LT(steps, 20) << "the loop spins while nothing moves";
    EXPECT_GE(countdown->firedAt, 0.45);
    EXPECT_LE(countdown->firedAt, 0.65) << "the countdown fired late";
    EXPECT_EQ(picturesAfterFire, 1) << "what the countdown moved is drawn once";
    EXPECT_GE(pictures, 2);
    // Every second slept is still game time: the last step sees the whole run.
    EXPECT_NEAR(clock->seconds, ran, 0.05);
}

}  // namespace

namespace {

// A countdown that changes nothing on screen but loads the next scene.
struct SceneTimer : engine::Behaviour {
    float left = 0.3f;
    void Update() override {
        if (left <= 0.0f) return;
        left -= engine::Time::deltaTime();
        if (left > 0.0f) engine::Time::WakeAfter(left);
        else engine::SceneManager::LoadScene("Next");
    }
};

struct StartTime : engine::Behaviour {
    static inline double startedAt = -1;
    static inline Clock::time_point begun;
    void Start() override { startedAt = SecondsSince(begun); }
};

TEST_F(IdleLoopTest, ASceneLoadedFromAStillOneStartsWithoutWaitingForAnEvent) {
    engine::SceneManager::Register("Waiting", [] {
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        cam->AddComponent<SceneTimer>();
    });
    engine::SceneManager::Register("Next", [] {
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        cam->AddComponent<StartTime>();
    });
    platform::sdl::WindowApp app;
    ASSERT_NO_FATAL_FAILURE(OpenSmallWindow(app));
    StartTime::startedAt = -1;
    StartTime::begun = Clock::now();
    app.loop().Enter("Waiting");
    std::thread end([] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        SDL_PushEvent(&e);
    });
    app.Run([&](engine::InputQueue&) { return SecondsSince(StartTime::begun) < 1.0; });
    end.join();
    EXPECT_GE(StartTime::startedAt, 0.25);
    EXPECT_LE(StartTime::startedAt, 0.45) << "the next scene waited for an event to start";
}

}  // namespace

namespace {

// What the game sees of its frames: how many, their time, and the frames with a finger down.
struct FrameWatch : engine::Behaviour {
    int frames = 0, touched = 0;
    double seconds = 0;
    void Update() override {
        ++frames;
        seconds += engine::Time::deltaTime();
        if (engine::Input::touchCount() > 0) ++touched;
    }
};

// A browser queues the touch that woke the page before the slept time runs: a press seen by
// those frames would be held for the whole sleep, and the tap would be lost.
TEST_F(IdleLoopTest, TheTimeSleptRunsInFewFramesAndLeavesTheWakingTouchToTheNextStep) {
    FrameWatch* watch = nullptr;
    engine::SceneManager::Register("Watched", [&] {
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        watch = cam->AddComponent<FrameWatch>();
    });
    platform::sdl::WindowApp app;
    ASSERT_NO_FATAL_FAILURE(OpenSmallWindow(app));
    platform::FrameLoop& loop = app.loop();
    loop.Enter("Watched");
    constexpr float kFrame = 1.0f / 60.0f;
    for (int i = 0; i < 3; ++i) loop.Step(kFrame);
    ASSERT_NE(watch, nullptr);
    watch->frames = watch->touched = 0;
    watch->seconds = 0;

    loop.input().TouchDown(0, engine::Vector2(40, 80));
    constexpr float kSlept = 600.0f;  // ten minutes
    loop.CatchUp(kSlept, kFrame);
    EXPECT_EQ(watch->touched, 0) << "the slept time saw the touch that ended it";
    EXPECT_NEAR(watch->seconds, kSlept, 0.05) << "the clocks lost time slept";
    // At the display's rate ten minutes are 36,000 frames; the first five seconds still are.
    EXPECT_GE(watch->frames, platform::FrameLoop::kCatchUpFrames);
    EXPECT_LT(watch->frames, 2200);
    loop.Step(kFrame);
    EXPECT_EQ(watch->touched, 1) << "the touch that woke the loop is the next step's";
}

}  // namespace
