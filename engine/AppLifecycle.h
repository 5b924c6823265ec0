#pragma once
#include <functional>

namespace engine {

// The game's life as the system sees it: sent to the background (hidden, minimised, focus lost)
// and back, or about to close. The platform reports it; the game keeps what must survive from
// the listeners and lets the system's Back come to it rather than leave.
//
// While the game is in the background its frame time stands still (Time::deltaTime reads 0), as
// a phone stops an app it does not show: lock-outs, hints and animations wait for the player.
class AppLifecycle {
public:
    static bool inBackground() { return background_; }
    // The platform's word. Going to the background tells every listener first.
    static void SetBackground(bool background);
    // The window closes or the page goes away: every listener is told, while there is time.
    static void Closing();

    // Called when the game goes to the background or closes; returns an id for Unlisten.
    static int Listen(std::function<void()> onLeaving);
    static void Unlisten(int id);

    // The game wants the system's Back (a browser's back gesture) to come to it as a Back key
    // instead of leaving.
    static bool backGuarded() { return backGuarded_; }
    static void SetBackGuarded(bool guarded);
    // The platform's hook, told each change of backGuarded.
    static inline std::function<void(bool guarded)> onBackGuardChanged;
    // The system's Back came: the game reads it once, as it reads the Back key.
    static void PressBack() { backPressed_ = true; }
    static bool TakeBack();

    static void Reset();  // tests

private:
    static void TellListeners();
    static inline bool background_ = false;
    static inline bool backGuarded_ = false;
    static inline bool backPressed_ = false;
};

}  // namespace engine
