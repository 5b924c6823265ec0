// Scene "MainGame": the board, the orbit camera rig, the play controller and its panels.
//
// The level tables are built around an orbit centre 8 units above the origin, so the rig's pivot
// stands there. The camera is placed 10 units behind the pivot: closer than any zoom distance, so
// the zoom distance alone decides where it sits. The play controller opens a level at the distance
// that fits its shape between the top bar and the bottom buttons.
//
// Interface objects are laid out in reference pixels of a 1080-wide portrait screen and held to
// the screen's edges: the counters along the top, the hint and reshuffle buttons along the
// bottom, the final panels in the middle.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "board/MakeCube.h"
#include "effects/ConfirmCard.h"
#include "effects/GuiMoveUpScript.h"
#include "effects/TextSpacing.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/Camera.h"
#include "engine/FieldOfViewFit.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SharedFields.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levels/CameraReach.h"
#include "play/CameraAim.h"
#include "play/FreeLookCam.h"
#include "play/PlayScript.h"
#include "play/ProtectCameraFromWallClip.h"
#include "play/UI_Script.h"
#include "resources/GameRegistry.h"
#include "resources/SceneLayout.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace resources {

namespace {

constexpr float kReferenceWidth = 1080.0f;
constexpr Vector3 kPivot{0.0f, levels::kOrbitCentreY, 0.0f};
constexpr float kCameraOffset = 10.0f;
// Portrait phones of any length see 19.5 degrees across (34 degrees high on a 9:16 phone), and
// wider screens at least 27 degrees vertically; the opening distance then fits each shape to
// what the screen shows.
constexpr float kPhoneFieldOfView = 34.0f;
constexpr float kAcrossFieldOfView = 19.5f;
constexpr float kLandscapeFieldOfView = 27.0f;
// The interface's height in reference units that must fit a short screen: top bar, buttons and
// the final card.
constexpr float kReferenceHeight = 1400.0f;

const Vector4 kIvory{0.99f, 0.96f, 0.88f, 1.0f};
const Vector4 kGold{1.0f, 0.84f, 0.4f, 1.0f};
const Vector4 kDim{0.0f, 0.0f, 0.0f, 0.45f};
const Vector4 kCardLabel{0.62f, 0.45f, 0.12f, 1.0f};
const Vector4 kCardValue{0.07f, 0.3f, 0.27f, 1.0f};

const char* const kSoundNames[] = {"start", "paired", "final", "hint", "reshuffle", "click", "error", "ohoh", "good"};

void RegisterSounds() {
    for (const char* name : kSoundNames) {
        const std::string path = std::string("Sounds/") + name;
        engine::Resources::RegisterLazyAsset(path, [path] {
            return std::make_shared<engine::AudioClip>(path, engine::Resources::AssetFile(path + ".wav"));
        });
    }
}

using layout::Element;
using layout::Node;
using layout::Picture;

engine::ui::Text* Label(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, int fontSize,
                        const std::string& text, Vector4 colour = kIvory, bool bold = false) {
    GameObject* o = Element(parent, name, at, size);
    auto* t = o->AddComponent<engine::ui::Text>();
    t->SetFontSize(fontSize);
    t->SetText(text);
    t->SetColor(colour);
    t->bold = bold;
    t->alignment = engine::ui::TextAnchor::MiddleCenter;
    return t;
}

GameObject* ButtonAt(GameObject* parent, const std::string& name, Vector2 at, Vector2 size, const std::string& sprite,
                     GameObject* target, const std::string& operation, Vector4 colour = Vector4(1.0f)) {
    GameObject* o = Picture(parent, name, at, size, sprite, colour)->gameObject();
    o->AddComponent<engine::ui::Button>()->Bind(target, operation);
    return o;
}

GameObject* CanvasRoot(const std::string& rootName, int sortingOrder) {
    GameObject* root = GameObject::Create(rootName);
    GameObject* canvasObject = Node(root, "Canvas");
    auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
    canvas->referenceWidth = kReferenceWidth;
    // Portrait phones scale by width; a landscape window shrinks the interface until the top
    // bar, the buttons and the final card fit its height.
    canvas->scaleMode = engine::ui::Canvas::ScaleMode::FitScreen;
    canvas->referenceHeight = kReferenceHeight;
    canvas->sortingOrder = sortingOrder;
    return canvasObject;
}

void BuildPlayPanel(GameObject* controller) {
    using namespace layout;
    GameObject* canvas = CanvasRoot("MenuPanel", 0);
    // The panel covers the screen; the controller slides it down as a whole on tall screens, and
    // the top bar goes with it, clear of a notch.
    GameObject* panel =
        Element(canvas, "MenuPanel", Vector2(0.0f), canvas->GetComponent<engine::ui::Canvas>()->screenSizeUnits());

    Anchor(Picture(panel, "HudBack", Vector2(0.0f), Vector2(1080.0f, 220.0f), "Play/panel_hud")->gameObject(), kTop,
           Vector2(0.0f, -110.0f));
    const char* labels[4] = {"Level", "Tiles", "Score", "Best"};
    const char* values[4] = {"LevelText", "TilesText", "ScoreText", "BestText"};
    for (int i = 0; i < 4; ++i) {
        const float x = -405.0f + 270.0f * static_cast<float>(i);
        // Spaced letters for the column titles. The spacing widens a title to the right of its
        // first letter, so its box starts half the added width further left to stay centred.
        const float spacing = 5.0f;
        const float added = spacing * static_cast<float>(std::string(labels[i]).size() - 1);
        engine::ui::Text* title =
            Label(panel, std::string(labels[i]) + "Label", Vector2(0.0f), Vector2(250.0f, 50.0f), 36, labels[i], kGold);
        title->gameObject()->AddComponent<effects::TextSpacing>()->_textSpacing = spacing;
        Anchor(title->gameObject(), kTop, Vector2(x - added * 0.5f, -55.0f));
        Anchor(Label(panel, values[i], Vector2(0.0f), Vector2(250.0f, 80.0f), 60, "", kIvory, true)->gameObject(), kTop,
               Vector2(x, -125.0f));
    }

    // Home: the way out of a level at any moment. In the top-left corner under the top bar (and
    // sliding down with it), clear of the counters, of the bonus graphics right of the middle and
    // of the thumb buttons.
    GameObject* home =
        ButtonAt(panel, "PbHome", Vector2(0.0f), Vector2(130.0f, 130.0f), "UI/pb_home", controller, "OnButtonHome");
    Anchor(home, kTopLeft, Vector2(100.0f, -315.0f));

    // The buttons keep to the bottom edge even when the panel slides down, and stand a quarter
    // of the screen in from each side: apart on a phone, beside the board in a landscape window.
    const float bottom = 170.0f;
    GameObject* hint =
        ButtonAt(panel, "PbHint", Vector2(0.0f), Vector2(192.0f, 192.0f), "Play/pb_hint", controller, "OnButtonHint");
    Anchor(hint, Vector2(0.25f, 0.0f), Vector2(0.0f, bottom), false);
    Picture(hint, "Badge", Vector2(72.0f, 72.0f), Vector2(72.0f, 72.0f), "UI/badge");
    Label(hint, "Text", Vector2(72.0f, 72.0f), Vector2(72.0f, 72.0f), 40, "", Vector4(0.08f, 0.25f, 0.22f, 1.0f), true);
    GameObject* reshuffle = ButtonAt(panel, "PbReshuffle", Vector2(0.0f), Vector2(192.0f, 192.0f), "Play/pb_reshuffle",
                                     controller, "OnButtonReshuffle");
    Anchor(reshuffle, Vector2(0.75f, 0.0f), Vector2(0.0f, bottom), false);
    Picture(reshuffle, "Badge", Vector2(72.0f, 72.0f), Vector2(72.0f, 72.0f), "UI/badge");
    Label(reshuffle, "Text", Vector2(72.0f, 72.0f), Vector2(72.0f, 72.0f), 40, "", Vector4(0.08f, 0.25f, 0.22f, 1.0f),
          true);

    // The level editor's buttons; the layout hides them unless the build is the editor.
    GameObject* load =
        ButtonAt(panel, "LoadButton", Vector2(0.0f), Vector2(200.0f, 110.0f), "UI/panel", controller, "OnButtonLoad");
    Anchor(load, kBottom, Vector2(-420.0f, bottom), false);
    Label(load, "Text", Vector2(0.0f), Vector2(200.0f, 110.0f), 44, "Load", Vector4(0.1f, 0.1f, 0.1f, 1.0f), true);
    GameObject* save =
        ButtonAt(panel, "SaveButton", Vector2(0.0f), Vector2(200.0f, 110.0f), "UI/panel", controller, "OnButtonSave");
    Anchor(save, kBottom, Vector2(420.0f, bottom), false);
    Label(save, "Text", Vector2(0.0f), Vector2(200.0f, 110.0f), 44, "Save", Vector4(0.1f, 0.1f, 0.1f, 1.0f), true);

    Anchor(Picture(panel, "TapToStartImage", Vector2(0.0f), Vector2(640.0f, 140.0f), "Play/tap_to_start")->gameObject(),
           Vector2(0.5f, 0.25f), Vector2(0.0f));

    // Where the bonus graphics appear (or 300 to the left of it), and at what size: under the
    // top bar, so they rise toward it.
    GameObject* anchor = Element(panel, "BonusImageOrg", Vector2(0.0f), Vector2(512.0f, 256.0f));
    anchor->transform()->SetLocalScale(Vector3(0.8f, 0.8f, 1.0f));
    Anchor(anchor, kTop, Vector2(150.0f, -380.0f));
}

void BuildFinalPanel(const std::string& rootName, const std::string& title, GameObject* controller) {
    GameObject* canvas = CanvasRoot(rootName, 10);
    auto* dim = Picture(canvas, "Dim", Vector2(0.0f), Vector2(kReferenceWidth, 1920.0f), "", kDim);
    dim->raycastTarget = false;
    layout::Cover(dim->gameObject());
    // Reaches 40 further down than the buttons need, so the bottom row sits clear of its gold line.
    Picture(canvas, "Back", Vector2(0.0f, 0.0f), Vector2(880.0f, 860.0f), "Play/panel_final");
    Picture(canvas, "Title", Vector2(0.0f, 300.0f), Vector2(760.0f, 180.0f), title);
    // Dark on the light card.
    Label(canvas, "ScoreLabel", Vector2(-190.0f, 160.0f), Vector2(320.0f, 60.0f), 44, "Score", kCardLabel, true);
    Label(canvas, "ScoreText", Vector2(-190.0f, 80.0f), Vector2(320.0f, 100.0f), 80, "", kCardValue, true);
    Label(canvas, "BestLabel", Vector2(190.0f, 160.0f), Vector2(320.0f, 60.0f), 44, "Best", kCardLabel, true);
    Label(canvas, "BestText", Vector2(190.0f, 80.0f), Vector2(320.0f, 100.0f), 80, "", kCardValue, true);
    ButtonAt(canvas, "PbNext", Vector2(0.0f, -90.0f), Vector2(480.0f, 160.0f), "Play/pb_next", controller,
             "OnButtonNext")
        ->GetComponent<engine::ui::Button>()
        ->defaultFocus = true;
    ButtonAt(canvas, "PbPlay", Vector2(-110.0f, -270.0f), Vector2(360.0f, 120.0f), "Play/pb_play_again", controller,
             "OnButtonPlay");
    ButtonAt(canvas, "PbHome", Vector2(200.0f, -270.0f), Vector2(130.0f, 130.0f), "UI/pb_home", controller,
             "OnButtonHome");
}

GameObject* BuildCameraRig() {
    GameObject* rig = GameObject::Create("FreeLookCameraRig");
    GameObject* pivot = Node(rig, "Pivot", kPivot);
    GameObject* cameraObject = Node(pivot, "MainCamera", Vector3(0.0f, 0.0f, -kCameraOffset));
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = kPhoneFieldOfView;
    auto* fit = cameraObject->AddComponent<engine::FieldOfViewFit>();
    fit->minVerticalAngle = kLandscapeFieldOfView;
    fit->minHorizontalAngle = kAcrossFieldOfView;
    camera->nearClipPlane = 1.0f;
    camera->farClipPlane = 400.0f;
    camera->backgroundColor = Vector4(0.09f, 0.17f, 0.2f, 1.0f);

    auto* look = rig->AddComponent<play::FreeLookCam>();
    // The board turns with the finger, not after it.
    look->m_TurnSmoothing = 0.0f;
    rig->AddComponent<play::ProtectCameraFromWallClip>();
    // After the distance step, so the camera is aimed from where it ends up.
    rig->AddComponent<play::CameraAim>();
    return cameraObject;
}

// Camera-target markers: faint dots on a wide ring below the shapes. They are a level author's
// aid, so only the editor build shows them (and key Q hides them there).
void BuildTargetMarkers() {
    auto material = std::make_shared<engine::Material>("TargetMarker", "unlit");
    material->color = Vector4(0.35f, 0.5f, 0.5f, 1.0f);
    for (int i = 0; i < 5; ++i) {
        const float a = static_cast<float>(i) * 72.0f * engine::kDeg2Rad;
        GameObject* o = GameObject::Create("TargetObjBuf" + std::to_string(i));
        o->transform()->SetLocalPosition(Vector3(std::sin(a) * 24.0f, -12.0f, std::cos(a) * 24.0f));
        o->transform()->SetLocalScale(Vector3(0.3f));
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Mesh::Sphere();
        r->SetMaterial(material);
        o->SetActive(play::PlayScript::EditorMode);
    }
}

void BuildMainGame() {
    GameObject* board = GameObject::Create("Scripts");
    board->AddComponent<board::MakeCube>();
    GameObject::Create("MjMastObj");
    GameObject::Create("PathMastObj");
    GameObject::Create("EditorMastObjs");

    GameObject* cameraObject = BuildCameraRig();

    // The panels come before the controller, so their canvases are fitted to the screen when the
    // controller places them at its creation.
    GameObject* controller = GameObject::Create("PlayManager");
    controller->AddComponent<engine::AudioSource>();
    BuildPlayPanel(controller);
    BuildFinalPanel("FinalPanel", "Play/title_clear", controller);
    BuildFinalPanel("Final1Panel", "Play/title_all_clear", controller);

    // Over the play panel and the final panels.
    effects::ConfirmCard* leave = effects::ConfirmCard::Create("LeaveCard", 20);

    auto* play = controller->AddComponent<play::PlayScript>();
    play->_camPlayer = cameraObject->GetComponent<engine::Camera>();
    play->LeaveCard = leave;
    auto clip = [](const char* name) {
        return engine::Resources::Load<engine::AudioClip>(std::string("Sounds/") + name);
    };
    play->audio_Start = clip("start");
    play->audio_Paired = clip("paired");
    play->audio_Final = clip("final");
    play->audio_Hint = clip("hint");
    play->audio_Reshuffle = clip("reshuffle");
    play->audio_Clicked = clip("click");
    play->audio_Error = clip("error");
    play->audio_OhOh = clip("ohoh");
    play->audio_Good = clip("good");

    BuildTargetMarkers();
}

void RegisterBonusPrefabs() {
    // One picture for each value a bonus step can give.
    std::vector<int> values(std::begin(play::PlayScript::kBonusTable), std::end(play::PlayScript::kBonusTable));
    values.erase(std::unique(values.begin(), values.end()), values.end());
    for (int v : values) {
        const std::string name = "BonusScore/BonusAdd" + std::to_string(v);
        engine::Resources::RegisterPrefab(name, [name, v] {
            GameObject* o = GameObject::Create("BonusAdd" + std::to_string(v));
            o->AddComponent<engine::ui::RectTransform>()->size = Vector2(512.0f, 256.0f);
            // The picture is a child that rises, fades and removes itself; the graphic's root
            // stays where the controller put it until the controller's own delayed destroy.
            GameObject* picture = GameObject::Create("Picture");
            picture->transform()->SetParent(o->transform(), false);
            picture->AddComponent<engine::ui::RectTransform>()->size = Vector2(512.0f, 256.0f);
            auto* image = picture->AddComponent<engine::ui::Image>();
            auto texture = std::make_shared<engine::Texture>(name, engine::Resources::AssetFile(name + ".png"));
            image->SetSprite(std::make_shared<engine::Sprite>(name, texture, Vector2(512.0f, 256.0f)));
            image->raycastTarget = false;
            // Held for a moment, then a short rise (screen pixels) that stays below the counters.
            auto* rise = picture->AddComponent<effects::GuiMoveUpScript>();
            rise->Speed = 80.0f;
            rise->DelayTime = 0.4f;
            rise->MoveTime = 1.4f;
            rise->StartFlag = 1;
            return o;
        });
    }
}

const layout::ParticleEffect kPlayParticles[] = {
    // The flash when a level opens.
    {"MyParticles/MyFlash_StartParticlesB1",
     "MyFlash_StartParticlesB1",
     0.0f,
     {.duration = 1.0f,
      .startLifetime = 0.9f,
      .startSpeed = 9.0f,
      .startSize = 0.9f,
      .endSizeFactor = 0.2f,
      .startColor = {1.0f, 0.95f, 0.7f, 1.0f},
      .endColor = {1.0f, 0.7f, 0.2f, 0.0f},
      .drag = 2.0f,
      .shape = engine::ParticleSettings::Shape::Ring,
      .shapeRadius = 1.0f,
      .bursts = {{0.0f, 80}, {0.15f, 40}}}},
    // The fountain over the final panel.
    {"MyParticles/MyFinalParticlesB1",
     "MyFinalParticlesB1",
     0.0f,
     {.duration = 3.0f,
      .startLifetime = 2.4f,
      .startSpeed = 7.0f,
      .speedJitter = 0.5f,
      .startSize = 0.35f,
      .endSizeFactor = 0.5f,
      .startColor = {1.0f, 0.85f, 0.35f, 1.0f},
      .endColor = {1.0f, 0.4f, 0.6f, 0.0f},
      .gravity = 3.0f,
      .shape = engine::ParticleSettings::Shape::Cone,
      .coneAngle = 50.0f,
      .bursts = {{0.0f, 120}, {0.5f, 80}, {1.0f, 60}},
      .maxParticles = 400}},
};

void RegisterParticlePrefabs() {
    for (const layout::ParticleEffect& effect : kPlayParticles) layout::RegisterParticleEffect(effect);
}

}  // namespace

void RegisterPlayResources() {
    RegisterSounds();
    RegisterBonusPrefabs();
    RegisterParticlePrefabs();
    engine::SceneManager::Register("MainGame", BuildMainGame);
}

}  // namespace resources
