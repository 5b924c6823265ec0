#pragma once
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace board {

class AutoCellsStatusProc;

// One cell of the board: the tile standing in it, its face and its own number while it is on
// the board. Plain data; the board controller fills and empties it.
struct CCells {
    engine::Ref<engine::GameObject> Cobj;  // the tile object, or none
    int32_t Type = 0;                      // face id
    int32_t Idx = -1;                      // cell number while on the board, -1 once removed (or never placed)
    engine::Ref<AutoCellsStatusProc> StatusScipt;
};

}  // namespace board
