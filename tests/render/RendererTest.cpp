#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>
#include "engine/ParticleSystem.h"
#include "engine/RenderTexture.h"
#include "engine/Shader.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/gl/AtlasFont.h"
#include "platform/gl/GlImage.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using render_test::Distance;
using render_test::SolidPng;

const Vector4 kBackground(0.1f, 0.2f, 0.3f, 1.0f);

class RendererTest : public render_test::RenderTest {};

TEST_F(RendererTest, BoardOfTilesIsOneInstancedDrawWhateverItsFaces) {
    auto* camera = AddCamera(Vector3(0, 0, -60), Vector3(0, 0, 0), kBackground);
    auto body = Tile(Vector4(0.95f, 0.92f, 0.85f, 1));
    std::vector<std::shared_ptr<engine::Material>> faces;
    const char* names[3] = {"red", "green", "blue"};
    for (int i = 0; i < 3; ++i) {
        auto m = Tile(Vector4(1));
        m->mainTexture = std::make_shared<engine::Texture>(
            names[i], SolidPng(names[i], i == 0 ? 220 : 20, i == 1 ? 220 : 20, i == 2 ? 220 : 20));
        faces.push_back(m);
    }
    auto masked = Tile(Vector4(1));
    masked->mainTexture = faces[0]->mainTexture;
    masked->SetFloat("_Highlight", 1.0f);

    std::vector<engine::GameObject*> tiles;
    for (int i = 0; i < 183; ++i) {
        auto* t = engine::GameObject::Create("Cell");
        t->transform()->SetPosition(
            Vector3(static_cast<float>(i % 9 - 4) * 2.1f, static_cast<float>(i / 9 - 10) * 2.1f, 0));
        auto* r = t->AddComponent<engine::MeshRenderer>();
        // Each tile builds its own mesh, as a prefab does: equal geometry still batches.
        r->mesh = resources::TileMesh(1.8f);
        r->SetMaterials({body, i == 7 ? masked : faces[static_cast<size_t>(i) % 3]});
        tiles.push_back(t);
    }
    masked->SetFloat("_Highlight", 0.0f);
    Draw();
    EXPECT_EQ(renderer->stats().drawCalls, 1) << "bodies and pictures in one pass";
    EXPECT_EQ(renderer->stats().layeredDrawCalls, 1);
    EXPECT_EQ(renderer->stats().instances, 183);
    // A selected tile is drawn by the program with the selection look: one more call, still each
    // tile once.
    masked->SetFloat("_Highlight", 1.0f);
    Draw();
    EXPECT_EQ(renderer->stats().layeredDrawCalls, 2);
    EXPECT_EQ(renderer->stats().instances, 183);

    // Every tile shows where the camera projects its centre, with its own picture.
    int shown = 0;
    for (auto* t : tiles) {
        Vector3 s = camera->WorldToScreenPoint(t->transform()->position());
        if (Distance(PixelAt(s.x, s.y), kBackground) > 0.2f) ++shown;
    }
    EXPECT_EQ(shown, 183);
    Vector3 red = camera->WorldToScreenPoint(tiles[0]->transform()->position());
    Vector3 green = camera->WorldToScreenPoint(tiles[1]->transform()->position());
    EXPECT_GT(PixelAt(red.x, red.y).r, PixelAt(red.x, red.y).g + 0.3f);
    EXPECT_GT(PixelAt(green.x, green.y).g, PixelAt(green.x, green.y).r + 0.3f);
    // The selected look differs from the same face unselected.
    Vector3 sel = camera->WorldToScreenPoint(tiles[7]->transform()->position());
    Vector3 plainRed = camera->WorldToScreenPoint(tiles[3]->transform()->position());
    EXPECT_GT(Distance(PixelAt(sel.x, sel.y), PixelAt(plainRed.x, plainRed.y)), 0.15f);
}

TEST_F(RendererTest, WorldIsLeftHandedAndBackFacesAreCulled) {
    auto* camera = AddCamera(Vector3(0, 0, -10), Vector3(0, 0, 0), kBackground);
    const Vector4 red(1, 0, 0, 1);
    // A quad faces -z, towards this camera; turned half round it shows its back and is culled.
    auto* front = engine::GameObject::Create("Front");
    front->transform()->SetPosition(Vector3(-2, 1, 0));
    auto* fr = front->AddComponent<engine::MeshRenderer>();
    fr->mesh = engine::Mesh::Quad();
    fr->SetMaterial(Colour(red));
    auto* back = engine::GameObject::Create("Back");
    back->transform()->SetPosition(Vector3(2, 1, 0));
    back->transform()->SetEulerAngles(Vector3(0, 180, 0));
    auto* br = back->AddComponent<engine::MeshRenderer>();
    br->mesh = engine::Mesh::Quad();
    br->SetMaterial(Colour(red));
    Draw();

    Vector3 f = camera->WorldToScreenPoint(front->transform()->position());
    Vector3 b = camera->WorldToScreenPoint(back->transform()->position());
    EXPECT_LT(f.x, kWidth / 2.0f);  // +x is to the camera's right
    EXPECT_GT(f.y, kHeight / 2.0f);
    EXPECT_LT(Distance(PixelAt(f.x, f.y), red), 0.05f);
    EXPECT_LT(Distance(PixelAt(b.x, b.y), kBackground), 0.05f);
    // Mirrored positions of the visible quad show nothing: the picture is not flipped.
    EXPECT_LT(Distance(PixelAt(kWidth - f.x, f.y), kBackground), 0.05f);
    EXPECT_LT(Distance(PixelAt(f.x, kHeight - f.y), kBackground), 0.05f);
}

// The other camera draws into all of its target or into a part of it (as a mirror's does, to
// keep the view's proportions): either way the mirror finds each point at its screen position.
TEST_F(RendererTest, CameraTargetsRenderFirstAndMirrorsShowThemAtScreenPosition) {
    for (const Vector4 rect : {Vector4(0, 0, 1, 1), Vector4(0, 0, 0.5f, 1), Vector4(0.25f, 0.5f, 0.75f, 0.5f)}) {
        SCOPED_TRACE(testing::Message() << "rect " << rect.x << " " << rect.y << " " << rect.z << " " << rect.w);
        engine::World::Current().Reset();
        auto* main = AddCamera(Vector3(0, 0, -10), Vector3(0, 0, 0), kBackground);
        main->cullingMask = ~(1u << 8);  // the red cube is on layer 8: only the other camera sees it
        main->depth = 0;
        auto* reflObj = engine::GameObject::Create("Reflection Camera");
        auto* refl = reflObj->AddComponent<engine::Camera>();
        refl->depth = 5;  // drawn before the screen camera all the same, because it has a target
        refl->backgroundColor = Vector4(0, 0, 0, 1);
        refl->cullingMask = ~(1u << 4);  // never the mirror itself
        refl->targetTexture = std::make_shared<engine::RenderTexture>(128, 128);
        refl->rect = rect;
        reflObj->transform()->SetPosition(Vector3(0, 0, -10));
        reflObj->transform()->LookAt(Vector3(0, 0, 0));
        refl->SetProjectionMatrix(main->projectionMatrix());

        AddCube(Vector3(0, 0, 5), Colour(Vector4(1, 0, 0, 1)), 2.0f)->SetLayer(8);
        auto mirror = Colour(Vector4(1), "mirror");
        mirror->SetTexture("_ReflectionTex", refl->targetTexture);
        auto* surface = engine::GameObject::Create("Mirror");
        surface->SetLayer(4);
        surface->transform()->SetLocalScale(Vector3(6, 6, 1));
        auto* r = surface->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Mesh::Quad();
        r->SetMaterial(mirror);
        Draw();

        EXPECT_EQ(renderer->stats().cameras, 2);
        Vector3 centre = main->WorldToScreenPoint(Vector3(0, 0, 5));
        Vector4 c = PixelAt(centre.x, centre.y);
        EXPECT_GT(c.r, 0.5f);
        EXPECT_LT(c.g, 0.2f);
        // Its reflection is whole to the edges (the mirror samples only where the other camera drew).
        for (const Vector3 at : {Vector3(0.9f, 0.9f, 4.0f), Vector3(-0.9f, -0.9f, 4.0f)}) {
            Vector3 corner = main->WorldToScreenPoint(at);
            EXPECT_GT(PixelAt(corner.x, corner.y).r, 0.5f);
        }
        // Off the cube the mirror shows the other camera's black background, not ours.
        for (const Vector3 at : {Vector3(2.6f, 2.6f, 0), Vector3(-2.6f, -2.6f, 0), Vector3(1.6f, 0, 4)}) {
            Vector3 edge = main->WorldToScreenPoint(at);
            EXPECT_LT(Distance(PixelAt(edge.x, edge.y), Vector4(0, 0, 0, 1)), 0.1f);
        }
        EXPECT_EQ(renderer->stats().targetPasses, 1);

        // Before it has a reflection a mirror shows half its own colour, not an unbound texture.
        auto bare = Colour(Vector4(0.8f, 0.4f, 1.0f, 1.0f), "mirror");
        r->SetMaterial(bare);
        refl->SetEnabled(false);
        Draw();
        Vector3 edge = main->WorldToScreenPoint(Vector3(2.6f, 2.6f, 0));
        EXPECT_LT(Distance(PixelAt(edge.x, edge.y), Vector4(0.4f, 0.2f, 0.5f, 1.0f)), 0.03f);
    }
}

// A shader the game brings sees both layers of a draw, its parameters by name and a program
// of its own for each set of its switches; its draws of one variant are one call.
TEST_F(RendererTest, CustomShaderSeesBothLayersItsParametersAndItsSwitches) {
    auto* camera = AddCamera(Vector3(0, 0, -10), Vector3(0, 0, 0), kBackground);
    auto shader = std::make_shared<engine::Shader>("Probe", R"(
void main() {
#if PLAIN
    fragColor = vec4(0.0, 0.0, 1.0, 1.0);
#else
    fragColor = vec4(vColor1.rgb * vParams0.y, 1.0);
#endif
})",
                                                   std::vector<std::string>{"_Plain", "_Gain"},
                                                   std::vector<engine::Shader::Switch>{{"PLAIN", "_Plain"}});
    shader->lit = false;
    auto body = std::make_shared<engine::Material>("Body", shader);
    body->SetFloat("_Gain", 0.5f);
    auto plain = std::make_shared<engine::Material>("Plain", shader);
    plain->SetFloat("_Plain", 1.0f);
    auto over = Colour(Vector4(0, 1, 0, 1));
    const float ys[3] = {-3.0f, 0.0f, 3.0f};
    for (int i = 0; i < 3; ++i) {
        auto* o = engine::GameObject::Create("Probe");
        o->transform()->SetPosition(Vector3(0, ys[i], 0));
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Mesh::Box(2.0f);
        r->SetMaterials({i == 2 ? plain : body, over});
    }
    Draw();
    EXPECT_EQ(renderer->stats().layeredDrawCalls, 2) << "two variants";
    EXPECT_EQ(renderer->stats().instances, 3);
    for (int i = 0; i < 3; ++i) {
        const Vector3 at = camera->WorldToScreenPoint(Vector3(0, ys[i], -1.0f));
        const Vector4 expected = i == 2 ? Vector4(0, 0, 1, 1) : Vector4(0, 0.5f, 0, 1);
        EXPECT_LT(Distance(PixelAt(at.x, at.y), expected), 0.02f) << i;
    }
}

TEST_F(RendererTest, CameraRenderedByHandDrawsBeforeTheNextFrame) {
    AddCamera(Vector3(0, 0, -10), Vector3(0, 0, 0), kBackground);
    auto* o = engine::GameObject::Create("Hand Camera");
    auto* hand = o->AddComponent<engine::Camera>();
    hand->SetEnabled(false);  // as a mirror keeps its reflection camera
    hand->targetTexture = std::make_shared<engine::RenderTexture>(64, 64);
    engine::Camera::SetRenderHandler([this](engine::Camera& c) { builder.Request(c); });
    hand->Render();
    hand->Render();  // asked twice, drawn once
    Draw();
    engine::Camera::SetRenderHandler(nullptr);
    EXPECT_EQ(renderer->stats().cameras, 2);
    EXPECT_EQ(renderer->stats().targetPasses, 1);
    Draw();
    EXPECT_EQ(renderer->stats().cameras, 1);
}

TEST_F(RendererTest, InterfaceDrawsOverTheWorldWithPressedButtonsDarker) {
    AddCamera(Vector3(0, 0, -10), Vector3(0, 0, 0), kBackground);
    AddCube(Vector3(0, 0, 0), Colour(Vector4(0, 1, 0, 1)), 4.0f);
    std::string source;
    auto font = platform::gl::AtlasFont::LoadDefault(&source);
    ASSERT_TRUE(font) << source;
    engine::ui::Font::Install(font);
    renderer->SetFont(font);

    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    auto addPanel = [&](const std::string& name, Vector3 at, Vector4 colour) {
        auto* o = engine::GameObject::Create(name);
        o->transform()->SetParent(canvas->transform(), false);
        o->transform()->SetLocalPosition(at);
        o->AddComponent<engine::ui::RectTransform>()->size = Vector2(300, 200);
        o->AddComponent<engine::ui::Image>()->SetColor(colour);
        return o;
    };
    // Canvas units are 1080 to the screen width; its centre is the screen's.
    addPanel("Panel", Vector3(0, 0, 0), Vector4(1, 1, 1, 1));
    auto* button = addPanel("Button", Vector3(0, 600, 0), Vector4(1, 1, 1, 1));
    button->AddComponent<engine::ui::Button>()->SetPressed(true);
    auto* label = engine::GameObject::Create("Label");
    label->transform()->SetParent(canvas->transform(), false);
    label->transform()->SetLocalPosition(Vector3(0, -600, 0));
    label->AddComponent<engine::ui::RectTransform>()->size = Vector2(1000, 300);
    auto* text = label->AddComponent<engine::ui::Text>();
    text->SetFontSize(200);
    text->SetColor(Vector4(1, 1, 0, 1));
    text->SetText("HHHH");
    engine::World::Current().RunFrame(0.016f);  // places the canvas
    Draw();

    Vector4 panel = PixelAt(kWidth / 2.0f, kHeight / 2.0f);
    EXPECT_LT(Distance(panel, Vector4(1, 1, 1, 1)), 0.05f);  // over the green cube
    float s = kWidth / 1080.0f;
    Vector4 pressed = PixelAt(kWidth / 2.0f, kHeight / 2.0f + 600 * s);
    EXPECT_LT(pressed.r, 0.85f);
    EXPECT_GT(pressed.r, 0.5f);
    // The text's strokes are yellow somewhere across its line, the gaps show the background.
    int yellow = 0;
    for (int x = 0; x < kWidth; ++x) {
        Vector4 p = PixelAt(static_cast<float>(x), kHeight / 2.0f - 600 * s);
        if (p.r > 0.8f && p.g > 0.8f && p.b < 0.3f) ++yellow;
    }
    EXPECT_GT(yellow, 10);
    EXPECT_LT(yellow, kWidth - 10);
    engine::ui::Font::Install(nullptr);
}

TEST_F(RendererTest, SpritesAndParticlesShowWhereTheyAre) {
    auto* camera = AddCamera(Vector3(0, 0, -10), Vector3(0, 0, 0), kBackground);
    auto* sprite = engine::GameObject::Create("Sprite");
    sprite->transform()->SetPosition(Vector3(-2, 0, 0));
    auto texture = std::make_shared<engine::Texture>("blue", SolidPng("blue_sprite", 0, 0, 255));
    auto* sr = sprite->AddComponent<engine::SpriteRenderer>();
    sr->SetSprite(std::make_shared<engine::Sprite>("blue", texture, Vector2(100, 100)));

    auto* burst = engine::GameObject::Create("Burst");
    burst->transform()->SetPosition(Vector3(2, 0, 0));
    auto* ps = burst->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->startSpeed = 0.0f;
    ps->shapeRadius = 0.0f;
    ps->startSize = 1.5f;
    ps->startColor = Vector4(1, 1, 1, 1);
    ps->Emit(5);
    Draw();

    Vector3 s = camera->WorldToScreenPoint(sprite->transform()->position());
    Vector4 sp = PixelAt(s.x, s.y);
    EXPECT_GT(sp.b, 0.9f);
    EXPECT_LT(sp.r, 0.1f);
    Vector3 p = camera->WorldToScreenPoint(burst->transform()->position());
    EXPECT_GT(PixelAt(p.x, p.y).r, kBackground.r + 0.5f);  // additive, brighter than the sky
}

}  // namespace

namespace {
class SelectedLookTest : public render_test::RenderTest {};
}  // namespace

// The selected look is drawn by the tile shader over the tile's own picture: warmer all over,
// with a gold border at the edge of the face, and nothing of it on an unselected tile.
TEST_F(SelectedLookTest, SelectedTileIsWarmWithAGoldBorderOverItsOwnPicture) {
    auto* camera = AddCamera(Vector3(0, 0, -12), Vector3(0, 0, 0), kBackground);
    auto ivory = std::make_shared<engine::Texture>("ivory", SolidPng("ivory", 240, 236, 222));
    auto body = Tile(Vector4(0.95f, 0.92f, 0.85f, 1));
    std::shared_ptr<engine::Material> looks[2];
    for (int look = 0; look < 2; ++look) {
        looks[look] = Tile(Vector4(1));
        looks[look]->mainTexture = ivory;
        if (look == 1) looks[look]->SetFloat("_Highlight", 1.0f);
    }
    engine::GameObject* tiles[2];
    for (int look = 0; look < 2; ++look) {
        tiles[look] = engine::GameObject::Create("Cell");
        tiles[look]->transform()->SetPosition(Vector3(look == 0 ? -1.5f : 1.5f, 0, 0));
        auto* r = tiles[look]->AddComponent<engine::MeshRenderer>();
        r->mesh = resources::TileMesh(1.8f);
        r->SetMaterials({body, looks[look]});
    }
    Draw();
    auto warmth = [](const Vector4& c) { return c.r - c.b; };
    Vector4 centre[2], edge[2];
    for (int look = 0; look < 2; ++look) {
        const Vector3 p = tiles[look]->transform()->position();
        const Vector3 c = camera->WorldToScreenPoint(p);
        // Just inside the face picture's left edge, on the side facing the camera (the face spans
        // 0.78 either side of the centre).
        const Vector3 e = camera->WorldToScreenPoint(p + Vector3(-0.75f, 0, -0.9f));
        centre[look] = PixelAt(c.x, c.y);
        edge[look] = PixelAt(e.x, e.y);
    }
    EXPECT_LT(Distance(centre[0], edge[0]), 0.12f) << "an unselected face is its picture, edge to edge";
    EXPECT_GT(warmth(centre[1]), warmth(centre[0]) + 0.12f) << "warm all over";
    EXPECT_GT(edge[1].r, 0.85f) << "gold border";
    EXPECT_LT(edge[1].b, 0.35f) << "gold border";
}

namespace {

// A picture of four colours, one a quarter: red top left, green top right, blue bottom left,
// white bottom right.
// A 32x32 picture whose pixel at (x, y), rows from the top, `colour` writes.
template <typename Colour>
std::string TestPng(const std::string& name, Colour colour) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tritile_render_test";
    std::filesystem::create_directories(dir);
    std::string path = (dir / name).string();
    std::vector<uint8_t> px(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = &px[static_cast<size_t>(y * 32 + x) * 4];
            colour(x, y, p);
            p[3] = 255;
        }
    platform::gl::WritePng(path, 32, 32, px.data());
    return path;
}

std::string QuartersPng() {
    return TestPng("quarters.png", [](int x, int y, uint8_t* p) {
        const bool right = x >= 16, bottom = y >= 16;  // rows top first, as PNGs store them
        p[0] = (!right && !bottom) || (right && bottom) ? 230 : 20;
        p[1] = (right && !bottom) || (right && bottom) ? 230 : 20;
        p[2] = (!right && bottom) || (right && bottom) ? 230 : 20;
    });
}

std::string GreyPng() {
    return TestPng("grey.png", [](int, int, uint8_t* p) { p[0] = p[1] = p[2] = 128; });
}

class TilePictureTest : public render_test::RenderTest {};

}  // namespace

// On the screen, whatever way a tile stands in its level, the side facing the player shows its
// picture the right way round and, with the turn the board gives the mesh, top up.
TEST_F(TilePictureTest, FrontSideShowsThePictureUnmirroredAndTopUp) {
    auto* camera = AddCamera(Vector3(0, 0, -14), Vector3(0, 0, 0), kBackground);
    auto face = Tile(Vector4(1));
    // Framed by a grey body picture, as the game's faces are by theirs.
    face->mainTexture = resources::TileFacePicture("quarters", QuartersPng(), GreyPng(), 1.8f, 0.12f);
    auto body = Tile(Vector4(0.5f, 0.5f, 0.5f, 1));
    const Vector3 rotations[] = {{0, 0, 0}, {270, 0, 0}, {0, 0, 180}, {270, 90, 0}, {90, 0, 0}, {0, 0, 30}};
    std::vector<engine::GameObject*> tiles;
    for (size_t i = 0; i < std::size(rotations); ++i) {
        auto* t = engine::GameObject::Create("Cell");
        t->transform()->SetPosition(Vector3(static_cast<float>(i % 3) * 3.0f - 3.0f, i < 3 ? 2.0f : -2.0f, 0));
        const engine::Quaternion q = engine::EulerToQuaternion(rotations[i]);
        t->transform()->SetRotation(q);
        auto* r = t->AddComponent<engine::MeshRenderer>();
        r->mesh = resources::TileMesh(1.8f);
        r->meshRotation = engine::UprightCubeTurn(q);
        r->SetMaterials({body, face});
        tiles.push_back(t);
    }
    Draw();
    const Vector4 red(0.9f, 0.08f, 0.08f, 1), green(0.08f, 0.9f, 0.08f, 1), blue(0.08f, 0.08f, 0.9f, 1);
    for (size_t i = 0; i < tiles.size(); ++i) {
        // Points on the front side (the face sits 0.902 in front of the centre), a quarter in
        // from each corner of the picture, along the screen's axes.
        const Vector3 c = tiles[i]->transform()->position() + Vector3(0, 0, -0.902f);
        auto at = [&](float dx, float dy) {
            const Vector3 s = camera->WorldToScreenPoint(c + Vector3(dx, dy, 0));
            return PixelAt(s.x, s.y);
        };
        // The 30-degree tile leans: sample along its own turned axes instead.
        const float a = i == 5 ? 30.0f * engine::kDeg2Rad : 0.0f;
        auto turned = [&](float dx, float dy) {
            return at(dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a));
        };
        const std::string what = "tile at (" + std::to_string(int(rotations[i].x)) + ", " +
                                 std::to_string(int(rotations[i].y)) + ", " + std::to_string(int(rotations[i].z)) + ")";
        EXPECT_LT(Distance(turned(-0.4f, 0.4f), red), 0.35f) << what << ": red at the top left";
        EXPECT_LT(Distance(turned(0.4f, 0.4f), green), 0.35f) << what << ": green at the top right";
        EXPECT_LT(Distance(turned(-0.4f, -0.4f), blue), 0.35f) << what << ": blue at the bottom left";
        // Outside the picture (it spans 0.78 either side), the rim shows the grey body.
        for (const Vector4 rim : {turned(-0.86f, 0.0f), turned(0.86f, 0.3f), turned(0.2f, -0.86f)}) {
            const float spread = std::max({rim.r, rim.g, rim.b}) - std::min({rim.r, rim.g, rim.b});
            EXPECT_LT(spread, 0.1f) << what << ": the body's rim";
            EXPECT_GT(rim.r, 0.3f) << what << ": the body's rim, not the background";
        }
    }
}

namespace {

// The glyph atlas keeps one channel: whichever of a picture's channels carries coverage.
TEST(CoverageTest, ReadsTheChannelThatCarriesCoverageWhateverThePictureStores) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tritile_render_test";
    std::filesystem::create_directories(dir);
    // Two pixels each: the first half covered, the second fully.
    struct Case {
        const char* what;
        int channels;
        std::vector<uint8_t> pixels;
        uint8_t expected[2];
    } cases[] = {
        {"grey", 1, {128, 255}, {128, 255}},
        {"grey with alpha", 2, {255, 128, 0, 255}, {128, 255}},
        {"colour", 3, {10, 20, 30, 40, 50, 60}, {255, 255}},
        {"colour with alpha", 4, {255, 255, 255, 128, 0, 0, 0, 255}, {128, 255}},
    };
    for (const Case& c : cases) {
        const std::string path = (dir / ("coverage" + std::to_string(c.channels) + ".png")).string();
        ASSERT_TRUE(stbi_write_png(path.c_str(), 2, 1, c.channels, c.pixels.data(), 2 * c.channels)) << c.what;
        platform::gl::Coverage coverage;
        ASSERT_TRUE(platform::gl::LoadCoverage(path, coverage)) << c.what;
        EXPECT_EQ(coverage.width, 2) << c.what;
        EXPECT_EQ(coverage.height, 1) << c.what;
        EXPECT_EQ(coverage.alpha, std::vector<uint8_t>(c.expected, c.expected + 2)) << c.what;
    }
    platform::gl::Coverage missing;
    std::string error;
    EXPECT_FALSE(platform::gl::LoadCoverage((dir / "no such picture.png").string(), missing, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
