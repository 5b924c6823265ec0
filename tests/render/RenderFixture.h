/*
 * Gives each test a fresh world, a window and a renderer, with helpers that put cameras, materials
 * and cubes into that world and look at the resulting pixels. A test places its objects, then
 * calls Draw, which builds a draw list from the world and renders it. PixelAt answers from a copy
 * of that frame, so a later change to the world shows only after another Draw.
 */
#pragma once
// A hidden window with an OpenGL ES context and the renderer, for tests that draw. Offscreen
// through EGL, so no display is needed.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "engine/render/DrawListBuilder.h"
#include "platform/gl/GlImage.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "resources/TileLook.h"
#include "tests/TestWorld.h"

namespace render_test {

// A one-colour PNG of size x size pixels in the tests' temporary folder; returns its path.
inline std::string SolidPng(const std::string& name, uint8_t r, uint8_t g, uint8_t b, int size = 32) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tritile_render_test";
    std::filesystem::create_directories(dir);
    // The path depends on the name alone, so pictures that differ only in colour or size need
    // different names.
    const std::string path = (dir / (name + ".png")).string();
    std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    platform::gl::WritePng(path, size, size, px.data());
    return path;
}

inline void UseOffscreenDrivers() {
    // The last argument 0 keeps a value the environment already sets. SDL reads these when it
    // starts, so this runs before the window opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

class RenderTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        UseOffscreenDrivers();
        platform::sdl::SdlWindow::Config config;
        config.width = kWidth;
        config.height = kHeight;
        config.hidden = true;
        std::string error;
        // A fatal failure here leaves `renderer` null; GoogleTest then skips the test body but
        // still runs TearDown.
        ASSERT_TRUE(window.Open(config, &error)) << error;
        renderer = std::make_unique<platform::gl::GlRenderer>();
        ASSERT_TRUE(renderer->Init(&error)) << error;
        // The size in drawable pixels can differ from the window size asked for, so renderer and
        // Screen both take it from the window.
        renderer->Resize(window.drawableWidth(), window.drawableHeight());
        engine::Screen::SetSize(window.drawableWidth(), window.drawableHeight());
    }
    void TearDown() override {
        engine::World::Current().Reset();
        // The renderer goes before the window, while the OpenGL context its objects belong to
        // still exists.
        renderer.reset();
        window.Close();
        TestWorld::TearDown();
    }

    engine::Camera* AddCamera(const engine::Vector3& position, const engine::Vector3& lookAt,
                              engine::Vector4 background = {0.1f, 0.2f, 0.3f, 1.0f}) {
        auto* o = engine::GameObject::Create("Main Camera");
        o->SetTag("MainCamera");
        auto* cam = o->AddComponent<engine::Camera>();
        cam->backgroundColor = background;
        // Position comes first, because the direction to `lookAt` depends on where the camera
        // stands.
        o->transform()->SetPosition(position);
        o->transform()->LookAt(lookAt);
        return cam;
    }

    static std::shared_ptr<engine::Material> Colour(engine::Vector4 c, const std::string& shader = "unlit") {
        auto m = std::make_shared<engine::Material>("Test", shader);
        m->color = c;
        return m;
    }

    // A material of the game's tile look, its face picture `margin` inside a side of `edge`.
    static std::shared_ptr<engine::Material> Tile(engine::Vector4 c, float edge = 1.8f, float margin = 0.12f) {
        // With the defaults the face reaches 1.8 / 2 - 0.12 = 0.78 either side of the centre.
        auto m = resources::TileMaterial("Test", nullptr, false, edge, margin);
        m->color = c;
        return m;
    }

    engine::GameObject* AddCube(const engine::Vector3& at, std::shared_ptr<engine::Material> material,
                                float size = 1.0f) {
        auto* o = engine::GameObject::Create("Cube");
        o->transform()->SetPosition(at);
        o->transform()->SetLocalScale(engine::Vector3(size));
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Mesh::Cube();
        r->SetMaterial(std::move(material));
        return o;
    }

    // Pixel at screen point (x, y from the bottom-left) of the last frame.
    engine::Vector4 PixelAt(float x, float y) {
        // An empty picture means nothing was read since the last Draw, so many lookups share one
        // readback.
        if (picture.rgba.empty()) renderer->ReadPixels(picture);
        // Rows are stored from the top: at height 480, y = 0 is row 479.
        int px = static_cast<int>(x), py = picture.height - 1 - static_cast<int>(y);
        // No real pixel is negative, so -1 marks a point off the screen.
        if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) return engine::Vector4(-1.0f);
        const uint8_t* p =
            &picture.rgba[(static_cast<size_t>(py) * static_cast<size_t>(picture.width) + static_cast<size_t>(px)) * 4];
        return engine::Vector4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
    void Draw() {
        picture.rgba.clear();
        builder.Build(list, renderer->width(), renderer->height());
        renderer->Upload(list);
        renderer->Render(list);
        // Cameras requested by hand are drawn in this frame only; the next Draw leaves them out.
        builder.ClearRequests();
    }

    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;
    platform::sdl::SdlWindow window;
    std::unique_ptr<platform::gl::GlRenderer> renderer;
    engine::render::DrawListBuilder builder;
    engine::render::DrawList list;
    platform::gl::Image picture;
};

// Alpha is ignored. Red to green is about 1.41, and PixelAt's off-screen -1 is at least 1.73 from
// any real colour.
inline float Distance(engine::Vector4 a, engine::Vector4 b) {
    return glm::length(engine::Vector3(a) - engine::Vector3(b));
}

}  // namespace render_test
