#pragma once
#include "engine/Math.h"

namespace play {

// Tells a tap from a turn. A press of the primary button (or the first finger) is followed
// until it is released: it is a tap when it ends within kTapTime, no further than the slop
// from where it began and without a second finger joining it. Anything else that moves the
// view or the fingers picks nothing. A careful tap can be slow: a press that stays put never
// turns the view, so the time allowed is generous, and only a press held far longer (a finger
// resting while the player thinks) lets go without picking.
//
// The play controller advances it once a frame, in play or not, so whatever must answer a
// tap (a pick, or an opening that a tap cuts short) asks the same gesture.
class TapGesture {
public:
    // The slop, as a part of the screen's short side.
    static constexpr float kSlopFraction = 0.02f;
    // The longest press that still counts as a tap, in seconds.
    static constexpr float kTapTime = 1.0f;

    // Reads this frame's input; dt is the frame time.
    void Update(float dt);

    // A tap ended in this frame.
    bool released() const { return released_; }
    // Where the tapping press began, in screen pixels from the bottom-left corner.
    engine::Vector2 position() const { return start_; }

    // The slop in pixels on the screen as it is.
    static float Slop();

private:
    bool following_ = false;
    bool moved_ = false;
    bool released_ = false;
    float elapsed_ = 0.0f;
    engine::Vector2 start_{0.0f};
};

}  // namespace play
