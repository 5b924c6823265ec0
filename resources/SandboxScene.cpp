// Scene "Sandbox": a small yard where the visual behaviours can be tried by hand. A ball tagged
// "Player" rolls over a floor with the arrow keys or W/A/S/D, the camera follows it and zooms
// with the wheel, the space bar throws a handful of balls, bursts of sparks go off now and then
// (and on the button), an upright mirror stands behind the yard, a marker flies once along a
// path, a crate slides into place, and the title's letters are spaced out.
//
// The ball stands at the world origin so that the follow camera starts without turning: it turns
// its offset by the target's x and y coordinates every frame.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "effects/BallControl.h"
#include "effects/CameraController.h"
#include "effects/CameraZoom.h"
#include "effects/FreeMoveScript.h"
#include "effects/MirrorReflection.h"
#include "effects/PathCamFollower.h"
#include "effects/PlayerMovement.h"
#include "effects/SpecialEffectsScript.h"
#include "effects/TextSpacing.h"
#include "engine/Behaviour.h"
#include "engine/BezierPath.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/ParticleSystem.h"
#include "engine/PathCreator.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "engine/Scene.h"
#include "engine/SharedFields.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "resources/GameRegistry.h"
#include "resources/SceneLayout.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace resources {

namespace {

constexpr float kFloorTop = -0.5f;  // the player ball's centre stands at the origin
constexpr float kYardHalf = 12.0f;  // balls bounce back from walls this far out
constexpr int kMirrorLayer = 4;     // never drawn into a reflection

// The engine moves bodies but does not resolve collisions: the yard's floor and walls bounce
// the thrown balls back in, losing some speed each time.
class YardBounds : public engine::Behaviour {
public:
    float radius = 0.5f;
    float restitution = 0.6f;

    void LateUpdate() override {
        auto* body = gameObject()->GetComponent<engine::Rigidbody>();
        if (!body) return;
        engine::Transform* t = transform();
        Vector3 p = t->position();
        Vector3 v = body->velocity;
        if (p.y < kFloorTop + radius) {
            p.y = kFloorTop + radius;
            if (v.y < 0.0f) v.y = -v.y * restitution;
            // Rolling friction, so the balls come to rest.
            v.x *= 0.98f;
            v.z *= 0.98f;
            if (std::fabs(v.y) < 0.3f) v.y = 0.0f;
        }
        for (int axis : {0, 2}) {
            if (p[axis] > kYardHalf - radius && v[axis] > 0.0f) v[axis] = -v[axis] * restitution;
            if (p[axis] < -kYardHalf + radius && v[axis] < 0.0f) v[axis] = -v[axis] * restitution;
        }
        t->SetPosition(p);
        body->velocity = v;
    }
};

// Sets off a burst somewhere in the yard every little while, through the spawner's shared
// instance as any code may reach it.
class BurstTimer : public engine::Behaviour {
public:
    float interval = 1.6f;
    float countdown = 0.4f;

    void Update() override {
        countdown -= engine::Time::deltaTime();
        if (countdown > 0.0f) return;
        countdown = interval;
        if (effects::SpecialEffectsScript* fx = effects::SpecialEffectsScript::Instance.Get()) {
            const Vector3 at(engine::Random::Range(-6.0f, 6.0f), engine::Random::Range(1.0f, 4.0f),
                             engine::Random::Range(-2.0f, 6.0f));
            fx->Explosion(at);
        }
    }
};

std::shared_ptr<engine::Material> Colour(const std::string& name, Vector4 colour, const std::string& shader = "lit") {
    auto m = std::make_shared<engine::Material>(name, shader);
    m->color = colour;
    return m;
}

GameObject* Solid(const std::string& name, const std::shared_ptr<engine::Mesh>& mesh,
                  const std::shared_ptr<engine::Material>& material, Vector3 at, Vector3 scale) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetPosition(at);
    o->transform()->SetLocalScale(scale);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->SetMaterial(material);
    return o;
}

GameObject* BuildPlayer() {
    GameObject* player = Solid("Player", engine::Mesh::Sphere(),
                               Colour("Sandbox/Player", Vector4(0.95f, 0.55f, 0.2f, 1)), Vector3(0.0f), Vector3(1.0f));
    player->SetTag("Player");
    player->AddComponent<engine::SphereCollider>();
    auto* body = player->AddComponent<engine::Rigidbody>();
    // Moved by the keys, not by the physics step.
    body->isKinematic = true;
    body->useGravity = false;
    player->AddComponent<effects::PlayerMovement>()->moveSpeed = 5.0f;
    return player;
}

void BuildCamera(GameObject* player) {
    GameObject* o = GameObject::Create("SandboxCamera");
    o->SetTag("MainCamera");
    auto* camera = o->AddComponent<engine::Camera>();
    camera->fieldOfView = 55.0f;
    // The wheel zooms by the field of view, so on a portrait screen the camera stands back
    // instead, until the middle of the yard is as wide in view as on a 3:4 one (the width seen
    // grows with the distance times the aspect).
    const float back = std::max(1.0f, 0.75f / std::max(camera->aspect(), 0.1f));
    o->transform()->SetPosition(Vector3(0.0f, 7.0f, -13.0f) * back);
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 200.0f;
    camera->backgroundColor = Vector4(0.1f, 0.16f, 0.24f, 1.0f);
    auto* follow = o->AddComponent<effects::CameraController>();
    follow->targetObject = player;
    follow->cameraFollowSmoothness = 0.08f;
    auto* zoom = o->AddComponent<effects::CameraZoom>();
    zoom->zoomMin = 20.0f;
    zoom->zoomMax = 80.0f;
    zoom->sensitivity = 5.0f;
}

void BuildYard() {
    Solid("Floor", engine::Mesh::Cube(), Colour("Sandbox/Floor", Vector4(0.35f, 0.5f, 0.42f, 1)),
          Vector3(0.0f, kFloorTop - 0.1f, 0.0f), Vector3(2.0f * kYardHalf, 0.2f, 2.0f * kYardHalf));

    // An upright mirror behind the yard: its up direction (the plane's normal) faces the camera.
    GameObject* frame =
        Solid("MirrorFrame", engine::Mesh::Cube(), Colour("Sandbox/Frame", Vector4(0.45f, 0.3f, 0.18f, 1)),
              Vector3(0.0f, 3.0f, kYardHalf + 0.3f), Vector3(14.6f, 7.6f, 0.3f));
    (void)frame;
    GameObject* mirror =
        Solid("Mirror", engine::Mesh::Cube(), Colour("Sandbox/Mirror", Vector4(0.92f, 0.97f, 1.0f, 1), "mirror"),
              Vector3(0.0f, 3.0f, kYardHalf), Vector3(14.0f, 0.05f, 7.0f));
    mirror->transform()->SetEulerAngles(Vector3(-90.0f, 0.0f, 0.0f));
    mirror->SetLayer(kMirrorLayer);
    mirror->AddComponent<effects::MirrorReflection>()->m_TextureSize = 512;

    // Posts at the corners, something for the mirror to show.
    auto post = Colour("Sandbox/Post", Vector4(0.85f, 0.85f, 0.9f, 1));
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (kYardHalf - 1.0f);
        const float z = (i / 2 == 0 ? -1.0f : 1.0f) * (kYardHalf - 1.0f);
        Solid("Post" + std::to_string(i), engine::Mesh::Cube(), post, Vector3(x, 1.0f, z), Vector3(0.6f, 3.0f, 0.6f));
    }

    // A crate that slides into place once the scene has settled.
    GameObject* crate = Solid("Crate", engine::Mesh::Cube(), Colour("Sandbox/Crate", Vector4(0.8f, 0.62f, 0.3f, 1)),
                              Vector3(-9.0f, 0.5f, 6.0f), Vector3(1.5f));
    auto* slide = crate->AddComponent<effects::FreeMoveScript>();
    slide->NewPosition = Vector3(-4.0f, 0.25f, 6.0f);
    slide->DelayTime = 1.0f;
    slide->Speed = 3.0f;
    slide->Status = 2;
}

void BuildBalls() {
    GameObject* kicker = GameObject::Create("BallKicker");
    auto* control = kicker->AddComponent<effects::BallControl>();
    const Vector4 colours[] = {{0.9f, 0.25f, 0.3f, 1},
                               {0.25f, 0.6f, 0.95f, 1},
                               {0.95f, 0.85f, 0.3f, 1},
                               {0.5f, 0.85f, 0.45f, 1},
                               {0.75f, 0.45f, 0.9f, 1}};
    for (int i = 0; i < 5; ++i) {
        GameObject* ball = Solid("Ball" + std::to_string(i), engine::Mesh::Sphere(),
                                 Colour("Sandbox/Ball" + std::to_string(i), colours[i]),
                                 Vector3(-4.0f + 2.0f * static_cast<float>(i), kFloorTop + 0.35f, 3.0f), Vector3(0.7f));
        ball->AddComponent<engine::SphereCollider>();
        auto* body = ball->AddComponent<engine::Rigidbody>();
        body->drag = 0.2f;
        ball->AddComponent<YardBounds>()->radius = 0.35f;
        control->balls.emplace_back(body);
    }
}

void BuildEffects() {
    GameObject* o = GameObject::Create("Effects");
    o->AddComponent<effects::SpecialEffectsScript>()->fireEffect = engine::Resources::LoadPrefab("Sandbox/Sparks");
    o->AddComponent<BurstTimer>();
}

void BuildFlight() {
    // A marker that flies once around the yard, turning as it goes, and lands facing the camera.
    GameObject* route = GameObject::Create("FlightPath");
    auto* path = route->AddComponent<engine::PathCreator>();
    path->SetPath(engine::BezierPath::Through({Vector3(9.0f, 6.0f, -6.0f), Vector3(9.0f, 5.0f, 8.0f),
                                               Vector3(0.0f, 6.0f, 10.0f), Vector3(-9.0f, 5.0f, 6.0f),
                                               Vector3(-6.0f, 4.0f, -2.0f), Vector3(6.0f, 3.0f, 8.0f)}));
    GameObject* marker =
        Solid("FlightMarker", engine::Mesh::Cube(), Colour("Sandbox/Marker", Vector4(0.3f, 0.9f, 0.95f, 1)),
              Vector3(0.0f), Vector3(0.8f, 0.4f, 1.4f));
    auto* fly = marker->AddComponent<effects::PathCamFollower>();
    fly->pathCreator = path;
    fly->Speed = 6.0f;
    fly->StartFlag = 1;
    fly->DelayTime = 0.5f;
    fly->FixedRotate = Vector3(0.0f, 180.0f, 0.0f);
}

void BuildInterface() {
    GameObject* root = GameObject::Create("SandboxPanel");
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->transform()->SetParent(root->transform(), false);
    auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
    canvas->scaleMode = engine::ui::Canvas::ScaleMode::FitScreen;
    canvas->referenceHeight = 1400.0f;
    using namespace layout;

    auto element = [&](const std::string& name, Vector2 size) {
        return Element(canvasObject, name, Vector2(0.0f), size);
    };

    // The spacing widens the title to the right of its first letter: the title's box starts
    // half the added width further left, so the spaced title stays centred.
    const std::string title = "SANDBOX";
    const float spacing = 14.0f;
    const float added = spacing * static_cast<float>(title.size() - 1);
    GameObject* heading = element("Title", Vector2(900.0f, 120.0f));
    auto* text = heading->AddComponent<engine::ui::Text>();
    text->SetFontSize(96);
    text->bold = true;
    text->SetText(title);
    text->SetColor(Vector4(1.0f, 0.86f, 0.45f, 1.0f));
    heading->AddComponent<effects::TextSpacing>()->_textSpacing = spacing;
    Anchor(heading, kTop, Vector2(-added * 0.5f, -120.0f));

    GameObject* help = element("Help", Vector2(1000.0f, 120.0f));
    auto* line = help->AddComponent<engine::ui::Text>();
    line->SetFontSize(36);
    line->SetText("Arrows or WASD move the ball, Space throws,\nthe wheel zooms");
    line->SetColor(Vector4(0.85f, 0.9f, 0.95f, 1.0f));
    Anchor(help, kTop, Vector2(0.0f, -220.0f));

    GameObject* effects = GameObject::Find("Effects");
    GameObject* button = element("Pb_Burst", Vector2(360.0f, 120.0f));
    button->AddComponent<engine::ui::Image>()->SetColor(Vector4(0.2f, 0.45f, 0.5f, 0.9f));
    button->AddComponent<engine::ui::Button>()->Bind(effects, "Explosion", Vector3(0.0f, 2.0f, 0.0f));
    Anchor(button, kBottom, Vector2(0.0f, 150.0f));
    GameObject* label = element("Text", Vector2(360.0f, 120.0f));
    label->transform()->SetParent(button->transform(), false);
    auto* caption = label->AddComponent<engine::ui::Text>();
    caption->SetFontSize(48);
    caption->SetText("Burst");
}

void BuildSandbox() {
    GameObject* player = BuildPlayer();
    BuildCamera(player);
    BuildYard();
    BuildBalls();
    BuildEffects();
    BuildFlight();
    BuildInterface();
}

void RegisterSparks() {
    layout::RegisterParticleEffect({"Sandbox/Sparks",
                                    "Sparks",
                                    0.0f,
                                    {.duration = 0.5f,
                                     .startLifetime = 1.2f,
                                     .startSpeed = 6.0f,
                                     .speedJitter = 0.5f,
                                     .startSize = 0.5f,
                                     .endSizeFactor = 0.2f,
                                     .startColor = {1.0f, 0.8f, 0.35f, 1.0f},
                                     .endColor = {1.0f, 0.3f, 0.1f, 0.0f},
                                     .gravity = 4.0f,
                                     .drag = 1.0f,
                                     .bursts = {{0.0f, 70}}}});
}

}  // namespace

void RegisterEffectsResources() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterSparks();
    engine::SharedFields::Add("MirrorReflection.s_InsideRendering", &effects::MirrorReflection::s_InsideRendering);
    engine::SceneManager::Register("Sandbox", BuildSandbox);
}

}  // namespace resources
