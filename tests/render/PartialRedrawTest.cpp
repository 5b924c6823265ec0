#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/gl/AtlasFont.h"
#include "state/Startup.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using engine::render::PixelRect;

// Three renderers in one window's context. `partial` renders every frame through
// RenderChanges, as the game does; `fresh` forgets each time and draws the frame whole into its
// kept picture (what `partial` did on its first small change); `whole` draws it whole to the
// screen. `partial` must show exactly `fresh`'s pixels. Against `whole` the kept picture may
// round a little otherwise: a driver may raster the window's framebuffer upside down (Mesa
// does), which moves where a pixel's texture coordinates land by a hair.
class PartialRedrawTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        render_test::UseOffscreenDrivers();
        std::string source;
        font = platform::gl::AtlasFont::LoadDefault(&source);
        ASSERT_TRUE(font) << source;
        engine::ui::Font::Install(font);
    }
    void TearDown() override {
        engine::World::Current().Reset();
        Close();
        engine::ui::Font::Install(nullptr);
        TestWorld::TearDown();
    }
    // False when the driver gives no window with that many samples.
    bool Open(int samples) {
        Close();
        platform::sdl::SdlWindow::Config config;
        config.width = kWidth;
        config.height = kHeight;
        config.hidden = true;
        config.samples = samples;
        std::string error;
        EXPECT_TRUE(window.Open(config, &error)) << error;
        if (window.samples() != samples) return false;
        for (auto* r : {&partial, &fresh, &whole}) {
            *r = std::make_unique<platform::gl::GlRenderer>();
            EXPECT_TRUE((*r)->Init(&error)) << error;
            (*r)->SetFont(font);
        }
        Resize(window.drawableWidth(), window.drawableHeight());
        return true;
    }
    void Close() {
        partial.reset();
        fresh.reset();
        whole.reset();
        window.Close();
    }
    void Resize(int width, int height) {
        for (auto* r : {&partial, &fresh, &whole}) (*r)->Resize(width, height);
        engine::Screen::SetSize(width, height);
    }
    static size_t Differing(const platform::gl::Image& a, const platform::gl::Image& b, int levels) {
        if (a.rgba.size() != b.rgba.size()) return a.rgba.size() + b.rgba.size();
        size_t n = 0;
        for (size_t i = 0; i < a.rgba.size(); i += 4)
            for (size_t c = i; c < i + 3; ++c)
                if (std::abs(int{a.rgba[c]} - int{b.rgba[c]}) > levels) {
                    ++n;
                    break;
                }
        return n;
    }
    // Draws the world as it is the three ways; the partial renderer's stats of it.
    platform::gl::FrameStats Draw(const std::string& what) {
        builder.Build(list, partial->width(), partial->height());
        builder.ClearRequests();
        partial->Upload(list);
        partial->RenderChanges(list);
        const platform::gl::FrameStats stats = partial->stats();
        platform::gl::Image shown, kept, drawn;
        EXPECT_TRUE(partial->ReadPixels(shown));
        fresh->BeginScene();
        for (int i = 0; i < 2; ++i) {
            fresh->Upload(before);
            fresh->RenderChanges(before);
        }
        fresh->Upload(list);
        fresh->RenderChanges(list);
        EXPECT_TRUE(fresh->ReadPixels(kept));
        whole->Upload(list);
        whole->Render(list);
        EXPECT_TRUE(whole->ReadPixels(drawn));
        // Drawn straight to the screen, it is the whole frame's picture there.
        EXPECT_EQ(Differing(shown, stats.copied ? kept : drawn, 0), 0u)
            << what << ": pixels unlike the whole frame's " << (stats.copied ? "in the kept picture" : "on the screen");
        if (window.samples() == 0) {
            EXPECT_LE(Differing(shown, drawn, 1) * 1000, shown.rgba.size() / 4)
                << what << ": pixels unlike the whole frame's on the screen";
        }
        before = list;
        return stats;
    }
    int64_t ScreenArea() const { return int64_t{partial->width()} * partial->height(); }

    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;
    std::shared_ptr<platform::gl::AtlasFont> font;
    platform::sdl::SdlWindow window;
    std::unique_ptr<platform::gl::GlRenderer> partial, fresh, whole;
    engine::render::DrawListBuilder builder;
    engine::render::DrawList list, before;
};

// The start scene's bar fills while nothing else moves: after its first picture only the bar's
// rectangle is drawn, with and without multisampling, and again whole once the size changes.
TEST_F(PartialRedrawTest, StartSceneRedrawsItsBarAsAWholeRedrawWould) {
    for (int samples : {0, 4}) {
        if (!Open(samples)) {
            std::printf("no window with %d samples per pixel here: not tried\n", samples);
            continue;
        }
        const std::string with = " (" + std::to_string(samples) + " samples)";
        state::StartupFlags::StartTimeOrg = state::StartupFlags::StartTime = 7.0f;
        engine::World::Current().LoadSceneNow("Start");
        before.Clear();  // of the world before: its pictures are gone
        int small = 0;
        for (int frame = 0; frame < 40; ++frame) {
            if (frame == 24) Resize(200, 360);
            engine::World::Current().RunFrame(1.0f / 30.0f);
            const platform::gl::FrameStats stats = Draw("frame " + std::to_string(frame) + with);
            if (frame == 24) {
                EXPECT_EQ(stats.redrawn, (PixelRect{0, 0, 200, 360})) << "resized" << with;
            }
            if (stats.copied && stats.redrawn.area() * 20 < ScreenArea()) ++small;
        }
        EXPECT_GE(small, 30) << "frames that drew only the bar" << with;
        engine::World::Current().Reset();
    }
}

// A change of the whole view is drawn straight to the screen, without the copy, and so is a
// single small change of the interface; from the second small change in a row the frames go
// through the kept picture, and a frame that changes nothing only shows it again.
TEST_F(PartialRedrawTest, OnlySmallChangesThatGoOnGoThroughTheKeptPicture) {
    ASSERT_TRUE(Open(0));
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->AddComponent<engine::Camera>()->backgroundColor = Vector4(0.1f, 0.2f, 0.3f, 1.0f);
    cameraObject->transform()->SetPosition(Vector3(0, 0, -10));
    auto* cube = engine::GameObject::Create("Cube");
    auto* r = cube->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Cube();
    r->SetMaterial(std::make_shared<engine::Material>("Red", "unlit"));
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    auto* dot = engine::GameObject::Create("Dot");
    dot->transform()->SetParent(canvas->transform(), false);
    dot->AddComponent<engine::ui::RectTransform>()->size = Vector2(60, 60);
    auto* image = dot->AddComponent<engine::ui::Image>();
    engine::World::Current().RunFrame(0.016f);

    struct Case {
        const char* what;
        std::function<void()> change;
        bool copied;
        bool small;  // a twentieth of the screen or less drawn anew
    };
    const Case cases[] = {
        {"the first frame", [] {}, false, false},
        {"the interface's dot", [&] { image->SetColor(Vector4(1, 1, 0, 1)); }, false, false},
        {"the dot again: the kept picture is drawn whole", [&] { image->SetColor(Vector4(0, 1, 1, 1)); }, true, false},
        {"and again", [&] { image->SetColor(Vector4(1, 1, 1, 1)); }, true, true},
        {"nothing", [] {}, true, true},
        {"the cube turns", [&] { cube->transform()->Rotate(Vector3(20, 30, 0)); }, false, false},
        {"the cube turns on", [&] { cube->transform()->Rotate(Vector3(20, 30, 0)); }, false, false},
        {"the dot once more", [&] { image->SetColor(Vector4(1, 0, 1, 1)); }, false, false},
        {"and again", [&] { image->SetColor(Vector4(1, 1, 0, 1)); }, true, false},
        {"and again", [&] { image->SetColor(Vector4(0, 1, 0, 1)); }, true, true},
        {"the window's size", [&] { Resize(180, 320); }, false, false},
    };
    for (const Case& c : cases) {
        c.change();
        engine::World::Current().RunFrame(0.016f);
        const platform::gl::FrameStats stats = Draw(c.what);
        EXPECT_EQ(stats.copied, c.copied) << c.what;
        EXPECT_EQ(stats.redrawn.area() * 20 <= ScreenArea(), c.small) << c.what;
    }
}

// A mirror draws its reflection and the bands round it each with a scissor of its own: in a
// frame that redraws only a dot over it, they keep within the dot's rectangle, so the panel
// over the mirror elsewhere is not drawn over.
TEST_F(PartialRedrawTest, AMirrorUnderAChangingDotIsRedrawnOnlyThere) {
    ASSERT_TRUE(Open(0));
    auto* main = engine::GameObject::Create("Main Camera");
    auto* camera = main->AddComponent<engine::Camera>();
    camera->backgroundColor = Vector4(0.1f, 0.2f, 0.3f, 1.0f);
    camera->cullingMask = ~(1u << 8);
    main->transform()->SetPosition(Vector3(0, 0, -10));
    auto* reflectionObject = engine::GameObject::Create("Reflection Camera");
    auto* reflection = reflectionObject->AddComponent<engine::Camera>();
    reflection->backgroundColor = Vector4(0, 0, 0, 1);
    reflection->cullingMask = ~(1u << 4);
    reflection->targetTexture = std::make_shared<engine::RenderTexture>(128, 128);
    reflectionObject->transform()->SetPosition(Vector3(0, 0, -10));
    reflection->SetProjectionMatrix(camera->projectionMatrix());
    // What the reflection shows covers only its middle: the mirror draws it there, bands round it.
    auto* cube = engine::GameObject::Create("Cube");
    cube->SetLayer(8);
    cube->transform()->SetPosition(Vector3(0, 0, 5));
    auto* cubeRenderer = cube->AddComponent<engine::MeshRenderer>();
    cubeRenderer->mesh = engine::Mesh::Cube();
    auto red = std::make_shared<engine::Material>("Red", "unlit");
    red->color = Vector4(1, 0, 0, 1);
    cubeRenderer->SetMaterial(red);
    auto mirror = std::make_shared<engine::Material>("Mirror", "mirror");
    mirror->SetTexture("_ReflectionTex", reflection->targetTexture);
    auto* surface = engine::GameObject::Create("Mirror");
    surface->SetLayer(4);
    surface->transform()->SetLocalScale(Vector3(8, 8, 1));
    auto* surfaceRenderer = surface->AddComponent<engine::MeshRenderer>();
    surfaceRenderer->mesh = engine::Mesh::Quad();
    surfaceRenderer->SetMaterial(mirror);

    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    auto add = [&](const char* name, Vector3 at, Vector4 colour) {
        auto* o = engine::GameObject::Create(name);
        o->transform()->SetParent(canvas->transform(), false);
        o->transform()->SetLocalPosition(at);
        o->AddComponent<engine::ui::RectTransform>()->size = Vector2(120, 120);
        auto* image = o->AddComponent<engine::ui::Image>();
        image->SetColor(colour);
        return image;
    };
    add("Panel", Vector3(250, 250, 0), Vector4(1, 1, 1, 0.5f));
    auto* dot = add("Dot", Vector3(0, 0, 0), Vector4(1, 1, 0, 1));
    engine::World::Current().RunFrame(0.016f);

    // The first frame, a single change: drawn whole; the second change: the kept picture is drawn
    // whole; each change after it: only the dot's rectangle.
    const Vector4 colours[] = {Vector4(1, 1, 0, 1), Vector4(0, 1, 1, 1), Vector4(1, 0, 1, 1),
                               Vector4(0, 1, 0, 1), Vector4(1, 0, 0, 1), Vector4(0, 0, 1, 1)};
    int small = 0;
    for (const Vector4& colour : colours) {
        dot->SetColor(colour);
        engine::World::Current().RunFrame(0.016f);
        const platform::gl::FrameStats stats = Draw("the dot over the mirror");
        EXPECT_EQ(stats.targetPasses, 1);
        if (stats.copied && stats.redrawn.area() * 20 <= ScreenArea()) ++small;
    }
    EXPECT_EQ(small, 3);
}

}  // namespace
