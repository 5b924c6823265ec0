#pragma once
// The orbit camera rig's inputs, written by the play scene, the menu and the level browser.
// FreeLookCam and ProtectCameraFromWallClip own them.
#include "state/Fields.h"

namespace state {

// Turn and tilt rates, in degrees per frame before the rig's turn speed.
#define STATE_RIG_TURN(FIELD, ARRAY) \
    FIELD(float, RotXVal, 0.0f)      \
    FIELD(float, RotYVal, 0.0f)

struct RigTurn {
    STATE_GROUP(STATE_RIG_TURN)
};

// The nearest the camera comes to the pivot, which therefore works as the zoom distance.
#define STATE_RIG_DISTANCE(FIELD, ARRAY) FIELD(float, closestDistance1, 0.5f)

struct RigDistance {
    STATE_GROUP(STATE_RIG_DISTANCE)
};

}  // namespace state
