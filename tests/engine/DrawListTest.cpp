/*
 * Builds draw lists from small scenes and checks what they hold: which objects are drawn, how
 * materials fill a draw's two layers, which shader switches are on and how see-through things are
 * ordered. The fixture sets up a camera and shared mesh, shader, material and picture; a test adds
 * objects, calls Build and reads the list. The same builder and list serve a whole test, so each
 * Build replaces the contents that the previous one left, and values to be compared later must be
 * copied out first.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Shader.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/render/DrawListBuilder.h"
#include "tests/TestWorld.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using engine::render::Blended;
using engine::render::DrawList;

// The list is the engine's: built here without a window or a GL context, as headless runs do.
class DrawListTest : public testing_support::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->AddComponent<engine::Camera>();
        // The camera looks along +z from -20, so an object with a larger z is farther away and the
        // origin is in view.
        cam->transform()->SetPosition(Vector3(0, 0, -20));
    }
    DrawList& Build() {
        builder.Build(list, 720, 1280);
        return list;
    }
    // The box has one submesh, so body is drawn on it and face is the material past the last
    // submesh.
    engine::GameObject* Tile(const std::string& name, Vector3 at, std::shared_ptr<engine::Material> face) {
        auto* o = engine::GameObject::Create(name);
        o->transform()->SetPosition(at);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->SetMaterials({body, std::move(face)});
        return o;
    }
    // The sprites share one picture, which lets neighbours in the drawing order join in a single
    // run.
    engine::GameObject* Sprite(Vector3 at) {
        auto* o = engine::GameObject::Create("Sprite");
        o->transform()->SetPosition(at);
        o->AddComponent<engine::SpriteRenderer>()->SetSprite(
            std::make_shared<engine::Sprite>("s", picture, Vector2(100, 100)));
        return o;
    }

    engine::render::DrawListBuilder builder;
    DrawList list;
    // A shader of the game's kind: two layers, a look that switches a variant, an inset.
    std::shared_ptr<const engine::Shader> shader =
        std::make_shared<engine::Shader>("Layers", "void main() {}", std::vector<std::string>{"_Look", "_Inset"},
                                         std::vector<engine::Shader::Switch>{{"SPARE", "_Spare"}, {"LOOK", "_Look"}});
    std::shared_ptr<engine::Mesh> mesh = engine::Mesh::Box(1.8f);
    // Members are initialised in the order they are declared, so shader must stay above this line.
    std::shared_ptr<engine::Material> body = std::make_shared<engine::Material>("Body", shader);
    std::shared_ptr<engine::Texture> picture = std::make_shared<engine::Texture>("pic", "pic.png");
};

TEST_F(DrawListTest, ListsWhatTheCameraSeesAndItsDigestChangesOnlyWithThePicture) {
    auto face = std::make_shared<engine::Material>("Face", shader);
    auto* a = Tile("A", Vector3(0), face);
    Tile("B", Vector3(2, 0, 0), face);
    // Far enough to the side to be out of view, so three tiles give only two draws.
    auto* away = Tile("Away", Vector3(500, 0, 0), face);
    Build();
    ASSERT_EQ(list.passes.size(), 1u);
    EXPECT_EQ(list.meshes.size(), 1u) << "one mesh shared by every tile";
    ASSERT_EQ(list.passes[0].opaqueCount, 2u) << "one draw for each tile in view, body and picture";
    EXPECT_EQ(list.draws[1].shader, engine::ShaderKind::Custom);
    EXPECT_EQ(list.draws[1].material.custom, shader.get());
    const uint64_t first = list.Digest();

    away->transform()->Rotate(Vector3(0, 30, 0));
    EXPECT_EQ(Build().Digest(), first) << "a change out of view";
    a->transform()->SetPosition(Vector3(0, 1, 0));
    const uint64_t moved = Build().Digest();
    EXPECT_NE(moved, first);
    // Getting the first digest again shows that it depends on the listed values and not on how
    // often something was set.
    a->transform()->SetPosition(Vector3(0));
    EXPECT_EQ(Build().Digest(), first) << "set and set back";
    face->SetColor(Vector4(1, 0, 0, 1));
    EXPECT_NE(Build().Digest(), first);
    face->SetColor(Vector4(1));
    EXPECT_EQ(Build().Digest(), first);
    face->SetFloat("_Look", 1.0f);
    EXPECT_NE(Build().Digest(), first) << "the picture's parameter";
    // The parameter had never been set when the first digest was taken, so equality here also
    // shows that an unset parameter counts as 0.
    face->SetFloat("_Look", 0.0f);
    EXPECT_EQ(Build().Digest(), first);
    face->mainTexture = picture;
    EXPECT_NE(Build().Digest(), first) << "another picture";
    face->mainTexture = nullptr;
    // Half of 720 by 1280 each way, so the proportions stay the same and only the size can change
    // the digest.
    builder.Build(list, 360, 640);
    EXPECT_NE(list.Digest(), first) << "another screen size";
}

// The material past the mesh's last submesh rides on that submesh's draw, as its second layer,
// where the submesh is drawn by a custom shader; otherwise the submesh shows alone.
TEST_F(DrawListTest, MaterialPastTheLastSubmeshRidesOnItsDrawForACustomShaderOnly) {
    auto face = std::make_shared<engine::Material>("Face", shader);
    face->mainTexture = picture;
    face->SetColor(Vector4(0.5f, 1, 1, 1));
    // The shader names _Look first and _Inset second, so this value lands in the second component,
    // and _Look, left unset, gives 0 in the first.
    face->SetFloat("_Inset", 0.25f);
    auto lit = std::make_shared<engine::Material>("Lit", "lit");
    auto twoParts = std::make_shared<engine::Mesh>("TwoParts");
    *twoParts = *engine::Mesh::Cube();
    // Repeating the cube's only submesh makes two, so of three materials the third is the one past
    // the end. The cube was copied into a new mesh first, which leaves the source with its single
    // submesh.
    twoParts->submeshes.push_back(twoParts->submeshes[0]);
    struct Case {
        const char* what;
        std::shared_ptr<engine::Mesh> mesh;
        std::vector<std::shared_ptr<engine::Material>> materials;
        // Its length is also the number of opaque draws expected.
        std::vector<bool> over;  // for each draw, whether the face rides on it
    } cases[] = {
        {"a dressed tile", mesh, {body, face}, {true}},
        {"no second material", mesh, {body}, {false}},
        {"an empty second slot", mesh, {body, nullptr}, {false}},
        {"a surface of the engine's own shaders", mesh, {lit, face}, {false}},
        {"two submeshes: the last one only", twoParts, {body, body, face}, {false, true}},
    };
    for (const Case& c : cases) {
        auto* o = engine::GameObject::Create("Cell");
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = c.mesh;
        r->SetMaterials(c.materials);
        Build();
        ASSERT_EQ(list.passes[0].opaqueCount, c.over.size()) << c.what;
        for (size_t k = 0; k < c.over.size(); ++k) {
            const engine::render::MaterialBlock& m = list.draws[k].material;
            EXPECT_EQ(m.textures[1], c.over[k] ? picture.get() : nullptr) << c.what;
            EXPECT_EQ(m.colors[1], c.over[k] ? Vector4(0.5f, 1, 1, 1) : Vector4(0)) << c.what;
            EXPECT_EQ(m.params[1], c.over[k] ? Vector4(0, 0.25f, 0, 0) : Vector4(0)) << c.what << ": by name, in order";
        }
        // Hidden so that the next case's list holds only its own object.
        o->SetActive(false);
    }
}

// A switch is on in a draw where its parameter is above 0 in either layer.
TEST_F(DrawListTest, SwitchesFollowTheirParameterInEitherLayer) {
    auto face = std::make_shared<engine::Material>("Face", shader);
    Tile("A", Vector3(0), face);
    // A switch's bit is its place in the shader's switch list: LOOK comes second, after SPARE, so
    // its bit is 1 and the mask is 2. SPARE's parameter is never set, so bit 0 stays clear.
    const uint32_t look = 1u << 1;
    struct Case {
        float bodyLook, faceLook;
        uint32_t switches;
    } cases[] = {{0, 0, 0}, {1, 0, look}, {0, 0.5f, look}, {-1, 0, 0}};
    // Both layers are set in every round, because the materials keep their values from the round
    // before.
    for (const Case& c : cases) {
        body->SetFloat("_Look", c.bodyLook);
        face->SetFloat("_Look", c.faceLook);
        EXPECT_EQ(Build().draws[0].material.switches, c.switches) << c.bodyLook << " " << c.faceLook;
    }
}

// From the camera at z -20 the depths are 29 for the first sprite, 26 for the pane, then 23 and 22
// for the other sprites. Joining all three sprites in one run would draw some of them on the wrong
// side of the pane.
TEST_F(DrawListTest, BlendedThingsDrawFarToNearWithoutQuadsJumpingAMeshBetweenThem) {
    auto glass = std::make_shared<engine::Material>("Glass", "lit");
    glass->transparent = true;
    Sprite(Vector3(0, 0, 9));
    auto* pane = engine::GameObject::Create("Pane");
    pane->transform()->SetPosition(Vector3(0, 0, 6));
    auto* r = pane->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Quad();
    r->SetMaterial(glass);
    Sprite(Vector3(0, 0, 3));
    Sprite(Vector3(0, 0, 2));
    Build();
    const auto& pass = list.passes[0];
    // Four objects make three entries, since the two near sprites share one.
    ASSERT_EQ(pass.blendedCount, 3u);
    const Blended* b = &list.blended[pass.firstBlended];
    EXPECT_EQ(b[0].kind, Blended::Kind::Quads);
    EXPECT_EQ(b[1].kind, Blended::Kind::Mesh);
    EXPECT_EQ(b[2].kind, Blended::Kind::Quads);
    // The far sprite alone before the pane; the two near ones after it, joined in one run.
    EXPECT_EQ(list.runs[b[0].first].quadCount, 1u);
    // For quads, an entry's first and count refer to runs, and the run in turn tells how many
    // quads it has.
    ASSERT_EQ(b[2].count, 1u);
    EXPECT_EQ(list.runs[b[2].first].quadCount, 2u);
    // A run counts in quads of four vertices, hence the factor 4. The limit lies between the
    // sprites at z 3 and z 2, so the check fails if the nearer one comes first.
    EXPECT_GT(list.vertices[4 * list.runs[b[2].first].firstQuad].position.z, 2.5f) << "the farther of the two first";
}

}  // namespace
