#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "engine/Input.h"
#include "engine/Scene.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WindowApp.h"
#include "platform/sdl/WindowPlacement.h"
#include "tests/TestWorld.h"
#include "tests/render/RenderFixture.h"

namespace {

using platform::sdl::FitToScreens;
using platform::sdl::ParsePlacement;
using platform::sdl::ScreenArea;
using platform::sdl::WindowPlacement;

// A kept window comes back on the screen that holds most of it, never larger than that screen
// and never off it; when its screen is gone it comes back on the first.
TEST(WindowPlacement, AKeptWindowIsFittedToTheScreensPresent) {
    const std::vector<ScreenArea> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        WindowPlacement kept;
        std::vector<ScreenArea> screens;
        WindowPlacement want;
    } cases[] = {
        {"on the first screen", {100, 50, 540, 960}, two, {100, 50, 540, 960}},
        {"on the second screen", {2000, 40, 600, 900}, two, {2000, 40, 600, 900}},
        {"across both, most on the second", {1800, 0, 600, 900}, two, {1920, 0, 600, 900}},
        {"its screen unplugged", {2500, 100, 600, 900}, {{0, 0, 1920, 1080}}, {1320, 100, 600, 900}},
        {"larger than the screen", {0, 0, 3000, 2000}, {{0, 0, 1280, 800}}, {0, 0, 1280, 800}},
        {"above and left of everything", {-5000, -5000, 400, 700}, two, {0, 0, 400, 700}},
    };
    for (const Case& c : cases) {
        const WindowPlacement got = FitToScreens(c.kept, c.screens);
        EXPECT_EQ(got.x, c.want.x) << c.what;
        EXPECT_EQ(got.y, c.want.y) << c.what;
        EXPECT_EQ(got.width, c.want.width) << c.what;
        EXPECT_EQ(got.height, c.want.height) << c.what;
    }
}

TEST(WindowPlacement, OnlyAWholePlacementIsRead) {
    auto p = ParsePlacement(platform::sdl::FormatPlacement({-20, 30, 600, 800, true}));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, -20);
    EXPECT_EQ(p->height, 800);
    EXPECT_TRUE(p->fullscreen);
    for (const char* bad : {"", "not json", "[]", R"({"x":1,"y":2,"width":3})", R"({"x":1,"y":2,"width":0,"height":5})",
                            R"({"x":1,"y":2,"width":"3","height":5})", R"({"x":1,"y":2,"width":3,"height":99999999})",
                            R"({"x":1,"y":2,"width":3,"height":4,"fullscreen":1})"})
        EXPECT_FALSE(ParsePlacement(bad)) << bad;
}

class WindowPlacementRun : public testing_support::TestWorld {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("tritile-placement-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(reinterpret_cast<uintptr_t>(this)));
    void SetUp() override {
        TestWorld::SetUp();
        render_test::UseOffscreenDrivers();
        engine::SceneManager::Register("NothingToSee", [] {});
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        TestWorld::TearDown();
    }

    platform::sdl::WindowConfig Config() const {
        platform::sdl::WindowConfig c;
        c.fitDisplay = true;  // the default size: a kept one may take its place
        c.placementFile = (dir / "window.json").string();
        c.drawing = platform::FrameLoop::Drawing::OnlyWhenAsked;
        return c;
    }
    // Runs the window for a few frames, doing `during` after the first.
    static void RunFrames(platform::sdl::WindowApp& app, const std::function<void()>& during) {
        int frames = 0;
        app.Run(
            [&](engine::InputQueue&) {
                if (frames == 1 && during) during();
                return frames++ < 3;
            },
            nullptr);
    }
};

// The player resizes the window and quits; the next start opens it at that size, and F11 is
// kept as full screen.
TEST_F(WindowPlacementRun, AResizedWindowComesBackAtItsSize) {
    {
        platform::sdl::WindowApp app;
        std::string error;
        ASSERT_TRUE(app.Open(Config(), &error)) << error;
        app.loop().Enter("NothingToSee");
        RunFrames(app, [&] { SDL_SetWindowSize(app.window().handle(), 610, 730); });
    }
    auto kept = platform::sdl::LoadPlacement((dir / "window.json").string());
    ASSERT_TRUE(kept) << "nothing was kept";
    EXPECT_EQ(kept->width, 610);
    EXPECT_EQ(kept->height, 730);
    EXPECT_FALSE(kept->fullscreen);

    platform::sdl::WindowApp again;
    std::string error;
    ASSERT_TRUE(again.Open(Config(), &error)) << error;
    int w = 0, h = 0;
    SDL_GetWindowSize(again.window().handle(), &w, &h);
    EXPECT_EQ(w, 610);
    EXPECT_EQ(h, 730);

    // F11 goes to the window, not the game, and the full screen is kept with the size under it.
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    f11.key.keysym.scancode = SDL_SCANCODE_F11;
    engine::InputQueue queue;
    again.window().HandleEvent(f11, queue);
    EXPECT_TRUE(again.window().placement().fullscreen);
    EXPECT_EQ(again.window().placement().width, 610);
    again.window().HandleEvent(f11, queue);
    EXPECT_FALSE(again.window().placement().fullscreen);
}

// An explicit --size is the player's choice for this start: what was kept does not override it.
TEST_F(WindowPlacementRun, AnAskedSizeWinsOverTheKeptOne) {
    std::ofstream(dir / "window.json") << platform::sdl::FormatPlacement({10, 10, 610, 730, false});
    platform::sdl::WindowConfig c = Config();
    c.fitDisplay = false;
    c.width = 500;
    c.height = 700;
    platform::sdl::WindowApp app;
    std::string error;
    ASSERT_TRUE(app.Open(c, &error)) << error;
    int w = 0, h = 0;
    SDL_GetWindowSize(app.window().handle(), &w, &h);
    EXPECT_EQ(w, 500);
    EXPECT_EQ(h, 700);
}

}  // namespace
