// Touch, mouse and keys: picks through the play camera, camera turns, pinch and wheel zoom.
#include <cmath>

#include "engine/Collider.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "levels/CameraReach.h"
#include "play/FreeLookCam.h"
#include "play/PlayScript.h"
#include "play/ProtectCameraFromWallClip.h"
#include "state/Board.h"

namespace play {

namespace {
// A motion of this much in one frame is the jump of a finger landing, not a drag.
constexpr float kMotionJump = 7.5f;
constexpr float kTurnStarted = 0.01f;
constexpr float kTouchSettle = 0.15f;
constexpr float kPinchStep = 1.85f;
constexpr float kZoomStep = 1.15f;
constexpr float kWheelStep = 1.725f;
}  // namespace

void PlayScript::DragTurn(float scale) {
    const float x = engine::Input::GetAxis("Mouse X");
    const float y = engine::Input::GetAxis("Mouse Y");
    if (std::fabs(x) < kMotionJump && std::fabs(x) > MoveEnableVal) {
        MoveEnableVal = kTurnStarted;
        FreeLookCam::RotXVal = x * scale;
    }
    if (std::fabs(y) < kMotionJump && std::fabs(y) > MoveEnableVal) {
        MoveEnableVal = kTurnStarted;
        FreeLookCam::RotYVal = y * scale;
    }
}

void PlayScript::Checkray() {
    if (!StartRunFlag) return;
    if (CheckRayTime >= 0) {
        CheckRayTime -= engine::Time::deltaTime();
        return;
    }
    if (state::BoardSignals::BusyTime > 0 || state::BoardSignals::RepTime > 0) return;
    if (engine::Input::touchCount() >= 2 || !engine::Input::GetMouseButtonDown(0)) return;
    const engine::Vector3 pointer = engine::Input::mousePosition();
    // A press on an on-screen button belongs to the button, not to the tile behind it.
    if (engine::ui::EventSystem::ButtonAt(engine::Vector2(pointer.x, pointer.y))) return;

    MouseDownFlag = true;
    CheckRayTime = 0.05f;
    CheckTouchTime = 0.05f;

    if (!_camPlayer) return;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(_camPlayer->ScreenPointToRay(pointer), hit, _fDistance) && hit.collider)
        SendToBoard("SeledObject", hit.collider->gameObject()->name());
}

void PlayScript::CheckMouse() {
    if (engine::Input::GetMouseButtonUp(0)) {
        if (MouseDownFlag) {
            MoveEnableVal = 0.25f;
            CheckRayTime = 0.05f;
        }
        MouseDownFlag = false;
    }
    if (CheckTouchTime >= 0) {
        CheckTouchTime -= engine::Time::deltaTime();
        return;
    }

    float& distance = ProtectCameraFromWallClip::closestDistance1;
    const float wheel = engine::Input::GetAxis("Mouse ScrollWheel");
    if (wheel > 0 && distance > levels::kGestureZoomNearest) distance -= kWheelStep;
    else if (wheel < 0 && distance < levels::kGestureZoomFarthest) distance += kWheelStep;

    if (!MouseDownFlag || TouchOneTime <= 0.05f) {
        FreeLookCam::RotXVal = 0.0f;
        FreeLookCam::RotYVal = 0.0f;
        return;
    }
    DragTurn(0.5f);
}

void PlayScript::CheckTouch() {
    const float dt = engine::Time::deltaTime();
    if (CheckTouchTime >= 0) CheckTouchTime -= dt;
    if (CheckTouchTime1 >= 0) {
        CheckTouchTime1 -= dt;
        return;
    }

    const int n = engine::Input::touchCount();
    if (n != TouchCountO) {
        if (n == 2) TouchTwoTime = 0.0f;
        if (n == 1) TouchOneTime = 0.0f;
        TouchCountO = n;
    }
    if (GameOverType != 0) return;

    if (n == 2 && TouchTwoTime > kTouchSettle) {
        ScrTouch0 = engine::Input::GetTouch(0);
        ScrTouch1 = engine::Input::GetTouch(1);
        const float d = glm::distance(ScrTouch0.position, ScrTouch1.position);
        if (!ScrZoom) {
            ScrTouchDistanceo = d;
            ScrZoom = true;
            return;
        }
        const float diff = d - ScrTouchDistanceo;
        if (std::fabs(diff) <= kPinchStep) return;  // the reference stays, so a slow pinch adds up
        float& distance = ProtectCameraFromWallClip::closestDistance1;
        const float c = distance;
        if (diff > 0 && c > levels::kGestureZoomNearest) distance -= kZoomStep;
        else if (diff < 0 && c < levels::kGestureZoomFarthest) distance += kZoomStep;
        ScrTouchDistanceo = d;
    } else if (n == 1 && TouchOneTime > kTouchSettle) {
        ScrTouch0 = engine::Input::GetTouch(0);
        ScrZoom = false;
        DragTurn(1.0f);
    } else {
        ScrZoom = false;
        FreeLookCam::RotXVal = 0.0f;
        FreeLookCam::RotYVal = 0.0f;
    }
}

void PlayScript::CheckKeyboard() {
    if (engine::Input::GetKeyDown(engine::KeyCode::PageUp)) ZoominTime = 0.2f;
    if (engine::Input::GetKeyDown(engine::KeyCode::PageDown)) ZoomoutTime = 0.2f;
    if (engine::Input::GetKeyDown(engine::KeyCode::C)) SendToBoard("ChangeAllcubeMaterial", 0);
    if (engine::Input::GetKeyDown(engine::KeyCode::Q)) SetHideTargetObj();
}

void PlayScript::UpdateCloseDistance(float dtime) {
    float& distance = ProtectCameraFromWallClip::closestDistance1;
    if (ZoominTime > 0) {
        ZoominTime -= dtime;
        if (distance > levels::kCameraDistanceMin) distance -= kZoomStep;
    }
    if (ZoomoutTime > 0) {
        ZoomoutTime -= dtime;
        if (distance < levels::kCameraDistanceMax) distance += kZoomStep;
    }
}

}  // namespace play
