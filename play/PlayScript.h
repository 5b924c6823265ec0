#pragma once
#include "engine/Behaviour.h"

// The play scene's controller. Its static fields are the play counters the board and the display
// share.
class PlayScript : public engine::Behaviour {
public:
    inline static int CurrentScore = 0;
    inline static int HintCount = 0;
    inline static int ReshuffleCount = 0;
    inline static int BonusIdx = -1;     // pending bonus step, -1 for none
    inline static int PlaySoundIdx = 0;  // pending sound id, 0 for none
};
