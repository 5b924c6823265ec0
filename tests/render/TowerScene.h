#pragma once

namespace render_test {

// A tower of 183 tiles, two of them selected, a particle burst and an interface strip: every
// kind of thing the renderer draws, without the game.
inline constexpr const char* kTowerScene = "Tower";
void RegisterTowerScene();

}  // namespace render_test
