// Programs kept as driver binaries between starts, and pictures with mip levels made on upload.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/gl/AtlasFont.h"
#include "platform/gl/GlImage.h"
#include "platform/gl/GlProgramCache.h"
#include "platform/gl/GlShaders.h"
#include "platform/gl/GlTextureCache.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using platform::gl::ProgramCache;

namespace fs = std::filesystem;

// Hands back a path with nothing at it: whatever an earlier run left is removed, and the folder
// itself is not created. A test that needs the folder or its parent has to make it first; removing
// a path that is not there is no error, so a first run works the same way.
fs::path FreshDir(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / "tritile_render_test" / name;
    fs::remove_all(dir);
    return dir;
}

// Program 0 counts as not linked. The query is skipped for it, as it would only raise a GL error.
bool Linked(GLuint program) {
    GLint ok = 0;
    if (program) glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok != 0;
}

// A program of its own, so that the game's shaders may change freely.
const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
void main() { gl_Position = vec4(aPosition, 1.0); }
)";
// ES fragment shaders have no default precision for floats, so without the precision line this
// source would not compile.
const char* const kFragment = R"(#version 300 es
precision mediump float;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Build, File and Load all go by the same pair of sources, so within a test they speak of one and
// the same cache entry. Both Build and Load hand over a program that the test must delete.
class ProgramCacheTest : public render_test::RenderTest {
protected:
    // The directory is set through a static call and would outlast the test, so it is cleared here
    // for whichever test runs next.
    void TearDown() override {
        ProgramCache::SetDirectory("");
        RenderTest::TearDown();
    }
    // Goes through the ordinary build path, which the tests count on to leave the binary at File()
    // as well. A failed link is reported here with the driver's message, so callers can delete the
    // result without checking it.
    GLuint Build() {
        std::string error;
        GLuint p = platform::gl::BuildProgram(kVertex, kFragment, &error);
        EXPECT_TRUE(Linked(p)) << error;
        return p;
    }
    std::string File() const { return ProgramCache::FileFor(kVertex, kFragment); }
    GLuint Load() const { return ProgramCache::Load(kVertex, kFragment); }
};

// Runs the entry through its whole life: absent, written by a build, loaded, then damaged in two
// ways and replaced each time.
TEST_F(ProgramCacheTest, ALinkedProgramIsLoadedOnTheNextStartAndADamagedOneIsBuiltAgain) {
    ProgramCache::SetDirectory(FreshDir("programs").string());
    // An empty directory is an ordinary miss, answered with 0.
    EXPECT_EQ(Load(), 0u);
    // Only the file left by the build matters here. With the program deleted, the next Load can
    // have nothing but the file to work from.
    glDeleteProgram(Build());
    ASSERT_TRUE(fs::exists(File()));
    GLuint loaded = Load();
    EXPECT_TRUE(Linked(loaded));
    glDeleteProgram(loaded);

    // Cut short, or one byte of the driver's part changed: not given to the driver, built from
    // source again and the file replaced.
    const auto whole = fs::file_size(File());
    for (const char* damage : {"cut", "flipped"}) {
        if (std::string(damage) == "cut") {
            // Seven bytes short, so the length alone differs from what was written.
            fs::resize_file(File(), whole - 7);
        } else {
            // Opened for both reading and writing so that the file is not emptied: a plain output
            // stream would truncate it.
            std::fstream f(File(), std::ios::in | std::ios::out | std::ios::binary);
            // Third byte from the end: in a file of 1000 bytes, the one at offset 997. Put
            // overwrites it in place and the length stays the same, so this damage can only be
            // noticed from the content.
            f.seekp(static_cast<std::streamoff>(whole - 3));
            f.put('\x5a');
        }
        EXPECT_EQ(Load(), 0u) << damage;
        // This build has to put a good file back. The size check below compares it with the first
        // one, and the second round then damages the file written here.
        glDeleteProgram(Build());
        EXPECT_EQ(fs::file_size(File()), whole) << damage;
        loaded = Load();
        EXPECT_TRUE(Linked(loaded)) << damage;
        glDeleteProgram(loaded);
    }
}

// The real check sits inside Build, which expects a linked program although its binary has nowhere
// to go. The miss from Load afterwards shows that nothing was stored.
TEST_F(ProgramCacheTest, ACacheThatCannotBeWrittenOnlyMeansCompilingEachTime) {
    fs::path dir = FreshDir("programs-blocked");
    // FreshDir makes no folders, and the stream below cannot create a file in a missing one.
    fs::create_directories(dir.parent_path());
    // An ordinary file now holds the folder's name, so no directory can be made beneath it. The
    // temporary stream closes at the end of the statement, before the cache tries.
    std::ofstream(dir.string()) << "a file where the folder would be";
    ProgramCache::SetDirectory((dir / "programs").string());
    glDeleteProgram(Build());
    EXPECT_EQ(Load(), 0u);
    fs::remove(dir);
}

// A picture drawn at a fraction of its size samples its smaller mip levels: a checkerboard
// shows its mean grey. Missing or short levels leave the texture incomplete, drawn black.
class MipLevelTest : public render_test::RenderTest {};

// Writes an opaque checkerboard and returns its path. A pixel is black where x + y is even and
// white where it is odd, so any 2 x 2 block averages (0 + 255 + 255 + 0) / 4 = 127.5, and the
// first smaller level is already an even grey of about 0.5. The name is also the file name, so a
// second call with the same name replaces the first picture.
std::string CheckerPng(const std::string& name, int width, int height) {
    fs::path dir = fs::temp_directory_path() / "tritile_render_test";
    fs::create_directories(dir);
    std::string path = (dir / (name + ".png")).string();
    std::vector<uint8_t> px(static_cast<size_t>(width * height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &px[static_cast<size_t>(y * width + x) * 4];
            p[0] = p[1] = p[2] = (x + y) % 2 ? 255 : 0;
            p[3] = 255;
        }
    platform::gl::WritePng(path, width, height, px.data());
    return path;
}

// The background is pure red so that each way of failing reads differently: a picture not drawn
// gives red 1 and green 0, an incomplete texture gives black, and only a proper mean gives equal
// channels near 0.5.
TEST_F(MipLevelTest, PicturesAndTileFacesDrawnSmallShowTheMeanOfTheirPixels) {
    auto* camera = AddCamera(Vector3(0, 0, -10), Vector3(0, 0, 0), Vector4(1, 0, 0, 1));
    // Odd sizes too: a level of an odd size drops its last row or column, as GPUs do.
    const struct { int width, height; } sizes[] = {{256, 256}, {300, 90}, {1, 64}};
    std::vector<engine::GameObject*> sprites;
    for (size_t i = 0; i < std::size(sizes); ++i) {
        auto* o = engine::GameObject::Create("Sprite");
        // Side by side at x = -3, 0 and 3, above the tile at y = -2, so that each centre can be
        // read on its own.
        o->transform()->SetPosition(Vector3(-3.0f + 3.0f * static_cast<float>(i), 2.0f, 0));
        auto texture = std::make_shared<engine::Texture>(
            "checker" + std::to_string(i), CheckerPng("checker" + std::to_string(i), sizes[i].width, sizes[i].height));
        // A 100-pixels-per-unit sprite of a few hundred pixels, shown at about 20 screen pixels.
        auto* sr = o->AddComponent<engine::SpriteRenderer>();
        sr->SetSprite(std::make_shared<engine::Sprite>("checker", texture, Vector2(1000, 1000)));
        sprites.push_back(o);
    }
    auto face = Tile(Vector4(1), 0.6f, 0.04f);
    face->mainTexture = std::make_shared<engine::Texture>("checker-face", CheckerPng("checker-face", 128, 128));
    auto body = Tile(Vector4(0.5f, 0.5f, 0.5f, 1), 0.6f, 0.04f);
    auto* tile = engine::GameObject::Create("Cell");
    tile->transform()->SetPosition(Vector3(0, -2.0f, 0));
    auto* r = tile->AddComponent<engine::MeshRenderer>();
    r->mesh = resources::TileMesh(0.6f);
    // Body first, then face: the order in which the tile meshes here are given their materials.
    r->SetMaterials({body, face});
    Draw();
    for (size_t i = 0; i < sprites.size(); ++i) {
        Vector3 s = camera->WorldToScreenPoint(sprites[i]->transform()->position());
        Vector4 p = PixelAt(s.x, s.y);
        EXPECT_NEAR(p.r, 0.5f, 0.12f) << sizes[i].width << "x" << sizes[i].height;
        EXPECT_NEAR(p.g, p.r, 0.02f) << sizes[i].width << "x" << sizes[i].height;
    }
    // The camera looks from z = -10, so the face is on the tile's negative side. Half of the 0.6
    // edge is 0.3, and 0.301 puts the point just in front of it.
    Vector3 s = camera->WorldToScreenPoint(tile->transform()->position() + Vector3(0, 0, -0.301f));
    Vector4 p = PixelAt(s.x, s.y);
    // Looser than for the sprites: the face has to be clearly brighter than black and without a
    // tint, but its exact brightness is left open. The red background would fail the last check,
    // with a difference of 1.
    EXPECT_GT(p.r, 0.2f) << "the tile's face";
    EXPECT_NEAR(p.g, p.b, 0.05f) << "the tile's face";
    EXPECT_LT(std::abs(p.r - p.g), 0.08f) << "the tile's face, grey";
}

}  // namespace

namespace {

using render_test::Distance;

// Pictures go with the scene that drew them and come back when drawn again, whatever GL did
// with their names meanwhile.
class SceneTexturesTest : public render_test::RenderTest {
protected:
    // One name serves the object, the texture, the picture and the sprite, so each sprite of a
    // test needs a name of its own.
    engine::GameObject* AddSprite(const std::string& name, Vector3 at, uint8_t r, uint8_t g, uint8_t b) {
        auto* o = engine::GameObject::Create(name);
        o->transform()->SetPosition(at);
        auto texture = std::make_shared<engine::Texture>(name, SolidPicture(name, r, g, b));
        o->AddComponent<engine::SpriteRenderer>()->SetSprite(
            std::make_shared<engine::Sprite>(name, texture, Vector2(100, 100)));
        return o;
    }
    static std::string SolidPicture(const std::string& name, uint8_t r, uint8_t g, uint8_t b) {
        return render_test::SolidPng(name, r, g, b, 16);
    }
    // Reads the frame drawn last, at the object's position on the screen, so a Draw has to come
    // between any change to the scene and this call.
    Vector4 At(engine::Camera* camera, engine::GameObject* o) {
        Vector3 s = camera->WorldToScreenPoint(o->transform()->position());
        return PixelAt(s.x, s.y);
    }
};

// Three solid colours tell the pictures apart, so a texture name handed to the wrong picture shows
// up as a wrong colour.
TEST_F(SceneTexturesTest, APictureLeftBehindIsReleasedAndLoadsAgainWhenItsSceneComesBack) {
    auto* camera = AddCamera(Vector3(0, 0, -10), Vector3(0, 0, 0), Vector4(0, 0, 0, 1));
    const Vector4 blue(0, 0, 1, 1), red(1, 0, 0, 1), green(0, 1, 0, 1);
    auto* first = AddSprite("first-scene", Vector3(-2, 0, 0), 0, 0, 255);
    Draw();
    // Stops the test here if the picture was never drawn, as its release and return would then
    // prove nothing.
    ASSERT_LT(Distance(At(camera, first), blue), 0.05f);

    // The next scene draws another picture; the first one's goes.
    renderer->BeginScene();
    // Hidden after BeginScene and before the draw: a picture drawn since the scene began is kept,
    // so this one must not be asked for again.
    first->SetActive(false);
    auto* second = AddSprite("second-scene", Vector3(2, 0, 0), 255, 0, 0);
    Draw();
    // Only the first picture goes. The second was drawn after BeginScene and stays, which leaves a
    // count of one.
    EXPECT_EQ(renderer->ReleaseUnusedTextures(), 1);
    EXPECT_EQ(renderer->pictureCount(), 1);
    // A new picture may now get the released texture's name.
    auto* third = AddSprite("third-picture", Vector3(0, 2, 0), 0, 255, 0);
    Draw();
    EXPECT_LT(Distance(At(camera, second), red), 0.05f);
    EXPECT_LT(Distance(At(camera, third), green), 0.05f);

    // The first scene again: its own picture, not whichever now has its old name.
    renderer->BeginScene();
    // The same object with the same engine::Texture, not a new one, so the renderer itself has to
    // notice that the upload is gone and read the file again.
    first->SetActive(true);
    Draw();
    EXPECT_LT(Distance(At(camera, first), blue), 0.05f);
    // The second and third sprites were never hidden, so the last draw used all three pictures.
    EXPECT_EQ(renderer->ReleaseUnusedTextures(), 0) << "all three drawn since";
}

// Files are read in the upload step only: a picture moves through its states there, and while
// a frame draws it is looked up as it stands.
TEST_F(SceneTexturesTest, EachPictureChangesStateOnlyThroughWantsTheUploadStepAndScenes) {
    using State = platform::gl::TextureCache::State;
    // A cache apart from the renderer's, so that no draw changes a state between two checks.
    platform::gl::TextureCache cache;
    auto picture = std::make_shared<engine::Texture>("checker-states", CheckerPng("checker-states", 256, 256));
    // FreshDir does not create the folder, so neither it nor the file exists.
    auto missing = std::make_shared<engine::Texture>("missing", (FreshDir("missing") / "none.png").string());
    // Screen pixels per texel. 1/32 is five halvings, 256 to 128, 64, 32, 16 and 8, so a level of
    // 8 x 8 is enough for this want.
    const Vector2 small(1.0f / 32.0f, 1.0f / 32.0f);  // its 256 texels on 8 pixels
    cache.Want(picture.get(), small);
    cache.Want(missing.get());
    EXPECT_EQ(cache.StateOf(picture.get()), State::Wanted);
    EXPECT_EQ(cache.Get(picture.get()), cache.White()) << "nothing read before the upload step";
    cache.Upload();
    EXPECT_EQ(cache.StateOf(picture.get()), State::Uploaded);
    const GLuint coarse = cache.Get(picture.get());
    EXPECT_NE(coarse, cache.White());
    EXPECT_EQ(cache.StateOf(missing.get()), State::Unreadable);
    EXPECT_EQ(cache.Get(missing.get()), cache.White());

    // A want no larger than what is already held asks for nothing new, so the state does not move.
    cache.Want(picture.get(), small);
    EXPECT_EQ(cache.StateOf(picture.get()), State::Uploaded) << "drawn no larger";
    // Now the finer levels are needed. The picture is only marked for them, and Get goes on giving
    // the coarse texture until the next Upload.
    cache.Want(picture.get());  // at its own size
    EXPECT_EQ(cache.StateOf(picture.get()), State::ToUpdate);
    EXPECT_EQ(cache.Get(picture.get()), coarse) << "drawn as it is until the upload step";
    cache.Upload();
    EXPECT_EQ(cache.StateOf(picture.get()), State::Uploaded);

    // Marks the picture but frees nothing yet. A want that comes before ReleaseUnused takes it
    // back at once, without another Upload.
    cache.BeginScene();
    EXPECT_EQ(cache.StateOf(picture.get()), State::ToRelease);
    cache.Want(picture.get());
    EXPECT_EQ(cache.StateOf(picture.get()), State::Uploaded) << "asked for again";
    cache.BeginScene();
    // Nothing has wanted the picture since the second BeginScene, so it goes. The missing one
    // never had a texture of its own and is not counted.
    EXPECT_EQ(cache.ReleaseUnused(), 1);
    EXPECT_EQ(cache.StateOf(picture.get()), State::Wanted) << "gone, read again when next wanted";
    EXPECT_EQ(cache.StateOf(missing.get()), State::Unreadable) << "and never tried again";
}

// The picture of a tile's face is held in an array texture rather than in one of its own, and that
// array must also go when unused and be filled again from the files.
TEST_F(SceneTexturesTest, TheTileArrayGoesWithTheLastSceneOfTilesAndIsFilledAgain) {
    auto* camera = AddCamera(Vector3(0, 0, -10), Vector3(0, 0, 0), Vector4(0, 0, 0, 1));
    auto face = Tile(Vector4(1), 2.0f, 0.1f);
    face->mainTexture = std::make_shared<engine::Texture>("green-face", SolidPicture("green-face", 20, 230, 20));
    auto body = Tile(Vector4(0.5f, 0.5f, 0.5f, 1), 2.0f, 0.1f);
    auto* tile = engine::GameObject::Create("Cell");
    auto* r = tile->AddComponent<engine::MeshRenderer>();
    r->mesh = resources::TileMesh(2.0f);
    r->SetMaterials({body, face});
    // The tile stands at the origin with an edge of 2, so the centre of its near face is at z =
    // -1.
    auto faceCentre = [&] {
        Vector3 s = camera->WorldToScreenPoint(Vector3(0, 0, -1.0f));
        return PixelAt(s.x, s.y);
    };
    Draw();
    const Vector4 before = faceCentre();
    // Compares channels rather than exact colours, and stops if the face was not green to begin
    // with.
    ASSERT_GT(before.g, before.r + 0.3f);

    renderer->BeginScene();
    tile->SetActive(false);
    Draw();
    // The array counts as one texture. The body has no picture set, so nothing else is there to
    // release.
    EXPECT_EQ(renderer->ReleaseUnusedTextures(), 1);
    renderer->BeginScene();
    tile->SetActive(true);
    Draw();
    // Measured against the first frame, not a fixed colour, so an array made anew but left
    // unfilled would show.
    EXPECT_LT(Distance(faceCentre(), before), 0.02f);
}

// Capacity is followed through 2, 4 and 4 layers as faces are added. All four faces are read only
// at the end, so those copied over when the array grew are checked together with the new ones.
TEST_F(SceneTexturesTest, TheTileArrayIsMadeForTheFacesShownAndDoublesKeepingThem) {
    auto* camera = AddCamera(Vector3(0, 0, -10), Vector3(0, 0, 0), Vector4(0, 0, 0, 1));
    auto body = Tile(Vector4(0.5f, 0.5f, 0.5f, 1), 1.6f, 0.1f);
    // Each tile gets its own face material and picture but shares the one body material, so a new
    // tile adds exactly one face.
    auto addTile = [&](const std::string& face, Vector3 at, uint8_t r, uint8_t g, uint8_t b) {
        auto material = Tile(Vector4(1), 1.6f, 0.1f);
        material->mainTexture = std::make_shared<engine::Texture>(face, SolidPicture(face, r, g, b));
        auto* tile = engine::GameObject::Create("Cell");
        tile->transform()->SetPosition(at);
        auto* mr = tile->AddComponent<engine::MeshRenderer>();
        mr->mesh = resources::TileMesh(1.6f);
        mr->SetMaterials({body, material});
        return tile;
    };
    auto faceOf = [&](engine::GameObject* tile) {
        Vector3 s = camera->WorldToScreenPoint(tile->transform()->position() + Vector3(0, 0, -0.8f));
        return PixelAt(s.x, s.y);
    };
    auto* red = addTile("red-face", Vector3(-1.2f, 0, 0), 230, 20, 20);
    auto* green = addTile("green-face-2", Vector3(1.2f, 0, 0), 20, 230, 20);
    Draw();
    EXPECT_EQ(renderer->layerCapacity(), 2) << "the two faces shown";
    // Faces that were not there double it, not to a whole style at once; the faces in hand
    // stay what they were.
    auto* blue = addTile("blue-face", Vector3(0, 2.0f, 0), 20, 20, 230);
    Draw();
    // The third face does not fit in two layers, so the array doubles to four, which leaves one
    // free for the yellow face.
    EXPECT_EQ(renderer->layerCapacity(), 4);
    auto* yellow = addTile("yellow-face", Vector3(0, -2.0f, 0), 230, 230, 20);
    Draw();
    EXPECT_EQ(renderer->layerCapacity(), 4) << "room left";
    // Each check sets a strong channel against a weak one. Yellow is strong in both red and green,
    // so it is compared with its blue.
    EXPECT_GT(faceOf(red).r, faceOf(red).g + 0.3f);
    EXPECT_GT(faceOf(green).g, faceOf(green).r + 0.3f);
    EXPECT_GT(faceOf(blue).b, faceOf(blue).r + 0.3f);
    EXPECT_GT(faceOf(yellow).g, faceOf(yellow).b + 0.3f);
}

TEST(AtlasFontPixels, ABakedAtlasLetGoAfterUploadIsReadAgainWhole) {
    std::string source;
    auto font = platform::gl::AtlasFont::LoadDefault(&source);
    ASSERT_TRUE(font) << source;
    // A copy, not a reference: ReleasePixels lets go of the font's own pixels, and these have to
    // outlive that for the comparison.
    const platform::gl::Coverage before = font->atlas();
    ASSERT_FALSE(before.alpha.empty());
    font->ReleasePixels();
    // Asking for the atlas after the release is what makes the font read it again.
    const platform::gl::Coverage& again = font->atlas();
    EXPECT_EQ(again.width, before.width);
    EXPECT_EQ(again.height, before.height);
    EXPECT_TRUE(again.alpha == before.alpha);
}

}  // namespace

namespace {

// An interface picture shown small keeps only the levels it is sampled at; shown larger, it
// gets its finer levels back.
class ShownSizeTest : public render_test::RenderTest {};

// The order matters: the picture is first drawn small, so that only coarse levels are there, and
// then large in the same scene. Drawing it large from the start would not show that finer levels
// are fetched later.
TEST_F(ShownSizeTest, APictureShownSmallThenLargeShowsItsFinestDetail) {
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    auto* o = engine::GameObject::Create("Picture");
    o->transform()->SetParent(canvas->transform(), false);
    auto* rect = o->AddComponent<engine::ui::RectTransform>();
    auto texture = std::make_shared<engine::Texture>("fine-checker", CheckerPng("fine-checker", 256, 256));
    o->AddComponent<engine::ui::Image>()->SetSprite(
        std::make_shared<engine::Sprite>("fine-checker", texture, Vector2(256, 256)));
    // Canvas units are 1080 to the screen's 270 pixels: 200 units show the 256 pixels in 50.
    rect->size = Vector2(200, 200);
    engine::World::Current().RunFrame(0.016f);
    Draw();
    // At this size each screen pixel covers about five picture pixels, so the centre shows the
    // mean grey.
    Vector4 small = PixelAt(kWidth / 2.0f, kHeight / 2.0f);
    EXPECT_NEAR(small.r, 0.5f, 0.12f);

    // 1080 units: a picture pixel to a screen pixel, every other one black.
    rect->size = Vector2(1080, 1080);
    engine::World::Current().RunFrame(0.016f);
    Draw();
    // Counts along 40 pixels of the middle row. With the finest level, nearly half would be dark
    // and half light; left with the coarse levels, all would be near 0.5 and both counts would
    // stay at 0. Asking for more than 10 leaves room for blended samples, as 256 picture pixels do
    // not fall exactly on 270 screen pixels.
    int dark = 0, light = 0;
    for (int x = kWidth / 2 - 20; x < kWidth / 2 + 20; ++x) {
        const float r = PixelAt(static_cast<float>(x), kHeight / 2.0f).r;
        dark += r < 0.3f;
        light += r > 0.7f;
    }
    EXPECT_GT(dark, 10);
    EXPECT_GT(light, 10);
}

}  // namespace
