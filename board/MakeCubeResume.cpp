// The board's side of a level that survives being closed: its tiles as they stand, kept for the
// play scene to save, and a saved board built again with the faces it had, drawn in the style
// the menu shows now.
#include "board/MakeCube.h"
#include "engine/Log.h"
#include "state/Selection.h"

namespace board {

std::optional<state::SavedLevel> MakeCube::TakeResume(int level) const {
    std::optional<state::SavedLevel>& resume = state::LevelInPlay::Resume;
    if (!resume) return std::nullopt;
    std::optional<state::SavedLevel> saved;
    saved.swap(resume);
    if (saved->mode == state::Selection::SelChallenge && saved->level == level) return saved;
    engine::Log::Info("The saved level " + std::to_string(saved->level + 1) + " of mode " +
                      std::to_string(saved->mode) + " is not the level asked for; level " + std::to_string(level + 1) +
                      " starts afresh");
    return std::nullopt;
}

void MakeCube::LaySavedTiles(const state::SavedLevel& saved) {
    placeOnly_.assign(CellsDMax, false);
    for (const state::SavedTile& t : saved.tiles) {
        if (t.cell < 0 || t.cell >= CellsDMax) continue;
        TabDefBuf[t.cell] = t.face;
        placeOnly_[t.cell] = true;
    }
    RepeatCount = saved.series;
    RepeatTime = saved.sinceMatch;
}

void MakeCube::KeepTiles() const {
    std::vector<state::SavedTile>& tiles = state::LevelInPlay::BoardTiles;
    tiles.clear();
    for (int c = 0; c < CellsPlaced; ++c)
        if (IsLive(c)) tiles.push_back({c, Cells[c].Type});
}

}  // namespace board
