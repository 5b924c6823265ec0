/*
 * Runs the window loop on a small still scene and checks which of its frames are drawn. One
 * callback makes a scripted change at chosen frame numbers, and a second notes after each frame
 * whether it was drawn. Their two counters start together and advance once a frame, so the
 * recorded numbers can be read against the script's.
 */
#include <SDL.h>

#include <vector>

#include "app/WindowRun.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::Vector3;

class FramePacingTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        render_test::UseOffscreenDrivers();
        engine::SceneManager::Register("StillLife", [] {
            auto* cam = engine::GameObject::Create("Main Camera");
            cam->SetTag("MainCamera");
            cam->AddComponent<engine::Camera>();
            cam->transform()->SetPosition(Vector3(0, 0, -10));
            auto* cube = engine::GameObject::Create("Cube");
            auto* r = cube->AddComponent<engine::MeshRenderer>();
            r->mesh = engine::Mesh::Cube();
            r->SetMaterial(std::make_shared<engine::Material>("Grey", "lit"));
            // 500 units aside and 10 in front of the camera is nearly 89 degrees off its axis, so
            // turning this cube changes nothing in the picture.
            auto* away = engine::GameObject::Create("Away");
            away->transform()->SetPosition(Vector3(500, 0, 0));
            auto* ar = away->AddComponent<engine::MeshRenderer>();
            ar->mesh = engine::Mesh::Cube();
            ar->SetMaterial(std::make_shared<engine::Material>("Grey", "lit"));
        });
    }
};

TEST_F(FramePacingTest, OnlyFramesWithAVisibleChangeAreDrawn) {
    app::WindowRun o;
    o.scene = "StillLife";
    o.width = 90;
    o.height = 160;
    int frame = 0;
    std::vector<int> drawn;
    o.perFrame = [&frame](engine::InputQueue& q) {
        auto* cube = engine::GameObject::Find("Cube");
        auto* cam = engine::Camera::main();
        switch (frame) {
            case 5: cube->transform()->SetPosition(Vector3(1, 0, 0)); break;  // a move
            case 8: cube->transform()->SetPosition(Vector3(1, 0, 0)); break;  // the same place again
            case 11: cam->fieldOfView = 40.0f; break;                         // a camera setting
            case 14: cam->backgroundColor = engine::Vector4(1, 0, 0, 1); break;
            case 17: q.PointerMove(engine::Vector2(10, 10)); break;  // input alone shows nothing
            case 18: engine::GameObject::Find("Away")->transform()->Rotate(Vector3(0, 30, 0)); break;  // unseen
            default: break;
        }
        // Something reaches the window every frame, so a still scene's loop does not sleep.
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
        // The call that finds frame at 20 returns false and ends the run, so frames 0 to 19 are
        // the ones that count.
        return ++frame < 21;
    };
    int index = 0;
    o.afterFrame = [&](bool wasDrawn) {
        if (wasDrawn) drawn.push_back(index);
        ++index;
    };
    ASSERT_EQ(app::RunWindow(o), 0);
    // Frame 0 is the first picture. Frames 8, 17 and 18 are missing because their changes leave
    // the picture as it was.
    EXPECT_EQ(drawn, std::vector<int>({0, 5, 11, 14}));

    // Asked to, every frame is drawn.
    frame = 0;
    // The callbacks hold both counters by reference, so both must go back to 0 for the script to
    // run again from its start.
    index = 0;
    drawn.clear();
    o.drawEveryFrame = true;
    ASSERT_EQ(app::RunWindow(o), 0);
    EXPECT_EQ(drawn.size(), 20u);
}

}  // namespace
