// Scene "BoardTest" for driver scripts: a board without the play scene around it, and a rig
// that stands in for the play scene's controller.
#include "app/automation/BoardTestScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "board/MakeCube.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/SharedFields.h"
#include "levels/CameraReach.h"
#include "menu/MenuScript.h"
#include "play/PlayScript.h"

namespace app {

namespace {

using engine::GameObject;
using engine::Vector3;

// Stands in for the play scene's controller in "BoardTest": builds the selected level, picks
// tiles through the camera like the play scene does, and on request turns the camera onto one
// tile of a matchable set so that a scripted tap at the screen centre lands on it.
class BoardTestRig : public engine::Behaviour {
public:
    // Set to 0, 1 or 2 to aim the camera at that tile of the lowest matchable set; reads -1 once
    // done. AimedCell tells which cell is now under the screen centre (-1: none could be aimed at).
    inline static int AimSetMember = -1;
    inline static int AimedCell = -1;

    void Start() override {
        play::PlayScript::CurrentScore = 0;
        play::PlayScript::BonusIdx = -1;
        board::MakeCube::CardAmount = 0;
        AimSetMember = -1;
        AimedCell = -1;
        board_ = GameObject::Find("Scripts");
        if (board_) board_->SendMessage("Start0", menu::MenuScript::SelLevel);
    }

    void Update() override {
        if (!board_) return;
        if (AimSetMember >= 0) {
            Aim(AimSetMember);
            AimSetMember = -1;
        }
        if (!board::MakeCube::RunPathFlag || board::MakeCube::BusyTime > 0.0f || board::MakeCube::RepTime > 0.0f)
            return;
        if (!engine::Input::GetMouseButtonDown(0) || engine::Input::touchCount() > 1) return;
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return;
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit, 200.0f))
            board_->SendMessage("SeledObject", hit.collider->gameObject()->name());
    }

private:
    void Aim(int member) {
        AimedCell = -1;
        auto* board = board_->GetComponent<board::MakeCube>();
        engine::Camera* camera = engine::Camera::main();
        if (!board || !camera || member > 2) return;
        if (member == 0 || set_[0] < 0 || !board->IsLive(set_[member])) {
            board->CheckEnPairAmount();
            set_ = board->enPairHitIdx;
        }
        const int cell = set_[member];
        if (cell < 0 || !board->Cells[cell].Cobj) return;
        auto* box = board->Cells[cell].Cobj->GetComponent<engine::Collider>();
        if (!box) return;
        const Vector3 centre = box->WorldCenter();
        // Try views from the front first, then all round, until the tile is the first thing hit.
        std::vector<Vector3> directions;
        const int samples = 600;
        for (int i = 0; i < samples; ++i) {
            const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / samples;
            const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
            const float a = static_cast<float>(i) * 2.39996323f;
            directions.emplace_back(r * std::cos(a), y, r * std::sin(a));
        }
        std::stable_sort(directions.begin(), directions.end(),
                         [](const Vector3& a, const Vector3& b) { return a.z < b.z; });
        for (const Vector3& d : directions) {
            const Vector3 eye = centre + d * 60.0f;
            engine::RaycastHit hit;
            if (!engine::Physics::Raycast(engine::Ray{eye, -d}, hit, 200.0f) || hit.collider != box) continue;
            camera->transform()->SetPosition(eye);
            camera->transform()->SetRotation(engine::LookRotation(-d));
            AimedCell = cell;
            return;
        }
    }

    engine::Ref<GameObject> board_;
    std::array<int32_t, 3> set_{-1, -1, -1};
};

void BuildBoardTestScene() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 30.0f;
    cameraObject->transform()->SetPosition(Vector3(0.0f, levels::kOrbitCentreY, -levels::kCameraDistanceStart));
    cameraObject->transform()->LookAt(Vector3(0.0f, levels::kOrbitCentreY, 0.0f));
    GameObject::Create("MjMastObj");
    GameObject::Create("PathMastObj");
    GameObject::Create("EditorMastObjs");
    GameObject::Create("Scripts")->AddComponent<board::MakeCube>();
    GameObject::Create("BoardTestRig")->AddComponent<BoardTestRig>();
}

}  // namespace

void RegisterBoardTestScene() {
    engine::SharedFields::Add("BoardTestRig.AimSetMember", &BoardTestRig::AimSetMember);
    engine::SharedFields::Add("BoardTestRig.AimedCell", &BoardTestRig::AimedCell);
    engine::SceneManager::Register("BoardTest", BuildBoardTestScene);
}

}  // namespace app
