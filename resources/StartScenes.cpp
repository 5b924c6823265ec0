// The first loader scene and scene "Start": the start-up controller, a dark background, the
// game's title picture and the bar that fills during the start-up wait.
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/MenuScript.h"
#include "play/TimeBarScript.h"
#include "resources/GameRegistry.h"
#include "resources/SceneLayout.h"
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
    GameObject* o = layout::Element(parent, name, localPos, size);
    o->GetComponent<engine::ui::RectTransform>()->pivot = pivot;
    return o;
}

GameObject* AddCanvas() {
    GameObject* canvas = GameObject::Create("Canvas");
    auto* fitted = canvas->AddComponent<engine::ui::Canvas>();
    // A landscape window shrinks the layout until it fits the window's height.
    fitted->scaleMode = engine::ui::Canvas::ScaleMode::FitScreen;
    // No picture behind the layout: the camera clears the whole window to the background colour,
    // and a rectangle over it in the same colour cost a software renderer a sixth of each frame.
    return canvas;
}

// Shows the Chinese title picture when the start-up controller, created with the scene, has
// found a Chinese system language.
class StartTitle : public engine::Behaviour {
public:
    void Start() override {
        if (!startup::StartScript::LangZhFlag) return;
        if (auto* picture = gameObject()->GetComponent<engine::ui::Image>())
            picture->SetSprite(engine::Resources::Load<engine::Sprite>(menu::MenuScript::ChinesePicture("Menu/title")));
    }
};

// The game's title picture, high enough to stay clear of the consent form that may open over
// the middle of the screen.
void AddTitle(GameObject* canvas) {
    GameObject* title = AddRect(canvas, "Title", {0, 0}, {922, 324}, {0.5f, 0.5f});
    auto* picture = title->AddComponent<engine::ui::Image>();
    picture->SetSprite(engine::Resources::Load<engine::Sprite>("Menu/title"));
    picture->raycastTarget = false;
    title->AddComponent<StartTitle>();
    resources::layout::Anchor(title, resources::layout::kCentre, {0, 690});
}

void BuildFirstScene() {
    AddCamera();
    AddCanvas();
    GameObject::Create("StartAtt")->AddComponent<startup::StartAttScript>();
}

void BuildStartScene() {
    AddCamera();
    GameObject* canvas = AddCanvas();
    AddTitle(canvas);

    // Three matching tiles in the middle: what the game is about, while it loads.
    const std::string face = "Cells/Material/Normal/Mahjong/mjpng_cc";
    auto faceSprite = std::make_shared<engine::Sprite>(
        face, std::make_shared<engine::Texture>(face, engine::Resources::AssetFile(face + ".png")), Vector2(128, 128));
    for (int i = 0; i < 3; ++i) {
        GameObject* tile = AddRect(canvas, "Tile" + std::to_string(i), {0, 0}, {200, 200}, {0.5f, 0.5f});
        auto* picture = tile->AddComponent<engine::ui::Image>();
        picture->SetSprite(faceSprite);
        picture->raycastTarget = false;
        resources::layout::Anchor(tile, resources::layout::kCentre, {-230.0f + 230.0f * static_cast<float>(i), 0});
    }

    // Below the middle, like the title clear of the consent form. Both bars grow from their
    // left end, so a horizontal scale of 0..1 fills the back.
    const Vector2 barAt{-450, -700};
    auto* caption = AddRect(canvas, "Caption", {0, 0}, {900, 60}, {0.5f, 0.5f})->AddComponent<engine::ui::Text>();
    caption->SetText("Loading");
    caption->SetFontSize(40);
    caption->SetColor(Vector4(0.75f, 0.8f, 0.78f, 1.0f));
    caption->alignment = engine::ui::TextAnchor::MiddleCenter;
    resources::layout::Anchor(caption->gameObject(), resources::layout::kCentre, {0, barAt.y + 60});

    GameObject* barBackObject = AddRect(canvas, "ProgressBarBack", {0, 0}, {900, 22}, {0.0f, 0.5f});
    auto* barBack = barBackObject->AddComponent<engine::ui::Image>();
    barBack->SetColor(Vector4(0.2f, 0.25f, 0.28f, 1.0f));
    barBack->raycastTarget = false;
    resources::layout::Anchor(barBackObject, resources::layout::kCentre, barAt);
    GameObject* bar = AddRect(canvas, "ProgressBar", {0, 0}, {900, 20}, {0.0f, 0.5f});
    auto* barImage = bar->AddComponent<engine::ui::Image>();
    barImage->SetColor(Vector4(0.95f, 0.7f, 0.25f, 1.0f));
    barImage->raycastTarget = false;
    bar->transform()->SetLocalScale(Vector3(0.0f, 1.0f, 1.0f));
    resources::layout::Anchor(bar, resources::layout::kCentre, barAt);
    bar->AddComponent<play::TimeBarScript>();
    // The bar moves on every frame of the wait, and a frame of this scene with the consent form
    // over it costs a software renderer several milliseconds: 30 pictures a second fill it
    // smoothly at half the cost.
    engine::Application::maxDrawRate = 30;

    GameObject::Create("StartScript")->AddComponent<startup::StartScript>();
}

}  // namespace

void RegisterStartupResources() {
    engine::SceneManager::Register(kFirstSceneName, BuildFirstScene);
    engine::SceneManager::Register("Start", BuildStartScene);
    engine::SceneManager::SetFirstScene(kFirstSceneName);
}

}  // namespace resources
