#pragma once
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "play/OrbitFit.h"

namespace play {

// Turns the rig's camera, wherever the orbit and the zoom put it, to show a point of the world at
// the middle of a part of the screen. The orbit still turns about the pivot, so the camera stands
// where the level checker proves every tile can be reached from; only the direction it looks in
// follows the shape, which may sit off the pivot. It runs after the rig's distance step, so put it
// on the rig after ProtectCameraFromWallClip.
class CameraAim : public engine::Behaviour {
public:
    bool aiming = false;    // off: the camera keeps the rotation the rig gives it
    engine::Vector3 point;  // world position to show
    ViewTangents area;      // the part of the screen to show it in the middle of

    void LateUpdate() override;

private:
    engine::Ref<engine::GameObject> m_Cam;
};

}  // namespace play
