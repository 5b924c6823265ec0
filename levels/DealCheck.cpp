/*
 * Plays a deal greedily, three tiles of one face per round, until the board is empty or no
 * reachable trio is left. Each round scans by index over the `taken` and `reachable` flags, and
 * `markHidden` refreshes the latter from the tiles still standing.
 */
#include "levels/DealCheck.h"

#include <algorithm>
#include <map>

namespace levels {

bool DealFinishable(const std::vector<TileBox>& tiles, const std::vector<int32_t>& faces) {
    if (tiles.size() != faces.size()) return false;
    std::map<int32_t, int> perFace;
    for (int32_t f : faces) ++perFace[f];
    // Makes the total a multiple of three too, so the unsigned `remaining` lands exactly on 0
    // instead of wrapping.
    for (const auto& [face, count] : perFace)
        if (count % 3 != 0) return false;

    // Records renumbered by index, so the hidden list names entries of `tiles`.
    std::vector<TileBox> left = tiles;
    for (size_t i = 0; i < left.size(); ++i) left[i].Record = static_cast<int>(i) + 1;
    std::vector<bool> reachable(tiles.size(), true);
    std::vector<bool> taken(tiles.size(), false);
    auto markHidden = [&] {
        std::vector<TileBox> standing;
        for (size_t i = 0; i < left.size(); ++i)
            if (!taken[i]) standing.push_back(left[i]);
        // Taken tiles also become true here, so readers must test `taken` as well.
        std::fill(reachable.begin(), reachable.end(), true);
        for (int record : FindHiddenTiles(standing)) reachable[static_cast<size_t>(record - 1)] = false;
    };
    markHidden();
    size_t hidden = static_cast<size_t>(std::count(reachable.begin(), reachable.end(), false));

    for (size_t remaining = tiles.size(); remaining > 0; remaining -= 3) {
        std::map<int32_t, std::vector<size_t>> open;
        std::vector<size_t>* set = nullptr;
        // With faces 1,2,1,1,2,2 all reachable, the scan stops at index 3 with 0, 2, 3.
        for (size_t i = 0; i < tiles.size() && !set; ++i) {
            if (taken[i] || !reachable[i]) continue;
            std::vector<size_t>& same = open[faces[i]];
            same.push_back(i);
            if (same.size() == 3) set = &same;
        }
        // Only this picking order is stuck; another might still finish.
        if (!set) return false;
        for (size_t i : *set) taken[i] = true;
        if (hidden > 0) {
            markHidden();
            hidden = 0;
            for (size_t i = 0; i < tiles.size(); ++i) hidden += !taken[i] && !reachable[i];
        }
    }
    return true;
}

}  // namespace levels
