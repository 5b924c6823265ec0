/*
 * Drives the platform frame loop one step at a time against a fake host and counts the pictures
 * drawn and presented. Each test registers or enters a scene, then compares drewLastFrame and the
 * host's present count with what should have changed. Drawing, presenting and stepping are checked
 * separately, since a step may run without a picture and a picture may be drawn without being
 * shown. Init must succeed before a scene is entered.
 */
#include <string>

#include "engine/Application.h"
#include "engine/Scene.h"
#include "platform/FrameLoop.h"
#include "state/Startup.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::Vector3;
using engine::Vector4;

// A host as a browser backend would be: no SDL in the loop, only what the interface says. The
// fixture's hidden window keeps a context current for the loop's renderer.
struct FakeHost : platform::FrameHost {
    void PollEvents(engine::InputQueue&) override {}
    bool quitRequested() const override { return quit; }
    bool visible() const override { return seen; }
    // Reading the request clears it, so one lost picture causes one redraw and not one in every
    // later frame.
    bool TakeRedraw() override { return std::exchange(redraw, false); }
    // The renderer takes its size from the host; the first test checks this width once the scene
    // is entered.
    int drawableWidth() const override { return 90; }
    int drawableHeight() const override { return 160; }
    void Present() override { ++presents; }

    bool quit = false, seen = true, redraw = false;
    int presents = 0;
};

class FrameLoopTest : public render_test::RenderTest {};

TEST_F(FrameLoopTest, DrawsAndPresentsOnlyWhatChangedWhileSomeoneSees) {
    engine::SceneManager::Register("OneCube", [this] {
        AddCamera(Vector3(0, 0, -10), Vector3(0));
        AddCube(Vector3(0), Colour(Vector4(1, 0, 0, 1)));
    });
    FakeHost host;
    platform::FrameLoop loop(host);
    std::string error;
    ASSERT_TRUE(loop.Init(&error)) << error;
    loop.Enter("OneCube");
    EXPECT_EQ(loop.renderer().width(), 90);
    auto* cube = engine::GameObject::Find("Cube");

    struct Case {
        const char* what;
        // Runs just before the step and changes the cube or the host. Its effects stay for the
        // rows that follow.
        std::function<void()> before;
        platform::FrameLoop::Frame frame;
        bool drawn;
        int presents;  // in total after the frame
    };
    // The order matters, because each row starts from what the last one left and the present
    // counts are running totals. The row that draws without presenting stays at 3, and so does the
    // unseen move. Being seen again then brings the total to 4.
    const Case cases[] = {
        {"the first frame", [] {}, {}, true, 1},
        {"nothing changed", [] {}, {}, false, 1},
        {"a move", [&] { cube->transform()->SetPosition(Vector3(1, 0, 0)); }, {}, true, 2},
        {"the host lost its picture", [&] { host.redraw = true; }, {}, true, 3},
        {"asked to draw, not to show", [] {}, {.draw = true, .present = false}, true, 3},
        {"a move nobody sees",
         [&] {
             // The host stays hidden until the next row, so this move gets no picture of its own.
             host.seen = false;
             cube->transform()->SetPosition(Vector3(2, 0, 0));
         },
         {},
         false,
         3},
        {"seen again",
         [&] {
             host.seen = true;
             host.redraw = true;
         },
         {},
         true,
         4},
    };
    for (const Case& c : cases) {
        c.before();
        EXPECT_TRUE(loop.Step(1.0f / 60.0f, c.frame)) << c.what;
        EXPECT_EQ(loop.drewLastFrame(), c.drawn) << c.what;
        EXPECT_EQ(host.presents, c.presents) << c.what;
    }

    // Quitting makes Step return false, and the count staying at 4 shows that the closing step
    // presents nothing.
    host.quit = true;
    EXPECT_FALSE(loop.Step(1.0f / 60.0f)) << "the player closed the window";
    EXPECT_EQ(host.presents, 4);
}

TEST_F(FrameLoopTest, OnlyWhenAskedDrawsNothingElseAndTheGameCanEndTheRun) {
    engine::SceneManager::Register("OneCube", [this] {
        AddCamera(Vector3(0, 0, -10), Vector3(0));
        AddCube(Vector3(0), Colour(Vector4(1, 0, 0, 1)));
    });
    FakeHost host;
    platform::FrameLoop loop(host, platform::FrameLoop::Drawing::OnlyWhenAsked);
    std::string error;
    ASSERT_TRUE(loop.Init(&error)) << error;
    loop.Enter("OneCube");
    // In this mode even the first frame after entering a scene goes undrawn, unlike in the default
    // mode above. The step itself still runs and returns true.
    EXPECT_TRUE(loop.Step(0.1f));
    EXPECT_FALSE(loop.drewLastFrame());
    EXPECT_TRUE(loop.Step(0.1f, {.draw = true}));
    EXPECT_TRUE(loop.drewLastFrame());
    // This time the game ends the run while the host's quit flag stays false, so Step must heed
    // both sources.
    engine::Application::Quit();
    EXPECT_FALSE(loop.Step(0.1f));
}

}  // namespace

namespace {

TEST_F(FrameLoopTest, AScenesDrawRateCapSkipsPicturesNotSteps) {
    engine::SceneManager::Register("Turning", [this] {
        AddCamera(Vector3(0, 0, -10), Vector3(0));
        AddCube(Vector3(0), Colour(Vector4(1, 0, 0, 1)));
        // The cap is set while the scene is being built because loading a scene resets it to 0; a
        // value set before Enter would be lost.
        engine::Application::maxDrawRate = 30;
    });
    FakeHost host;
    platform::FrameLoop loop(host);
    std::string error;
    ASSERT_TRUE(loop.Init(&error)) << error;
    loop.Enter("Turning");
    auto* cube = engine::GameObject::Find("Cube");
    int drawn = 0;
    for (int i = 0; i < 60; ++i) {
        cube->transform()->Rotate(Vector3(0, 1, 0));  // a change every frame, as a turning preview
        loop.Step(1.0f / 60.0f);
        drawn += loop.drewLastFrame();
    }
    // Sixty steps of 1/60 s make one second, so a cap of 30 lets through half of the pictures
    // although the cube turns in every step.
    EXPECT_EQ(drawn, 30);
    EXPECT_TRUE(loop.Step(1.0f / 60.0f, {.draw = true}));
    EXPECT_TRUE(loop.drewLastFrame()) << "a picture asked for is drawn whatever the cap";

    engine::SceneManager::Register("Plain", [] {});
    // The empty scene sets no cap of its own, so the 0 checked next can only come from the load.
    engine::World::Current().LoadSceneNow("Plain");
    EXPECT_EQ(engine::Application::maxDrawRate, 0) << "each scene starts without a cap";
}

}  // namespace

namespace {

// The start scene changes nothing but its bar: while the wait runs it is drawn at the scene's
// rate, and once the bar stands still nothing asks for another picture.
TEST_F(FrameLoopTest, TheStartSceneDrawsOnlyWhileItsBarMoves) {
    FakeHost host;
    platform::FrameLoop loop(host);
    std::string error;
    ASSERT_TRUE(loop.Init(&error)) << error;
    struct Case {
        const char* what;
        float waitLength;  // 0: the bar stands full
        int minDrawn, maxDrawn;
    };
    // Sixty counted steps are one second. The running bar may give 29 or 30 pictures, depending on
    // where the count begins within the drawing rhythm, while a still bar allows none.
    const Case cases[] = {
        {"the wait runs", 7.0f, 29, 30},
        {"the bar stands still", 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        // Both values are set again before each Enter, so the second case does not inherit what
        // the first one left behind.
        state::StartupFlags::StartTimeOrg = c.waitLength;
        state::StartupFlags::StartTime = 7.0f;
        loop.Enter("Start");
        // Ten uncounted steps come first, the first with a forced picture, so that drawing caused
        // by entering the scene stays out of the total.
        for (int i = 0; i < 10; ++i) loop.Step(1.0f / 60.0f, {.draw = i == 0});  // settled
        int drawn = 0;
        for (int i = 0; i < 60; ++i) {
            loop.Step(1.0f / 60.0f);
            drawn += loop.drewLastFrame();
        }
        EXPECT_GE(drawn, c.minDrawn) << c.what;
        EXPECT_LE(drawn, c.maxDrawn) << c.what;
        // Confirms that the scene has not moved on. Otherwise the count could belong to another
        // scene.
        EXPECT_EQ(engine::World::Current().activeScene(), "Start") << c.what;
    }
}

}  // namespace
