#pragma once
// The player's choices and the record mirrors that the menu, the level browser, the play
// scene and the board share across scene loads. MenuScript and LevelScript own them.
#include "state/Fields.h"

namespace state {

#define STATE_SELECTION(FIELD, ARRAY)                                                             \
    FIELD(int, SelChallenge, 0) /* 0 Easy, 1 Challenge A, 2 Challenge B */                        \
    FIELD(int, SelDiff, 0)                                                                        \
    FIELD(int, SelLevel, 0)                                                                       \
    FIELD(int, SelPage, 0)                                                                        \
    FIELD(int, SelStyle, 0) /* 0 mahjong, 1 fruit, 2 plants */                                    \
    FIELD(bool, SelSound, true)                                                                   \
    FIELD(int, SelVolume, 100) /* percent the sound plays at when on (state/Choices.h) */         \
    FIELD(int, RecordRunMax, 0)                                                                   \
    ARRAY(int, RecordScore, 320)                                                                  \
    ARRAY(int, RecordCount, 320)                                                                  \
    ARRAY(int, MaxLevel, 5, 100, 200, 100, 100, 100)                                              \
    ARRAY(int, MaxLevelC, 6, 0, 208, 304, 40, 80, 120)                                            \
    ARRAY(int, SelPageMax, 3, 0, 0, 0)                                                            \
    FIELD(int, SelPageMaxL, 0)                                                                    \
    /* The menu's step: 1000.. showing the main page, 2000.. leaving for the level browser. */    \
    FIELD(int, RunStep, 0)                                                                        \
    /* The menu page the app returns to from the background; no code changes it from 0, so the */ \
    /* start-up controller shows the app-open ad on every return. */                              \
    FIELD(int, ScenePage, 0)

struct Selection {
    STATE_GROUP(STATE_SELECTION)
};

// The Easy mode's records, filled when the level browser starts.
#define STATE_EASY_RECORDS(FIELD, ARRAY) \
    ARRAY(int, RecordScore, 300)         \
    ARRAY(int, RecordCount, 300)

struct EasyRecords {
    STATE_GROUP(STATE_EASY_RECORDS)
};

}  // namespace state
