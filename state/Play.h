#pragma once
// The play scene's counters, which the board raises and the display shows, and the texts of the
// heads-up display. PlayScript and UI_Script own them.
#include <climits>
#include <string>

#include "state/Fields.h"

namespace state {

#define STATE_PLAY_COUNTERS(FIELD, ARRAY)                                   \
    FIELD(int, CurrentScore, 0)                                             \
    FIELD(int, HintCount, 0)                                                \
    FIELD(int, ReshuffleCount, 0)                                           \
    FIELD(int, BonusIdx, -1)    /* pending bonus step, -1 for none */       \
    FIELD(int, PlaySoundIdx, 0) /* pending sound id, 0 for none */          \
    /* The level editor's build: its Save and Load buttons stay visible. */ \
    FIELD(bool, EditorMode, false)

struct PlayCounters {
    // Sound ids, the values of PlaySoundIdx.
    static constexpr int SD_Start = 1;
    static constexpr int SD_Paired = 2;
    static constexpr int SD_Final = 3;
    static constexpr int SD_Hint = 4;
    static constexpr int SD_Reshuffle = 5;
    static constexpr int SD_Clicked = 6;
    static constexpr int SD_Error = 7;
    static constexpr int SD_OhOh = 8;
    static constexpr int SD_Good = 9;

    STATE_GROUP(STATE_PLAY_COUNTERS)

    // Adds to CurrentScore, stopping at the limits of an int (a driver can set any score).
    static void AddScore(int points) {
        const long long sum = static_cast<long long>(CurrentScore) + points;
        CurrentScore = sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
    }
};

#define STATE_PLAY_DISPLAY(FIELD, ARRAY)   \
    FIELD(std::string, UiTextLevelStr, "") \
    FIELD(std::string, UiTextTilesStr, "") \
    FIELD(std::string, UiTextTimeStr, "")  \
    FIELD(std::string, UiTextBestStr, "")  \
    FIELD(float, ProgressBarVal, 0.0f)

struct PlayDisplay {
    STATE_GROUP(STATE_PLAY_DISPLAY)
};

}  // namespace state
