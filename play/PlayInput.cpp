// Touch, mouse and keys: picks through the play camera, camera turns, pinch and wheel zoom.
#include <algorithm>
#include <cmath>

#include "effects/ConfirmCard.h"
#include "engine/Collider.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "levels/CameraReach.h"
#include "play/FreeLookCam.h"
#include "play/PlayScript.h"
#include "play/ProtectCameraFromWallClip.h"
#include "play/TappableTiles.h"
#include "state/Board.h"

namespace play {

namespace {
// The fastest turn a motion gives in one frame: a swipe faster than this still turns, at this
// rate. Beyond it lies the jump of a finger landing, which the settling time keeps out.
constexpr float kMotionJump = 7.5f;
constexpr float kTurnStarted = 0.01f;
constexpr float kTouchSettle = 0.15f;
constexpr float kPinchStep = 1.85f;
constexpr float kZoomStep = 1.15f;
constexpr float kWheelStep = 1.725f;
// The turn rate of a held key: a brisk steady drag.
constexpr float kKeyTurn = 1.5f;
// A finger lifted while it still turned the view (its last turning motion no longer ago than
// this, two frames at 20 frames a second) lets the view run on, slowing with this time
// constant, until the rates are this small.
constexpr float kFlickWindow = 0.1f;
constexpr float kFlickDecay = 0.08f;
constexpr float kFlickStop = 0.05f;

bool BoardBusy() { return state::BoardSignals::BusyTime > 0 || state::BoardSignals::RepTime > 0; }
}  // namespace

void PlayScript::DragTurn(float scale) {
    const float x = engine::Input::GetAxis("Mouse X");
    const float y = engine::Input::GetAxis("Mouse Y");
    if (std::fabs(x) > MoveEnableVal) {
        MoveEnableVal = kTurnStarted;
        FreeLookCam::RotXVal = std::clamp(x, -kMotionJump, kMotionJump) * scale;
        TurnMotionTime = 0.0f;
    }
    if (std::fabs(y) > MoveEnableVal) {
        MoveEnableVal = kTurnStarted;
        FreeLookCam::RotYVal = std::clamp(y, -kMotionJump, kMotionJump) * scale;
        TurnMotionTime = 0.0f;
    }
}

void PlayScript::Flick(float dt) {
    if (FlickRotX == 0.0f && FlickRotY == 0.0f) return;
    const float keep = std::exp(-dt / kFlickDecay);
    FlickRotX *= keep;
    FlickRotY *= keep;
    if (std::fabs(FlickRotX) < kFlickStop && std::fabs(FlickRotY) < kFlickStop) FlickRotX = FlickRotY = 0.0f;
}

void PlayScript::Checkray() {
    if (!StartRunFlag) return;
    if (CheckRayTime >= 0) {
        CheckRayTime -= engine::Time::deltaTime();
    } else if (!BoardBusy() && engine::Input::touchCount() < 2 && engine::Input::GetMouseButtonDown(0)) {
        const engine::Vector3 pointer = engine::Input::mousePosition();
        // A press on an on-screen button belongs to the button, not to the tile behind it.
        if (!engine::ui::EventSystem::ButtonAt(engine::Vector2(pointer.x, pointer.y))) {
            MouseDownFlag = true;
            CheckRayTime = 0.05f;
            CheckTouchTime = 0.05f;
        }
    }
    // The pick waits for the release: a press that turns the view was never meant for a tile.
    if (MouseDownFlag && Tap.released() && !BoardBusy()) PickAt(Tap.position());
}

void PlayScript::PickAt(engine::Vector2 at) {
    if (!_camPlayer) return;
    engine::RaycastHit hit;
    std::string hitName;
    if (engine::Physics::Raycast(_camPlayer->ScreenPointToRay(engine::Vector3(at, 0.0f)), hit, _fDistance) &&
        hit.collider)
        hitName = hit.collider->gameObject()->name();
    if (!IsTileName(hitName)) {
        if (engine::GameObject* meant = NearMissTile(*_camPlayer, FindTappableTiles(*_camPlayer, _fDistance), at))
            hitName = meant->name();
    }
    // Whatever else the ray hit goes to the board too, which takes only tiles.
    if (!hitName.empty()) SendToBoard("SeledObject", hitName);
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

    const bool oneFinger = n == 1 && TouchOneTime > kTouchSettle;
    // A finger that leaves while its turn still runs flicks the view on; any finger stops it.
    const bool flicked = n == 0 && ScrTouchTurning && TurnMotionTime <= kFlickWindow;
    ScrTouchTurning = oneFinger;
    if (n != 0) FlickRotX = FlickRotY = 0.0f;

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
    } else if (oneFinger) {
        ScrTouch0 = engine::Input::GetTouch(0);
        ScrZoom = false;
        DragTurn(1.0f);
        if (ScrTouch0.phase != engine::TouchPhase::Ended) {
            TouchRotX = FreeLookCam::RotXVal;
            TouchRotY = FreeLookCam::RotYVal;
        } else if (TurnMotionTime <= kFlickWindow) {
            // The mouse check has stopped the turn as the finger lifts; a flick carries it on.
            FreeLookCam::RotXVal = TouchRotX;
            FreeLookCam::RotYVal = TouchRotY;
        }
    } else {
        ScrZoom = false;
        if (flicked) {
            FlickRotX = TouchRotX;
            FlickRotY = TouchRotY;
        }
        FreeLookCam::RotXVal = FlickRotX;
        FreeLookCam::RotYVal = FlickRotY;
        Flick(dt);
    }
}

void PlayScript::CheckKeyboard() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::PageUp) || Input::GetKeyDown(KeyCode::Plus)) ZoominTime = 0.2f;
    if (Input::GetKeyDown(KeyCode::PageDown) || Input::GetKeyDown(KeyCode::Minus)) ZoomoutTime = 0.2f;
    if (Input::GetKeyDown(KeyCode::C)) SendToBoard("ChangeAllcubeMaterial", 0);
    if (Input::GetKeyDown(KeyCode::Q)) SetHideTargetObj();
    if (Input::GetKeyDown(KeyCode::H)) OnButtonHint();
    if (Input::GetKeyDown(KeyCode::R)) OnButtonReshuffle();

    // The arrows move the tile cursor while the focus is on the board (Tab takes it to the
    // buttons, which then take the arrows); with Shift they turn the shape.
    engine::Vector2 step(0.0f);
    if (!ShiftHeld()) {
        if (Input::GetKeyDown(KeyCode::UpArrow)) step.y += 1.0f;
        if (Input::GetKeyDown(KeyCode::DownArrow)) step.y -= 1.0f;
        if (Input::GetKeyDown(KeyCode::LeftArrow)) step.x -= 1.0f;
        if (Input::GetKeyDown(KeyCode::RightArrow)) step.x += 1.0f;
    }
    if (step != engine::Vector2(0.0f)) engine::ui::FocusNavigator::ShowRing();
    if (_camPlayer && engine::ui::FocusNavigator::ringShown() && engine::ui::FocusNavigator::onWorldStop())
        Cursor.Update(*_camPlayer, _fDistance, step);
}

bool PlayScript::ShiftHeld() {
    return engine::Input::GetKey(engine::KeyCode::LeftShift) || engine::Input::GetKey(engine::KeyCode::RightShift);
}

void PlayScript::CheckKeyTurn() {
    using engine::Input;
    using engine::KeyCode;
    const bool shift = ShiftHeld();
    auto held = [&](KeyCode letter, KeyCode arrow) { return Input::GetKey(letter) || (shift && Input::GetKey(arrow)); };
    const float x =
        (held(KeyCode::D, KeyCode::RightArrow) ? 1.0f : 0.0f) - (held(KeyCode::A, KeyCode::LeftArrow) ? 1.0f : 0.0f);
    const float y =
        (held(KeyCode::W, KeyCode::UpArrow) ? 1.0f : 0.0f) - (held(KeyCode::S, KeyCode::DownArrow) ? 1.0f : 0.0f);
    // Held keys turn at a steady rate, as a steady drag would; the touch check of the frame
    // has already cleared the rates when no finger turns.
    if (x != 0.0f) FreeLookCam::RotXVal = x * kKeyTurn;
    if (y != 0.0f) FreeLookCam::RotYVal = y * kKeyTurn;
}

void PlayScript::OfferKeyFocus() {
    // A card over the board (the final one, the question) has the focus to itself.
    if (GameOverType != 0 || (LeaveCard && LeaveCard->shown())) return;
    // During the opening the board is a stop with nothing on it yet, so Return presses no button.
    const bool cursor = StartRunFlag && Cursor.tile() && engine::ui::FocusNavigator::ringShown();
    const engine::Vector4 rect = Cursor.rect();
    engine::ui::FocusNavigator::OfferWorldStop(cursor ? &rect : nullptr);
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
