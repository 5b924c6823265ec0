/*
 * Runs whole scenes through app::RunWindow, which leaves a PNG behind, and then reads that PNG
 * back. The world is still standing after the run, so its camera and tiles say where each tile
 * should appear in the picture. Other tests follow the exit code, the script called on each frame
 * and the paths that end in failure. The picture's path comes from TempPng, and the offscreen
 * drivers and the tower scene are set up before any run.
 */
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/WindowRun.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SharedFields.h"
#include "platform/gl/GlImage.h"
#include "tests/render/RenderFixture.h"
#include "tests/render/TowerScene.h"

namespace {

using engine::Vector3;
using engine::Vector4;

// The old picture is removed, so a file found there after a run was written by that run.
std::string TempPng(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / "tritile_render_test";
    std::filesystem::create_directories(dir);
    auto path = dir / (name + ".png");
    std::filesystem::remove(path);
    return path.string();
}

Vector4 Pixel(const platform::gl::Image& img, float x, float yFromBottom) {
    // Screen y grows upwards while the rows of the picture go down: in a picture 640 high, y 0 is
    // row 639 and y 639 is row 0.
    int px = static_cast<int>(x), py = img.height - 1 - static_cast<int>(yFromBottom);
    if (px < 0 || py < 0 || px >= img.width || py >= img.height) return Vector4(-1.0f);
    const uint8_t* p =
        &img.rgba[(static_cast<size_t>(py) * static_cast<size_t>(img.width) + static_cast<size_t>(px)) * 4];
    return Vector4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// The tiles of the scene left in the world after the run: where the camera puts their centres,
// the picture must show something other than the camera's background.
void ExpectTilesWhereTheCameraSaysTheyAre(const platform::gl::Image& img, int expectedAtLeast) {
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const Vector4 bg = cam->backgroundColor;
    int tiles = 0, shown = 0;
    for (auto& o : engine::World::Current().objects()) {
        if (o->name().rfind("Cell:", 0) != 0 || !o->activeInHierarchy()) continue;
        ++tiles;
        Vector3 s = cam->WorldToScreenPoint(o->transform()->position());
        // A few pixels round the centre: a face's dark ink may cross the very centre.
        bool seen = false;
        for (int dy = -2; dy <= 2 && !seen; ++dy)
            for (int dx = -2; dx <= 2 && !seen; ++dx)
                seen = render_test::Distance(Pixel(img, s.x + float(dx), s.y + float(dy)), bg) > 0.1f;
        if (s.z > 0 && seen) ++shown;
    }
    // The count is checked as well, because with no tiles at all the next line would compare 0
    // with 0 and pass.
    EXPECT_GE(tiles, expectedAtLeast);
    EXPECT_EQ(shown, tiles);
    // And the background is there: the corner pixel is the camera's colour.
    EXPECT_LT(render_test::Distance(Pixel(img, 2, img.height / 2.0f), bg), 0.05f);
}

class ScreenshotTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        render_test::UseOffscreenDrivers();
        render_test::RegisterTowerScene();
    }
};

TEST_F(ScreenshotTest, BenchTowerPictureShowsEveryTileWhereItIs) {
    app::WindowRun o;
    o.scene = render_test::kTowerScene;
    o.screenshot = TempPng("tower");
    o.frames = 3;
    o.width = 360;
    o.height = 640;
    ASSERT_EQ(app::RunWindow(o), 0);
    platform::gl::Image img;
    ASSERT_TRUE(platform::gl::LoadImage(o.screenshot, img));
    EXPECT_EQ(img.width, 360);
    EXPECT_EQ(img.height, 640);
    // 20 storeys of 9 tiles and a cap of 3 make 183.
    ExpectTilesWhereTheCameraSaysTheyAre(img, 183);
}

TEST_F(ScreenshotTest, PlaySceneAfterTheFlyInShowsTheBoard) {
    if (!engine::SceneManager::Exists("MainGame")) GTEST_SKIP() << "no play scene in this build";
    engine::SharedFields::Set("MenuScript.SelChallenge", "0");
    engine::SharedFields::Set("MenuScript.SelLevel", "0");
    app::WindowRun o;
    o.scene = "MainGame";
    o.screenshot = TempPng("maingame");
    o.frames = 420;  // 7 s: the tiles have landed
    o.width = 270;
    o.height = 480;
    ASSERT_EQ(app::RunWindow(o), 0);
    platform::gl::Image img;
    ASSERT_TRUE(platform::gl::LoadImage(o.screenshot, img));
    ExpectTilesWhereTheCameraSaysTheyAre(img, 33);
}

TEST_F(ScreenshotTest, ScriptEndsTheRunBeforeThePicture) {
    app::WindowRun o;
    o.scene = render_test::kTowerScene;
    o.screenshot = TempPng("scripted");
    o.frames = 1;
    int calls = 0;
    // The callback returns true on calls 1 to 4 and false on the fifth. Although frames is 1, five
    // calls are expected: with a script, its answer ends the run and not the frame count. The
    // picture must still be written afterwards.
    o.perFrame = [&calls](engine::InputQueue& q) {
        q.Wheel(1.0f);
        return ++calls < 5;
    };
    ASSERT_EQ(app::RunWindow(o), 0);
    EXPECT_EQ(calls, 5);
    EXPECT_TRUE(std::filesystem::exists(o.screenshot));
}

TEST_F(ScreenshotTest, FailuresAreReportedWithAnExitCode) {
    app::WindowRun o;
    o.scene = "NoSuchScene";
    o.screenshot = TempPng("never");
    EXPECT_EQ(app::RunWindow(o), 1);
    EXPECT_FALSE(std::filesystem::exists(o.screenshot));

    // The scene is a good one now, so the folder that does not exist is the only reason left for
    // exit code 1.
    o.scene = render_test::kTowerScene;
    o.frames = 1;
    o.screenshot = "/nonexistent-folder/picture.png";
    EXPECT_EQ(app::RunWindow(o), 1);
}

}  // namespace
