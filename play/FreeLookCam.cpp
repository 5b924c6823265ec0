/*
 * Turns input rates into a heading on the rig and a tilt on its pivot each frame, and separately
 * eases the rig towards its target in the base class's follow step. Awake comes first, as it finds
 * the pivot and the yaw and roll the tilt is combined with. RotXVal and RotYVal are not cleared
 * after use, so a turn goes on until their writer zeroes them.
 */
#include "play/FreeLookCam.h"

#include <algorithm>
#include <limits>

#include "engine/Input.h"
#include "engine/Time.h"

namespace play {

void FreeLookCam::Awake() {
    PivotBasedCameraRig::Awake();
    engine::Input::cursorLocked = m_LockCursor;
    engine::Input::cursorVisible = !m_LockCursor;
    if (m_Pivot) {
        m_PivotEulers = m_Pivot->transform()->eulerAngles();
        m_PivotTargetRot = m_Pivot->transform()->localRotation();
    }
    m_TransformTargetRot = transform()->localRotation();
    RotXVal = 0.0f;
    RotYVal = 0.0f;
}

void FreeLookCam::Update() {
    HandleRotationMovement();
    if (m_LockCursor && engine::Input::GetMouseButtonUp(0)) {
        engine::Input::cursorLocked = true;
        engine::Input::cursorVisible = false;
    }
}

void FreeLookCam::OnDisable() {
    engine::Input::cursorLocked = false;
    engine::Input::cursorVisible = true;
}

void FreeLookCam::FollowTarget(float deltaTime) {
    if (!m_Target) return;
    engine::Transform* t = transform();
    t->SetPosition(engine::Lerp(t->position(), m_Target->transform()->position(), deltaTime * m_MoveSpeed));
}

void FreeLookCam::HandleRotationMovement() {
    // At time scale 0 the angles stay put, so rates left set cannot turn a paused view.
    if (engine::Time::timeScale() < std::numeric_limits<float>::denorm_min()) return;

    m_LookAngle += RotXVal * m_TurnSpeed;
    m_TransformTargetRot = engine::EulerToQuaternion(engine::Vector3(0.0f, m_LookAngle, 0.0f));

    if (m_VerticalAutoReturn) {
        m_TiltAngle = RotYVal > 0 ? engine::Lerp(0.0f, -m_TiltMin, RotYVal) : engine::Lerp(0.0f, m_TiltMax, -RotYVal);
    } else {
        m_TiltAngle -= RotYVal * m_TurnSpeed;
        // The lower limit is the negated m_TiltMin: a value of 45 keeps the tilt at -45 or above.
        m_TiltAngle = std::clamp(m_TiltAngle, -m_TiltMin, m_TiltMax);
    }

    m_PivotTargetRot = engine::EulerToQuaternion(engine::Vector3(m_TiltAngle, m_PivotEulers.y, m_PivotEulers.z));

    engine::Transform* pivot = m_Pivot ? m_Pivot->transform() : nullptr;
    if (m_TurnSmoothing > 0) {
        // The clamp keeps a long frame from turning past the goal; smoothing 10 at 0.02 s closes
        // 0.2 of the gap.
        float f = engine::Clamp01(m_TurnSmoothing * engine::Time::deltaTime());
        if (pivot) pivot->SetLocalRotation(glm::slerp(pivot->localRotation(), m_PivotTargetRot, f));
        transform()->SetLocalRotation(glm::slerp(transform()->localRotation(), m_TransformTargetRot, f));
    } else {
        if (pivot) pivot->SetLocalRotation(m_PivotTargetRot);
        transform()->SetLocalRotation(m_TransformTargetRot);
    }
}

}  // namespace play
