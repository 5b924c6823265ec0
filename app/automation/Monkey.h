#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

namespace engine {
class PreferenceStore;
}

namespace app {

// `tritile --monkey STEPS [--seed N]`: random input (taps anywhere and on tiles, drags,
// pinches, wheel turns, keys, interface buttons) over every scene in turn, with random
// advertising and consent settings, checking after every frame that the board is sound
// (each face on a multiple of three live tiles, CardAmount equal to the live tiles) and now
// and then that the store on disk holds what the game wrote. 0 when nothing broke, 1 with
// the step, frame and what broke.
// `store` is the game's store, `storePath` its file (empty: no file to check).
int RunMonkey(int steps, uint64_t seed, std::shared_ptr<engine::PreferenceStore> store, const std::string& storePath,
              std::ostream& out);

}  // namespace app
