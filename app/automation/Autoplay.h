#pragma once
#include <functional>
#include <string>

#include "engine/Input.h"

#include "app/automation/DriverContext.h"

namespace engine {
class GameObject;
}

namespace app {

// The face a tile shows, as the player tells faces apart: by the picture drawn on it. The
// selected look draws the same picture in another folder, so only the picture's own name counts.
std::string TileFace(const engine::GameObject* tile);

// Keys the player presses, for a player without a touch screen: pressed (down in one frame,
// up in the next) or held for some frames. The keys' own, or a gamepad's buttons standing for
// them.
struct PlayerKeys {
    std::function<void(DriverContext&, engine::KeyCode)> press;
    std::function<void(DriverContext&, engine::KeyCode, int frames)> hold;
};
// Straight into the input queue.
PlayerKeys KeyboardKeys();

// What one autoplayed level came to.
struct AutoplayResult {
    int mode = 0;
    int level = 0;  // index in the mode's table
    int tiles = 0;
    int matches = 0;
    int score = 0;
    long frames = 0;
    bool finished = false;  // the final panel came up
    bool stopped = false;   // it stopped after the matches it was asked for
    std::string error;      // why not, when not
};

// Plays the level of the running "MainGame" scene to its end the way a player does: taps on tiles
// it can see (a tile's collider centre, projected through the main camera, whose picking ray hits
// that tile first) and one-finger drags that turn the camera when no set is in sight. It reads the
// screen (what the tiles show, where they are) and the board's busy signals, and acts only through
// the input queue.
//
// With keys, it plays by them alone: it walks the tile cursor to a tile with the arrows and
// picks it with Return, turns the shape with D, W and S held, and presses the final panel's
// buttons through the keyboard focus.
class Autoplayer {
public:
    // With `stopAfter` above 0 it stops once it has made that many matches.
    explicit Autoplayer(DriverContext& context, long frameBudget = 60000, int stopAfter = 0,
                        const PlayerKeys* keys = nullptr);
    AutoplayResult PlayLevel();

private:
    struct Impl;
    DriverContext& context_;
    long frameBudget_;
    int stopAfter_;
    const PlayerKeys* keys_;
};

// "mode=1 level=4 tiles=51 matches=17 score=270 frames=1234"
std::string AutoplayLine(const AutoplayResult& result);

// The driver step "autoplay" (the current level), "autoplay matches N" (the current level until N
// more matches are made) and "autoplay all MODE [FROM]" (every level of a mode's table from FROM
// on, going from one to the next with the final panel's Next button); "autoplay-keys ..." plays
// the same by keys alone.
void RegisterAutoplayStep();
// The same steps over other keys (a gamepad's), as `name`.
void RegisterKeyAutoplayStep(const std::string& name, PlayerKeys keys);

}  // namespace app
