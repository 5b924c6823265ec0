#pragma once
// Whether a deal of faces can be played to its end by line of sight: the proof the level
// checker makes about a shape, made about a shape with its faces.

#include "levels/LevelCheck.h"

#include <cstdint>
#include <vector>

namespace levels {

// Plays the deal out: takes three tiles of one face that a picking ray from a reachable camera
// hits first, again and again, until no tile is left. True when that clears the board, which
// proves the deal finishable; `faces[i]` is the face of `tiles[i]`. Taking tiles never hides
// another (fewer boxes stand in the way), so only tiles hidden before are looked at again.
bool DealFinishable(const std::vector<TileBox>& tiles, const std::vector<int32_t>& faces);

}  // namespace levels
