// The planar mirror: its reflection and oblique projection against values worked out by hand,
// the reflection cameras and texture it keeps, and the guard against mirrors inside mirrors.
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "effects/MirrorReflection.h"
#include "engine/Camera.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "tests/effects/EffectsFixture.h"

namespace effects_tests {
namespace {

using engine::Matrix4;
using engine::Vector3;
using engine::Vector4;

// Rows as written on paper.
Matrix4 Rows(const std::vector<std::vector<float>>& rows) {
    Matrix4 m(0.0f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[c][r] = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
    return m;
}

void ExpectMatrixNear(const Matrix4& got, const Matrix4& want, float tolerance = 1e-5f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[c][r], want[c][r], tolerance) << "row " << r << " column " << c;
}

void ExpectVectorNear(const Vector3& got, const Vector3& want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(MirrorMath, ReflectionMatrixAgainstHandValues) {
    struct Case {
        const char* name;
        Vector4 plane;
        Matrix4 matrix;
        Vector3 point, image;
    };
    const Case cases[] = {
        {"floor through the origin",
         {0, 1, 0, 0},
         Rows({{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}),
         {1, 5, 3},
         {1, -5, 3}},
        // A floor at y = 2 with the 0.07 clipping offset: d = -2.07, so y' = -y + 4.14.
        {"raised floor",
         {0, 1, 0, -2.07f},
         Rows({{1, 0, 0, 0}, {0, -1, 0, 4.14f}, {0, 0, 1, 0}, {0, 0, 0, 1}}),
         {1, 5, 3},
         {1, -0.86f, 3}},
        {"wall at x = 1",
         {1, 0, 0, -1},
         Rows({{-1, 0, 0, 2}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}),
         {3, 4, 5},
         {-1, 4, 5}},
        // n = (0.6, 0.8, 0): 1 - 2(0.36) = 0.28, -2(0.48) = -0.96, 1 - 2(0.64) = -0.28.
        {"slanted",
         {0.6f, 0.8f, 0, 0},
         Rows({{0.28f, -0.96f, 0, 0}, {-0.96f, -0.28f, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}),
         {1, 0, 0},
         {0.28f, -0.96f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Matrix4 r = effects::MirrorReflection::CalculateReflectionMatrix(c.plane);
        ExpectMatrixNear(r, c.matrix);
        ExpectVectorNear(Vector3(r * Vector4(c.point, 1.0f)), c.image);
    }
}

// The square texture holds the view with its own proportions, along its longer side.
TEST(MirrorMath, TheReflectionKeepsTheViewsProportionsInTheSquareTexture) {
    const struct {
        float aspect;
        Vector4 rect;
    } cases[] = {
        {540.0f / 960.0f, {0, 0, 0.5625f, 1}},
        {1.0f, {0, 0, 1, 1}},
        {16.0f / 9.0f, {0, 0, 1, 0.5625f}},
        {0.0f, {0, 0, 1, 1}},  // a window not sized yet
    };
    for (const auto& c : cases) {
        const Vector4 rect = effects::MirrorReflection::ViewportFor(c.aspect);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(rect[i], c.rect[i], 1e-6f) << c.aspect << " " << i;
    }
}

class MirrorScene : public EffectsTest {
protected:
    engine::Camera* MakeCamera(const std::string& name, Vector3 at, Vector3 lookAt, bool main = true) {
        engine::GameObject* o = engine::GameObject::Create(name);
        if (main) o->SetTag("MainCamera");
        o->transform()->SetPosition(at);
        o->transform()->LookAt(lookAt);
        return o->AddComponent<engine::Camera>();
    }
    // A thin slab with the mirror material, its up direction the mirror's normal.
    effects::MirrorReflection* MakeMirror(const std::string& name, Vector3 at, Vector3 euler) {
        return Place<effects::MirrorReflection>(name, [&](engine::GameObject* o, effects::MirrorReflection*) {
            o->transform()->SetPosition(at);
            o->transform()->SetEulerAngles(euler);
            o->transform()->SetLocalScale(Vector3(10.0f, 0.02f, 10.0f));
            o->SetLayer(4);
            auto* r = o->AddComponent<engine::MeshRenderer>();
            r->mesh = engine::Mesh::Cube();
            r->SetMaterial(std::make_shared<engine::Material>("Glass", "mirror"));
        });
    }

    // What a render saw of the camera it drew.
    struct Render {
        engine::Camera* camera;
        std::string name;
        Matrix4 view, projection;
        Vector3 position, euler;
        unsigned mask;
        Vector4 rect;
        std::shared_ptr<engine::RenderTexture> target;
        int depth;
        bool guardSet;
    };
    std::vector<Render> renders;
    int depth = 0;

    // Renders at once, as an engine does that draws a camera inside the call: every mirror in
    // view hears that it is about to be drawn for that camera.
    void RenderSynchronously() {
        engine::Camera::SetRenderHandler([this](engine::Camera& c) {
            renders.push_back({&c, c.gameObject()->name(), c.worldToCameraMatrix(), c.projectionMatrix(),
                               c.transform()->position(), c.transform()->eulerAngles(), c.cullingMask, c.rect,
                               c.targetTexture, depth, effects::MirrorReflection::s_InsideRendering});
            ++depth;
            engine::Camera* outer = engine::Camera::current();
            engine::Camera::SetCurrent(&c);
            for (auto& owned : engine::World::Current().objects())
                if (auto* m = owned->GetComponent<effects::MirrorReflection>()) m->OnWillRenderObject();
            engine::Camera::SetCurrent(outer);
            --depth;
        });
    }
};

TEST_F(MirrorScene, ObliqueProjectionAgainstHandValues) {
    // A square target, a 90 degree view, near 1 and far 10: x and y rows are plain, and
    // the depth rows are (0, 0, -11/9, -20/9) and (0, 0, -1, 0).
    engine::Camera* camera = MakeCamera("Camera", Vector3(0.0f), Vector3(0, 0, 1));
    camera->fieldOfView = 90.0f;
    camera->nearClipPlane = 1.0f;
    camera->farClipPlane = 10.0f;
    camera->targetTexture = std::make_shared<engine::RenderTexture>(64, 64);
    const Matrix4 plain = Rows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -11.0f / 9.0f, -20.0f / 9.0f}, {0, 0, -1, 0}});
    ExpectMatrixNear(camera->projectionMatrix(), plain);

    // The near plane itself as the clipping plane changes nothing.
    ExpectMatrixNear(camera->CalculateObliqueMatrix(Vector4(0, 0, -1, -1)), plain);

    // Clipping at z = -2: q = P^-1 (0, 0, 1, 1) = (0, 0, -1, 0.1), C.q = 0.8, C' = 2.5 C =
    // (0, 0, -2.5, -5), and the third row becomes C' minus the fourth: (0, 0, -1.5, -5).
    const Matrix4 pushed = camera->CalculateObliqueMatrix(Vector4(0, 0, -1, -2));
    ExpectMatrixNear(pushed, Rows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1.5f, -5}, {0, 0, -1, 0}}));

    // A slanted plane 0.6 y - 0.8 z - 2 = 0: points on it land on the near plane (NDC z = -1);
    // the far corner opposite the plane (here the middle of the far plane's top edge, (0, 10,
    // -10)) stays on the far plane.
    const Matrix4 slanted = camera->CalculateObliqueMatrix(Vector4(0, 0.6f, -0.8f, -2));
    for (Vector3 p : {Vector3(1, -10.0f / 3.0f, -5), Vector3(-0.5f, -2.0f / 3.0f, -3), Vector3(0, 2, -1)}) {
        const Vector4 clip = slanted * Vector4(p, 1.0f);
        EXPECT_NEAR(clip.z / clip.w, -1.0f, 1e-4f) << p.y;
    }
    const Vector4 far = slanted * Vector4(0, 10, -10, 1);
    EXPECT_NEAR(far.z / far.w, 1.0f, 1e-4f);
}

TEST_F(MirrorScene, AFloorMirrorRendersTheMirroredViewIntoItsTexture) {
    RenderSynchronously();
    engine::Camera* camera = MakeCamera("Main", Vector3(0, 3, -10), Vector3(0, 0, 0));
    effects::MirrorReflection* mirror = MakeMirror("Floor", Vector3(0.0f), Vector3(0.0f));
    Step(1);

    ASSERT_EQ(renders.size(), 1u);
    const Render& r = renders[0];
    EXPECT_EQ(r.name, "Mirror Refl Camera id" + std::to_string(mirror->GetInstanceID()) + " for " +
                          std::to_string(camera->GetInstanceID()));
    EXPECT_FALSE(r.camera->enabled());
    EXPECT_TRUE(r.guardSet);
    EXPECT_FALSE(effects::MirrorReflection::s_InsideRendering);

    // Reflected about y = 0.07 (the offset plane): y' = 0.14 - y.
    const Matrix4 reflection = Rows({{1, 0, 0, 0}, {0, -1, 0, 0.14f}, {0, 0, 1, 0}, {0, 0, 0, 1}});
    ExpectMatrixNear(r.view, camera->worldToCameraMatrix() * reflection);
    ExpectVectorNear(r.position, Vector3(0, -2.86f, -10));
    const Vector3 euler = camera->transform()->eulerAngles();
    ExpectVectorNear(r.euler, Vector3(0, euler.y, euler.z), 1e-3f);
    // Put back where the camera stands once drawn.
    ExpectVectorNear(r.camera->transform()->position(), Vector3(0, 3, -10));

    // Nothing below the mirror is drawn: the near plane is the offset mirror plane.
    for (Vector3 p : {Vector3(1, 0.07f, 2), Vector3(-3, 0.07f, -4)}) {
        const Vector4 clip = r.projection * r.view * Vector4(p, 1.0f);
        EXPECT_NEAR(clip.z / clip.w, -1.0f, 1e-3f);
    }
    EXPECT_EQ(r.mask, ~0x10u);
    const Vector4 rect = effects::MirrorReflection::ViewportFor(camera->aspect());
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(r.rect[i], rect[i]);

    ASSERT_TRUE(r.target);
    EXPECT_EQ(r.target, mirror->m_ReflectionTexture);
    EXPECT_EQ(r.target->width, 256);
    EXPECT_EQ(r.target->height, 256);
    EXPECT_TRUE(r.target->isPowerOfTwo);
    EXPECT_EQ(r.target->name, "__MirrorReflection" + std::to_string(mirror->GetInstanceID()));
    auto material = mirror->gameObject()->GetComponent<engine::MeshRenderer>()->material();
    EXPECT_EQ(material->GetRenderTexture("_ReflectionTex"), r.target);
}

TEST_F(MirrorScene, TwoMirrorsFacingEachOtherRenderNoNestedReflection) {
    RenderSynchronously();
    MakeCamera("Main", Vector3(3, 1, 0), Vector3(0, 1, 4));
    // Up directions facing each other across z.
    effects::MirrorReflection* a = MakeMirror("A", Vector3(0, 1, 5), Vector3(-90, 0, 0));
    effects::MirrorReflection* b = MakeMirror("B", Vector3(0, 1, -5), Vector3(90, 0, 0));
    ExpectVectorNear(a->transform()->up(), Vector3(0, 0, -1));
    ExpectVectorNear(b->transform()->up(), Vector3(0, 0, 1));
    Step(1);

    // One render per mirror, each at the top level: the mirror seen inside the other's render
    // stopped at the guard.
    ASSERT_EQ(renders.size(), 2u);
    EXPECT_EQ(renders[0].depth, 0);
    EXPECT_EQ(renders[1].depth, 0);
    EXPECT_NE(renders[0].camera, renders[1].camera);
    EXPECT_EQ(a->m_ReflectionCameras.size(), 1u);
    EXPECT_EQ(b->m_ReflectionCameras.size(), 1u);
    EXPECT_FALSE(effects::MirrorReflection::s_InsideRendering);

    // The next frame reuses the same cameras.
    Step(1);
    ASSERT_EQ(renders.size(), 4u);
    EXPECT_EQ(renders[2].camera, renders[0].camera);
    EXPECT_EQ(renders[3].camera, renders[1].camera);
}

TEST_F(MirrorScene, OneReflectionCameraPerRenderingCamera) {
    RenderSynchronously();
    engine::Camera* first = MakeCamera("Main", Vector3(0, 3, -10), Vector3(0.0f));
    engine::Camera* second = MakeCamera("Side", Vector3(8, 2, 0), Vector3(0.0f), false);
    effects::MirrorReflection* mirror = MakeMirror("Floor", Vector3(0.0f), Vector3(0.0f));
    Step(1);
    engine::Camera::SetCurrent(second);
    mirror->OnWillRenderObject();
    engine::Camera::SetCurrent(nullptr);

    ASSERT_EQ(mirror->m_ReflectionCameras.size(), 2u);
    const std::string prefix = "Mirror Refl Camera id" + std::to_string(mirror->GetInstanceID()) + " for ";
    EXPECT_TRUE(engine::GameObject::Find(prefix + std::to_string(first->GetInstanceID())));
    EXPECT_TRUE(engine::GameObject::Find(prefix + std::to_string(second->GetInstanceID())));
    // Both draw into the one texture of the mirror.
    ASSERT_EQ(renders.size(), 2u);
    EXPECT_EQ(renders[0].target, renders[1].target);
}

TEST_F(MirrorScene, ANewTextureSizeRemakesTheTextureOnTheNextRender) {
    RenderSynchronously();
    MakeCamera("Main", Vector3(0, 3, -10), Vector3(0.0f));
    effects::MirrorReflection* mirror = MakeMirror("Floor", Vector3(0.0f), Vector3(0.0f));
    Step(1);
    auto before = mirror->m_ReflectionTexture;
    Step(1);
    EXPECT_EQ(mirror->m_ReflectionTexture, before);
    mirror->m_TextureSize = 512;
    EXPECT_EQ(mirror->m_ReflectionTexture, before);
    Step(1);
    ASSERT_NE(mirror->m_ReflectionTexture, before);
    EXPECT_EQ(mirror->m_ReflectionTexture->width, 512);
    EXPECT_EQ(mirror->m_OldReflectionTextureSize, 512);
    EXPECT_EQ(renders.back().target, mirror->m_ReflectionTexture);
}

TEST_F(MirrorScene, NothingHappensWithoutMaterialVisibleRendererOrCamera) {
    struct Case {
        const char* name;
        bool material, rendererOn, camera;
    };
    const Case cases[] = {
        {"no material", false, true, true},
        {"renderer off", true, false, true},
        {"no camera", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World::Current().Reset();
        renders.clear();
        RenderSynchronously();
        effects::MirrorReflection* mirror = MakeMirror("Floor", Vector3(0.0f), Vector3(0.0f));
        auto* renderer = mirror->gameObject()->GetComponent<engine::MeshRenderer>();
        if (!c.material) renderer->SetMaterials({});
        renderer->SetEnabled(c.rendererOn);
        if (c.camera) MakeCamera("Main", Vector3(0, 3, -10), Vector3(0.0f));
        // Asked directly too, as a renderer would for a surface it draws anyway.
        engine::Camera::SetCurrent(engine::Camera::main());
        mirror->OnWillRenderObject();
        engine::Camera::SetCurrent(nullptr);
        Step(2);
        EXPECT_TRUE(renders.empty());
        EXPECT_FALSE(mirror->m_ReflectionTexture);
        EXPECT_TRUE(mirror->m_ReflectionCameras.empty());
        EXPECT_FALSE(effects::MirrorReflection::s_InsideRendering);
    }
}

TEST_F(MirrorScene, DisablingForgetsTheTextureAndTheCamerasAndTheNextRenderMakesThemAgain) {
    RenderSynchronously();
    MakeCamera("Main", Vector3(0, 3, -10), Vector3(0.0f));
    effects::MirrorReflection* mirror = MakeMirror("Floor", Vector3(0.0f), Vector3(0.0f));
    Step(1);
    ASSERT_EQ(renders.size(), 1u);
    engine::Ref<engine::GameObject> reflectionCamera(renders[0].camera->gameObject());

    mirror->SetEnabled(false);
    EXPECT_FALSE(mirror->m_ReflectionTexture);
    EXPECT_TRUE(mirror->m_ReflectionCameras.empty());
    Step(1);
    EXPECT_FALSE(reflectionCamera);
    EXPECT_EQ(renders.size(), 1u);

    mirror->SetEnabled(true);
    Step(1);
    ASSERT_EQ(renders.size(), 2u);
    EXPECT_TRUE(mirror->m_ReflectionTexture);
    EXPECT_EQ(mirror->m_ReflectionCameras.size(), 1u);
}

TEST_F(MirrorScene, AMirrorMaterialHasTheReflectionPropertyOthersDoNot) {
    EXPECT_TRUE(engine::Material("M", "mirror").HasProperty("_ReflectionTex"));
    EXPECT_FALSE(engine::Material("L", "lit").HasProperty("_ReflectionTex"));
}

}  // namespace
}  // namespace effects_tests
