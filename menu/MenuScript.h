#pragma once
#include "engine/Behaviour.h"

// The menu scene's controller. Its static fields are the shared selection and the record mirrors
// that carry the player's choices between scenes.
class MenuScript : public engine::Behaviour {
public:
    // Shared selection.
    inline static int SelChallenge = 0;  // 0 Easy, 1 Challenge A, 2 Challenge B
    inline static int SelDiff = 0;
    inline static int SelLevel = 0;
    inline static int SelPage = 0;
    inline static int SelStyle = 0;      // 0 mahjong, 1 fruit, 2 plants
    inline static bool SelSound = true;
    inline static int RecordRunMax = 0;
    inline static int RecordScore[320] = {};
    inline static int RecordCount[320] = {};
    inline static int MaxLevel[5] = {100, 200, 100, 100, 100};
    inline static int MaxLevelC[6] = {0, 208, 304, 40, 80, 120};
    inline static int SelPageMax[3] = {0, 0, 0};
    inline static int SelPageMaxL = 0;
};
