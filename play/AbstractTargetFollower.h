#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace play {

// Base of camera rigs that follow a target object. The follow step runs in the step chosen by
// m_UpdateType; every step first re-acquires the "Player" object when the target is gone.
class AbstractTargetFollower : public engine::Behaviour {
public:
    enum class UpdateType {
        FixedUpdate = 0,   // in the fixed physics step
        LateUpdate = 1,    // after all frame steps
        ManualUpdate = 2,  // only when ManualUpdate is called
    };

    engine::Ref<engine::GameObject> m_Target;
    bool m_AutoTargetPlayer = true;
    UpdateType m_UpdateType = UpdateType::FixedUpdate;

    void Start() override;
    virtual void FollowTarget(float deltaTime) = 0;
    virtual void SetTarget(engine::GameObject* newTransform);

    void FixedUpdate() override;
    void LateUpdate() override;
    // Runs the follow step when m_UpdateType is ManualUpdate.
    void ManualUpdate();
    void FindAndTargetPlayer();
    engine::GameObject* Target() const { return m_Target.Get(); }

private:
    void CheckTarget();
};

}  // namespace play
