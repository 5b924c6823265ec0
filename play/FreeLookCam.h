#pragma once
#include "engine/Math.h"
#include "levels/CameraReach.h"
#include "play/PivotBasedCameraRig.h"
#include "state/Rig.h"

namespace play {

// The orbit rig: turns about the vertical axis and tilts its pivot at rates that input code
// writes into RotXVal and RotYVal (degrees per frame before m_TurnSpeed).
class FreeLookCam : public PivotBasedCameraRig, public state::RigTurn {
public:
    // Its process-wide fields are inherited from state::RigTurn.

    float m_MoveSpeed = 1.0f;
    float m_TurnSpeed = 1.5f;
    float m_TurnSmoothing = 0.1f;  // 0 or less: rotations apply at once
    float m_TiltMax = levels::kCameraTiltMax;
    float m_TiltMin = -levels::kCameraTiltMin;  // the tilt stays at or above -m_TiltMin
    bool m_LockCursor = false;
    bool m_VerticalAutoReturn = false;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void FollowTarget(float deltaTime) override;

    float LookAngle() const { return m_LookAngle; }
    float TiltAngle() const { return m_TiltAngle; }

private:
    void HandleRotationMovement();

    float m_LookAngle = 0.0f;
    float m_TiltAngle = 0.0f;
    engine::Vector3 m_PivotEulers{0.0f};
    engine::Quaternion m_PivotTargetRot{1, 0, 0, 0};
    engine::Quaternion m_TransformTargetRot{1, 0, 0, 0};
};

}  // namespace play
