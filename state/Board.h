#pragma once
// What the board tells the play scene. MakeCube owns them.
#include "state/Fields.h"

namespace state {

#define STATE_BOARD_SIGNALS(FIELD, ARRAY)                                                      \
    FIELD(int, CardDefAmount, 0)    /* tiles of the level as built */                          \
    FIELD(int, CardAmount, 0)       /* tiles still on the board */                             \
    FIELD(bool, FinalFlag, false)   /* cleared, and the end delay has run out */               \
    FIELD(bool, RunPathFlag, false) /* the fly-in is over */                                   \
    FIELD(int, SeledCount, 0)       /* tiles in the current selection */                       \
    FIELD(float, BusyTime, 0.0f)    /* while above 0 taps, hints and reshuffles are ignored */ \
    FIELD(float, RepTime, 0.0f)     /* while above 0 the play scene casts no picking ray */    \
    FIELD(int, enPairAmounmt, 0)    /* result of the last matchable set search */

struct BoardSignals {
    STATE_GROUP(STATE_BOARD_SIGNALS)
};

}  // namespace state
