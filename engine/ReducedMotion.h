#pragma once

namespace engine {

// Whether the player asked for less motion: the system's wish (a browser's
// prefers-reduced-motion) or the game's own setting. Idle spins, turning previews and the
// tiles' fly-in look here.
class ReducedMotion {
public:
    static bool On() { return system_ || chosen_; }
    static void SetSystem(bool reduced) { system_ = reduced; }
    static void SetChosen(bool reduced) { chosen_ = reduced; }

private:
    static inline bool system_ = false;
    static inline bool chosen_ = false;
};

}  // namespace engine
