#pragma once

namespace app {

// The driver's gamepad: a controller made with SDL's virtual joystick, attached at its first
// use. Its presses go through SDL and the game's controller translation, as a real
// controller's would, into the driver's input queue.
//
// "pad NAME [FRAMES]" presses one of its controls by SDL's name ("a", "b", "dpup", "start"...;
// an axis with the way it is pushed: "leftx+", "righty-", "righttrigger") and lets go after
// FRAMES frames (default 1); "autoplay-pad [all MODE [FROM]]" plays levels with it alone.
void RegisterPadSteps();

}  // namespace app
