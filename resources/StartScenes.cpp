// The first loader scene and scene "Start": the start-up controller, a dark background, the
// game's name and the bar that fills during the start-up wait.
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "play/TimeBarScript.h"
#include "resources/GameRegistry.h"
#include "startup/StartAttScript.h"
#include "startup/StartScript.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace resources {

namespace {

// The tiny loader scene the game starts from.
constexpr const char* kFirstSceneName = "StartAtt";
const Vector4 kBackground{0.07f, 0.11f, 0.13f, 1.0f};

void AddCamera() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->backgroundColor = kBackground;
    cam->transform()->SetPosition(Vector3(0, 0, -10));
}

// A rectangle under the canvas, in the canvas's reference pixels (1080 wide, origin at the
// screen centre).
GameObject* AddRect(GameObject* parent, const std::string& name, Vector2 localPos, Vector2 size, Vector2 pivot) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    o->transform()->SetLocalPosition(Vector3(localPos, 0.0f));
    auto* rect = o->AddComponent<engine::ui::RectTransform>();
    rect->size = size;
    rect->pivot = pivot;
    return o;
}

GameObject* AddCanvas() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    // Taller than any phone screen at the reference width, so it covers every aspect.
    auto* back = AddRect(canvas, "Background", {0, 0}, {1080, 4000}, {0.5f, 0.5f})->AddComponent<engine::ui::Image>();
    back->SetColor(kBackground);
    back->raycastTarget = false;
    return canvas;
}

void BuildFirstScene() {
    AddCamera();
    AddCanvas();
    GameObject::Create("StartAtt")->AddComponent<StartAttScript>();
}

void BuildStartScene() {
    AddCamera();
    GameObject* canvas = AddCanvas();

    auto* title = AddRect(canvas, "Title", {0, 260}, {900, 160}, {0.5f, 0.5f})->AddComponent<engine::ui::Text>();
    title->SetText("Tritile");
    title->SetFontSize(120);
    title->SetColor(Vector4(0.96f, 0.9f, 0.75f, 1.0f));

    // Both bars grow from their left end, so a horizontal scale of 0..1 fills the back.
    auto* barBack = AddRect(canvas, "ProgressBarBack", {-450, -320}, {900, 22}, {0.0f, 0.5f})->AddComponent<engine::ui::Image>();
    barBack->SetColor(Vector4(0.2f, 0.25f, 0.28f, 1.0f));
    barBack->raycastTarget = false;
    GameObject* bar = AddRect(canvas, "ProgressBar", {-450, -320}, {900, 20}, {0.0f, 0.5f});
    auto* barImage = bar->AddComponent<engine::ui::Image>();
    barImage->SetColor(Vector4(0.95f, 0.7f, 0.25f, 1.0f));
    barImage->raycastTarget = false;
    bar->transform()->SetLocalScale(Vector3(0.0f, 1.0f, 1.0f));
    bar->AddComponent<TimeBarScript>();

    GameObject::Create("StartScript")->AddComponent<StartScript>();
}

}  // namespace

void RegisterStartupResources() {
    engine::SceneManager::Register(kFirstSceneName, BuildFirstScene);
    engine::SceneManager::Register("Start", BuildStartScene);
    engine::SceneManager::SetFirstScene(kFirstSceneName);
    StartScript::RegisterSharedFields();
}

}  // namespace resources
