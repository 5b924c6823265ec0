#pragma once
#include "play/AbstractTargetFollower.h"

namespace play {

// A rig object with a pivot below it and the camera below the pivot: the rig turns, the pivot
// tilts, the camera keeps its offset from the pivot.
class PivotBasedCameraRig : public AbstractTargetFollower {
public:
    void Awake() override;

    engine::GameObject* Cam() const { return m_Cam.Get(); }
    engine::GameObject* Pivot() const { return m_Pivot.Get(); }

protected:
    engine::Ref<engine::GameObject> m_Cam;    // the first camera among the rig's descendants
    engine::Ref<engine::GameObject> m_Pivot;  // the camera's parent
};

}  // namespace play
