#pragma once

namespace platform::web {

// While the game wants the system's Back (engine::AppLifecycle::backGuarded, a level in play),
// the page keeps one history entry of its own, so that the browser's back gesture comes to the
// game as Back instead of leaving the page; the entry is taken again as the gesture uses it up,
// and removed once the game no longer wants it. The page going away (pagehide) tells the game
// it is closing. Call once, before the game starts.
void GuardHistory();

}  // namespace platform::web
