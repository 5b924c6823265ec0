// Scene "Level": the Easy mode's level browser. The preview tiles stand under "MjMastObj" at the
// world origin; the orbit rig turns around the shapes' middle with the preview slot "L1 Camera"
// as its camera, and the interface holds the record line and the six buttons.
#include <algorithm>
#include <bit>
#include <memory>
#include <string>

#include "effects/MirrorReflection.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/FieldOfViewFit.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusTarget.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levels/CameraReach.h"
#include "menu/LevelScript.h"
#include "menu/QuickShowProc.h"
#include "play/FreeLookCam.h"
#include "play/ProtectCameraFromWallClip.h"
#include "resources/SceneLayout.h"

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace resources {

namespace {

// The middle of the level shapes, where the play scene's rig turns too.
const Vector3 kOrbitCentre(0.0f, levels::kOrbitCentreY, 0.0f);

using layout::Element;
using layout::Node;

GameObject* AddButton(GameObject* canvas, GameObject* target, const std::string& name, const std::string& operation,
                      const std::string& sprite) {
    GameObject* o = Element(canvas, name, Vector2(0.0f), Vector2(180.0f, 180.0f));
    o->AddComponent<engine::ui::Image>()->SetSprite(engine::Resources::Load<engine::Sprite>(sprite));
    o->AddComponent<engine::ui::Button>()->Bind(target, operation);
    return o;
}

}  // namespace

void BuildLevelScene() {
    Node(nullptr, "MjMastObj", Vector3(0.0f));

    // A glossy floor under the preview that mirrors the turning shape. The lowest tile centre of
    // the Easy levels is at y = -1, so the floor's top stays clear of every tile. It takes no taps
    // (no collider) and, on the mirror layer, is never drawn into its own reflection.
    // Thin, so the mirror plane (through its centre) and the visible top face agree.
    GameObject* floor = Node(nullptr, "MirrorFloor", Vector3(0.0f, -2.6f, 0.0f));
    floor->transform()->SetLocalScale(Vector3(600.0f, 0.02f, 600.0f));
    floor->SetLayer(4);
    auto* floorRenderer = floor->AddComponent<engine::MeshRenderer>();
    floorRenderer->mesh = engine::Mesh::Cube();
    auto glass = std::make_shared<engine::Material>("Level/MirrorFloor", "mirror");
    // Darker than the background: a dark glossy floor with a softened reflection.
    glass->color = Vector4(0.6f, 0.7f, 0.72f, 1.0f);
    floorRenderer->SetMaterial(glass);
    // The reflection keeps the view's proportions in the square texture: a texel for about two
    // screen pixels each way (512 at 540 by 960, 1024 at a phone's 1080 by 1920), soft as a dark
    // glossy floor shows it, and a small window draws a small reflection.
    floor->AddComponent<effects::MirrorReflection>()->m_TextureSize = std::clamp(
        static_cast<int>(std::bit_floor(static_cast<unsigned>(std::max(1, engine::Screen::width())))), 256, 1024);
    // The preview never stops turning: 30 pictures a second show it smoothly at half the cost.
    engine::Application::maxDrawRate = 30;

    // Taps on the shape's middle start the level even between tiles; the tiles' own colliders
    // take the rest. A sphere looks the same from every side of the orbit, and as a trigger the
    // rig's view protection does not take it for a wall.
    GameObject* hitArea = Node(nullptr, "PreviewHitArea", kOrbitCentre);
    auto* ball = hitArea->AddComponent<engine::SphereCollider>();
    ball->radius = 10.0f;
    ball->isTrigger = true;
    // The keys' way to the same tap: the likely choice of the scene.
    hitArea->AddComponent<engine::ui::FocusTarget>()->defaultFocus = true;

    GameObject* rig = Node(nullptr, "LevelCamRig", kOrbitCentre);
    auto* look = rig->AddComponent<play::FreeLookCam>();
    look->m_AutoTargetPlayer = false;
    // The browser drives the tilt with a steady rate that pins it to its lower bound; a negative
    // m_TiltMin makes that bound a view from above instead of from below the shape.
    look->m_TiltMin = -25.0f;
    // The turn rate is steady: smoothing would only make the view lag behind it.
    look->m_TurnSmoothing = 0.0f;
    rig->AddComponent<play::ProtectCameraFromWallClip>();
    GameObject* pivot = Node(rig, "Pivot", Vector3(0.0f));
    GameObject* slot = Node(pivot, "L1 Camera", Vector3(0.0f, 0.0f, -10.0f));
    // Looking a little below the orbit centre lifts the shape into the screen's upper half and
    // keeps the horizon behind the record line, so a tall phone shows no empty band above the
    // shape; its reflection fills the lower part. The rig still turns about the centre.
    slot->transform()->SetLocalRotation(engine::EulerToQuaternion(Vector3(6.0f, 0.0f, 0.0f)));
    slot->SetTag("MainCamera");
    auto* camera = slot->AddComponent<engine::Camera>();
    // Seen from 40 units, the widest Easy shapes reach 14 units out from the orbit axis: the view
    // keeps 40 degrees across on every phone (66 high on a 9:16 one) and at least 55 vertically
    // in a landscape window.
    camera->fieldOfView = 66.0f;
    auto* fit = slot->AddComponent<engine::FieldOfViewFit>();
    fit->minVerticalAngle = 55.0f;
    fit->minHorizontalAngle = 40.0f;
    camera->nearClipPlane = 1.0f;
    camera->farClipPlane = 300.0f;
    camera->backgroundColor = Vector4(0.07f, 0.24f, 0.26f, 1.0f);
    slot->AddComponent<menu::QuickShowProc>();

    GameObject* controller = Node(nullptr, "LevelScript", Vector3(0.0f));
    auto* browser = controller->AddComponent<menu::LevelScript>();
    browser->_CamObjPlayer = camera;

    GameObject* panel = Node(nullptr, "UiPanel", Vector3(0.0f));
    GameObject* canvas = Node(panel, "Canvas", Vector3(0.0f));
    auto* fitted = canvas->AddComponent<engine::ui::Canvas>();
    // A landscape window shrinks the interface until the top and bottom rows fit its height.
    fitted->scaleMode = engine::ui::Canvas::ScaleMode::FitScreen;
    fitted->referenceHeight = 1500.0f;
    // The record line and the home button along the top edge, the paging row along the bottom.
    using namespace layout;
    const float top = -120.0f;
    const float bottom = 170.0f;

    GameObject* back = Element(canvas, "MessagePanel", Vector2(0.0f), Vector2(820.0f, 190.0f));
    back->AddComponent<engine::ui::Image>()->SetSprite(engine::Resources::Load<engine::Sprite>("Level/panel_message"));
    Anchor(back, kTop, Vector2(90.0f, top));
    GameObject* message = Element(canvas, "TextMessage", Vector2(0.0f), Vector2(800.0f, 170.0f));
    auto* text = message->AddComponent<engine::ui::Text>();
    text->SetFontSize(56);
    text->alignment = engine::ui::TextAnchor::MiddleCenter;
    text->SetColor(Vector4(0.98f, 0.95f, 0.86f, 1.0f));
    Anchor(message, kTop, Vector2(90.0f, top));

    Anchor(AddButton(canvas, controller, "Pb_Home", "OnButtonHome", "UI/pb_home"), kTop, Vector2(-430.0f, top));

    // What the shape is for: nothing else on the screen says a tap on it starts the level. On a
    // panel of its own, as it stands over the shape's reflection.
    GameObject* hintBack = Element(canvas, "TapHintPanel", Vector2(0.0f), Vector2(680.0f, 140.0f));
    auto* hintImage = hintBack->AddComponent<engine::ui::Image>();
    hintImage->SetSprite(engine::Resources::Load<engine::Sprite>("Level/panel_message"));
    Anchor(hintBack, kBottom, Vector2(0.0f, bottom + 175.0f));
    GameObject* hint = Element(canvas, "TapHint", Vector2(0.0f), Vector2(640.0f, 80.0f));
    auto* hintText = hint->AddComponent<engine::ui::Text>();
    hintText->SetText("Tap the shape to play");
    hintText->SetFontSize(46);
    hintText->bold = true;
    hintText->alignment = engine::ui::TextAnchor::MiddleCenter;
    hintText->SetColor(Vector4(0.98f, 0.95f, 0.86f, 0.9f));
    Anchor(hint, kBottom, Vector2(0.0f, bottom + 175.0f));
    Anchor(AddButton(canvas, controller, "Pb_FastLeft", "OnButtonFastLeft", "UI/pb_fast_left"), kBottom,
           Vector2(-420.0f, bottom));
    Anchor(AddButton(canvas, controller, "Pb_Left", "OnButtonLeft", "UI/pb_left"), kBottom, Vector2(-210.0f, bottom));
    Anchor(AddButton(canvas, controller, "Pb_Random", "OnButtoReshuffle", "Level/pb_random"), kBottom,
           Vector2(0.0f, bottom));
    Anchor(AddButton(canvas, controller, "Pb_Right", "OnButtonRight", "UI/pb_right"), kBottom, Vector2(210.0f, bottom));
    Anchor(AddButton(canvas, controller, "Pb_FastRight", "OnButtonFastRight", "UI/pb_fast_right"), kBottom,
           Vector2(420.0f, bottom));
}

}  // namespace resources
