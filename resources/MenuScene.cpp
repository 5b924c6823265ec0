// Scene "Menu": the hub, built from 3D objects. Four page groups stand far enough
// apart that only the one in front of the camera is in view; the camera rig follows "CamTarget",
// which the menu moves in front of a group to show it.
//
// The rig keeps its camera closestDistance1 (50 here) behind the target, which itself stands 17
// units in front of a group (20 on tall phones): a page is seen from 67 or 70 units. The camera
// shows at least 32 units of height and 17 across on any screen, so each page keeps its content
// within 15 units across and 27 down, centred on the group, and clear of a banner at the bottom.
#include "effects/AutoFreeRotate.h"
#include "effects/AutoRotate.h"
#include "effects/ReadableBothSides.h"
#include "effects/SelfRotate.h"
#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/FieldOfViewFit.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SharedFields.h"
#include "engine/ui/Font.h"
#include "menu/LevelScript.h"
#include "menu/MenuScript.h"
#include "play/FreeLookCam.h"
#include "play/ProtectCameraFromWallClip.h"
#include "resources/GameRegistry.h"
#include "resources/SceneLayout.h"
#include "state/FaceStyles.h"

using engine::GameObject;
using engine::Vector3;
using engine::Vector4;

namespace resources {

// Scene "Level", built in LevelScene.cpp.
void BuildLevelScene();

namespace {

// 32 units of height and 17 across seen from 67 units.
constexpr float kPageFieldOfView = 26.9f;
constexpr float kPageAcross = 14.46f;

using layout::Node;
using layout::WorldPicture;

engine::TextMesh* Text3D(GameObject* parent, const std::string& name, const Vector3& at, float characterSize,
                         const Vector4& colour, const std::string& text = "") {
    GameObject* o = Node(parent, name, at);
    auto* t = o->AddComponent<engine::TextMesh>();
    t->characterSize = characterSize;
    t->fontSize = 48;
    t->bold = true;
    t->SetColor(colour);
    t->SetText(text);
    return t;
}

// The main page's column: the title, the mode buttons and the row of small buttons. While a
// level is kept, Continue joins it under the title, Continue grows and the column closes up with
// even gaps between the plates of every two buttons (the title counted from the foot of its ribbon,
// at nine tenths of its picture), the row raised clear of a landscape window's banner. Without Continue the page
// stands as it always has.
struct ColumnButton {
    const char* name;
    const char* picture;
    float x, scale;
    float y, yWithContinue;
};
constexpr ColumnButton kColumn[] = {
    {"Pb_Easy", "Menu/pb_easy", 0.0f, 2.1f, 3.1f, 2.04f},
    {"Pb_ChallengeA", "Menu/pb_challenge_a", 0.0f, 2.1f, -1.0f, -1.69f},
    {"Pb_ChallengeB", "Menu/pb_challenge_b", 0.0f, 2.1f, -5.1f, -5.41f},
    {"Pb_Style", state::kFaceStyles[0].menuPicture, -3.8f, 1.15f, -10.0f, -9.0f},
    {"Pb_Sound", "Menu/pb_sound_on", 0.0f, 1.15f, -10.0f, -9.0f},
    {"Pb_Help", "Menu/pb_help", 3.8f, 1.5f, -10.0f, -9.0f},
};
constexpr float kContinueY = 5.52f;
constexpr float kContinueScale = 1.7f;

class MainPageColumn : public engine::Behaviour {
public:
    GameObject* continueButton = nullptr;
    GameObject* buttons[std::size(kColumn)] = {};

    void LateUpdate() override {
        const bool with = continueButton && continueButton->activeSelf();
        if (with == placedWith_) return;
        placedWith_ = with;
        for (size_t i = 0; i < std::size(kColumn); ++i) {
            if (!buttons[i]) continue;
            Vector3 at = buttons[i]->transform()->localPosition();
            at.y = with ? kColumn[i].yWithContinue : kColumn[i].y;
            buttons[i]->transform()->SetLocalPosition(at);
        }
    }

private:
    bool placedWith_ = false;
};

void BuildMainPage(GameObject* root) {
    GameObject* page = Node(root, "MenuObjects", Vector3(0, 0, 0));

    GameObject* titles = Node(page, "Titles", Vector3(0, 9.7f, 0));
    auto* spin = titles->AddComponent<effects::AutoRotate>();
    // Negative: the title turns from facing away through a half turn to face the player.
    spin->Speed = -200.0f;
    // Turned away, the picture's back would show the title mirrored: it reads from both sides.
    WorldPicture(titles, "Title", Vector3(0), "Menu/title", 1.4f, false)->AddComponent<effects::ReadableBothSides>();

    // Between the title and the modes, where it is seen first; the menu shows it only while a
    // level is kept in play. The keys' focus starts on it then, and on Easy otherwise.
    auto* column = page->AddComponent<MainPageColumn>();
    column->continueButton =
        WorldPicture(page, "Pb_Continue", Vector3(0, kContinueY, 0), "Menu/pb_continue", kContinueScale, true);
    column->continueButton->GetComponent<engine::ui::FocusTarget>()->defaultFocus = true;
    for (size_t i = 0; i < std::size(kColumn); ++i) {
        const ColumnButton& b = kColumn[i];
        column->buttons[i] = WorldPicture(page, b.name, Vector3(b.x, b.y, 0), b.picture, b.scale, true);
    }
    column->buttons[0]->GetComponent<engine::ui::FocusTarget>()->defaultFocus = true;

    // Shown only where the consent platform asks for a privacy-options entry: a corner above the
    // title keeps the row of buttons balanced either way.
    WorldPicture(page, "Pb_Privacy", Vector3(6.3f, 13.4f, 0), "Menu/pb_privacy", 0.8f, true);
}

// The level grid's heading names the challenge mode on show.
class GridHeading : public engine::Behaviour {
public:
    void Update() override {
        auto* text = gameObject()->GetComponent<engine::TextMesh>();
        const char* name = menu::MenuScript::SelChallenge == 2 ? "Challenge B" : "Challenge A";
        if (text && text->text() != name) text->SetText(name);
    }
};

// "3 / 13": the grid page on show and the mode's page count.
class GridPageText : public engine::Behaviour {
public:
    void LateUpdate() override {
        auto* text = gameObject()->GetComponent<engine::TextMesh>();
        if (!text) return;
        const int mode = menu::MenuScript::SelChallenge;
        const int pages = mode >= 1 && mode <= 2 ? menu::MenuScript::SelPageMax[mode] : 0;
        const std::string want =
            pages > 0 ? std::to_string(menu::MenuScript::SelPage + 1) + " / " + std::to_string(pages) : std::string();
        if (text->text() != want) text->SetText(want);
    }
};

// Width of a one-line 3D text in its own units, as the renderer lays it out.
float TextWidth(const engine::TextMesh& t, float characterSize) {
    const engine::ui::Font& font = engine::ui::Font::Current();
    const float px = static_cast<float>(t.fontSize > 0 ? t.fontSize : 13) / font.baseSize();
    float width = 0.0f;
    for (char32_t c : engine::ui::DecodeUtf8(t.text())) width += font.GetGlyph(c, t.bold).advance * px;
    return width * characterSize / 10.0f;
}

// Keeps a cell's records readable and inside its frame: the best score shrinks only when it is
// too long for the frame, and the win count is labelled "Wins", the pair centred. The menu sets
// the texts; this only sizes and places them.
class GridCellText : public engine::Behaviour {
public:
    // The frame's inner gold line stands 1.29 units out from the middle; the texts keep a margin
    // inside it, so a five-digit best score does not run into the line.
    static constexpr float kRoom = 2.2f;
    static constexpr float kScoreSize = 0.15f;
    static constexpr float kWinsSize = 0.12f;
    static constexpr float kGap = 0.12f;

    void Start() override {
        score_ = Text("ValText");
        wins_ = Text("WinsText");
        label_ = Text("WinsLabel");
    }

    void LateUpdate() override {
        engine::TextMesh* score = score_.Get();
        engine::TextMesh* wins = wins_.Get();
        engine::TextMesh* label = label_.Get();
        if (score) {
            const float w = TextWidth(*score, kScoreSize);
            score->characterSize = w > kRoom ? kScoreSize * kRoom / w : kScoreSize;
        }
        if (!wins || !label) return;
        const bool shown = !wins->text().empty();
        label->gameObject()->SetActive(shown);
        if (!shown) return;
        const float lw = TextWidth(*label, kWinsSize), cw = TextWidth(*wins, kWinsSize);
        const float total = lw + kGap + cw;
        const float k = total > kRoom ? kRoom / total : 1.0f;
        label->characterSize = wins->characterSize = kWinsSize * k;
        const float left = -total * k * 0.5f;
        MoveX(label, left);
        MoveX(wins, left + (lw + kGap) * k);
    }

private:
    engine::Ref<engine::TextMesh> score_, wins_, label_;

    engine::TextMesh* Text(const char* child) {
        for (auto* t : gameObject()->GetComponentsInChildren<engine::TextMesh>(true))
            if (t->gameObject()->name() == child) return t;
        return nullptr;
    }
    static void MoveX(engine::TextMesh* t, float x) {
        Vector3 p = t->transform()->localPosition();
        p.x = x;
        t->transform()->SetLocalPosition(p);
    }
};

void BuildLevelGrid(GameObject* root) {
    GameObject* page = Node(root, "LevelObjects", Vector3(100, 0, 0));
    Text3D(page, "Heading", Vector3(0, 11.2f, 0), 0.3f, menu::MenuScript::kNextLevelTextColor)
        ->gameObject()
        ->AddComponent<GridHeading>();
    GameObject* list = Node(page, "CellsList", Vector3(0, 2.6f, 0));
    const Vector4 grey = menu::MenuScript::kLevelTextColor;
    const Vector4 score{1.0f, 0.9f, 0.5f, 1.0f};
    const Vector4 wins{0.75f, 0.92f, 0.85f, 1.0f};
    for (int i = 0; i < 16; ++i) {
        const float x = -5.4f + 3.6f * static_cast<float>(i % 4);
        const float y = 5.4f - 3.6f * static_cast<float>(i / 4);
        GameObject* cell = Node(list, "Cell" + std::to_string(i), Vector3(x, y, 0));
        // The cell itself takes the taps: its parts have no colliders, so the ray names the cell.
        cell->AddComponent<engine::BoxCollider>()->size = Vector3(3.3f, 3.3f, 0.4f);
        cell->AddComponent<engine::ui::FocusTarget>();
        // A faint plate keeps the grid's shape where a locked cell shows no frame.
        WorldPicture(cell, "Plate", Vector3(0, 0, 0.1f), "Menu/cell_frame", 1.55f, false)
            ->GetComponent<engine::SpriteRenderer>()
            ->SetColor(Vector4(0.55f, 0.75f, 0.75f, 0.22f));
        WorldPicture(cell, "fr__blue", Vector3(0, 0, 0.05f), "Menu/cell_frame", 1.65f, false);
        // Under the number, so it never runs into a two-digit one.
        WorldPicture(cell, "fr__lock", Vector3(0, -0.85f, -0.1f), "Menu/cell_lock", 0.55f, false);
        // Inside the frame's inner border (about 1.3 units from the middle each way): the number
        // at the top, the best score under it and the win count at the bottom.
        Text3D(cell, "LevelText0", Vector3(0, 0.68f, -0.05f), 0.2f, grey);
        Text3D(cell, "ValText", Vector3(0, -0.16f, -0.05f), GridCellText::kScoreSize, score);
        Text3D(cell, "WinsText", Vector3(0, -0.86f, -0.05f), GridCellText::kWinsSize, wins)->anchor =
            engine::TextMesh::Anchor::MiddleLeft;
        engine::TextMesh* label =
            Text3D(cell, "WinsLabel", Vector3(0, -0.86f, -0.05f), GridCellText::kWinsSize, wins, "Wins");
        label->anchor = engine::TextMesh::Anchor::MiddleLeft;
        label->bold = false;
        label->gameObject()->SetActive(false);
        cell->AddComponent<GridCellText>();
    }
    // Between the grid and the paging row.
    Text3D(page, "PageText", Vector3(0, -5.75f, 0), 0.17f, menu::MenuScript::kLevelTextColor)
        ->gameObject()
        ->AddComponent<GridPageText>();
    const float row = -8.6f;
    WorldPicture(page, "Pb_FastLeft", Vector3(-6.0f, row, 0), "UI/pb_fast_left", 1.2f, true);
    WorldPicture(page, "Pb_Left", Vector3(-3.0f, row, 0), "UI/pb_left", 1.2f, true);
    WorldPicture(page, "Pb_Home", Vector3(0.0f, row, 0), "UI/pb_home", 1.2f, true);
    WorldPicture(page, "Pb_Right", Vector3(3.0f, row, 0), "UI/pb_right", 1.2f, true);
    WorldPicture(page, "Pb_FastRight", Vector3(6.0f, row, 0), "UI/pb_fast_right", 1.2f, true);
}

void BuildHelpPage(GameObject* root) {
    GameObject* page = Node(root, "HelpObjects", Vector3(200, 0, 0));
    GameObject* help = WorldPicture(page, "help", Vector3(0, 0, 0), "Menu/help", 1.55f, true);
    // On the card's top right corner, above its heading band. Any tap on the help page leads back
    // to the main page; this shows where. A child, so it comes and goes with the picture.
    WorldPicture(help, "Pb_Close", Vector3(4.48f, 7.14f, -0.1f), "UI/pb_close", 0.7f, true);
}

// Shown for the moment the level browser takes to load. It stands just below the main page, so
// the short glide there ends before the browser appears.
void BuildTransitionView(GameObject* root) {
    GameObject* page = Node(root, "ToChallengeObjects", Vector3(0, -40, 0));
    Text3D(page, "LoadingText", Vector3(0, -6.0f, 0), 0.3f, menu::MenuScript::kNextLevelTextColor, "Loading...");

    GameObject* ring = WorldPicture(page, "Ring", Vector3(0, 1.0f, 0.5f), "Menu/cell_frame", 4.0f, false);
    ring->AddComponent<effects::SelfRotate>();

    // One tile of the game, turning.
    GameObject* tile = engine::Instantiate(engine::Resources::LoadPrefab("MjCube/CubeBox0"));
    if (!tile) return;
    tile->SetName("Tile");
    tile->transform()->SetParent(page->transform(), false);
    tile->transform()->SetLocalPosition(Vector3(0, 1.0f, -1.0f));
    tile->transform()->SetLocalRotation(engine::EulerToQuaternion(Vector3(-20.0f, 0.0f, 0.0f)));
    tile->transform()->SetLocalScale(Vector3(1.6f));
    for (auto* c : tile->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
    auto* turn = tile->AddComponent<effects::AutoFreeRotate>();
    turn->Speed = 90.0f;
    turn->StatusFlag = 2;  // turning from the start, after the short default wait
}

void BuildMenuScene() {
    GameObject* root = GameObject::Create("TarMenuObjects");
    BuildMainPage(root);
    BuildLevelGrid(root);
    BuildHelpPage(root);
    BuildTransitionView(root);

    const Vector3 startPos(0, 36.0f, 0);
    Node(nullptr, "StartPos", startPos);
    GameObject* target = Node(nullptr, "CamTarget", startPos + Vector3(0, 0, -17));

    GameObject* rig = Node(nullptr, "MenuCamRig", startPos + Vector3(0, 0, -17));
    auto* look = rig->AddComponent<play::FreeLookCam>();
    look->m_Target = target;
    look->m_AutoTargetPlayer = false;
    look->m_MoveSpeed = 8.0f;  // glide to a page in about a third of a second
    look->m_TurnSmoothing = 0.0f;
    rig->AddComponent<play::ProtectCameraFromWallClip>();
    GameObject* pivot = Node(rig, "Pivot", Vector3(0));
    GameObject* camObject = Node(pivot, "MenuCamera", Vector3(0, 0, -10));
    camObject->SetTag("MainCamera");
    auto* camera = camObject->AddComponent<engine::Camera>();
    camera->fieldOfView = kPageFieldOfView;
    auto* fit = camObject->AddComponent<engine::FieldOfViewFit>();
    fit->minVerticalAngle = kPageFieldOfView;
    fit->minHorizontalAngle = kPageAcross;
    camera->nearClipPlane = 1.0f;
    camera->farClipPlane = 400.0f;
    camera->backgroundColor = Vector4(0.07f, 0.24f, 0.26f, 1.0f);

    GameObject* controller = GameObject::Create("MenuScript");
    controller->AddComponent<engine::AudioSource>();
    auto* menu = controller->AddComponent<menu::MenuScript>();
    menu->_camPlayer = camera;
    menu->audio_Error = engine::Resources::Load<engine::AudioClip>("Sounds/error");
}

}  // namespace

void RegisterMenuResources() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::SceneManager::Register("Menu", BuildMenuScene);
    engine::SceneManager::Register("Level", BuildLevelScene);
}

}  // namespace resources
