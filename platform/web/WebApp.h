#pragma once
#include <functional>
#include <string>

namespace platform::web {

struct PageOptions {
    std::string scene;   // empty: the first scene registered for the game
    std::string locale;  // chosen by the player ("zh_TW"); empty: the browser's language
    // The game going to the background (page hidden) and coming back: advertising listens.
    std::function<void(bool foreground)> onForegroundChanged;
};

// Takes the page's canvas ("#canvas") with a WebGL 2 context, enters the scene and hands the
// frame loop to the browser (one step per animation frame while anything moves). Returns at
// once: the game lives on in the page's callbacks. Returns 1 with a console line when WebGL 2
// or the scene is missing.
int RunInPage(const PageOptions& options);

// The page's script called into the game (the back gesture, another tab's write): the frame
// loop, which asks for no animation frame while nothing moves, steps again.
void WakePage();

// What the page's frame loop has done since it began.
struct PageCounters {
    long animationFrames = 0;  // animation-frame callbacks
    long steps = 0;            // game steps run by them (not counting the catch-up after a sleep)
    long pictures = 0;         // of which drew a picture
    bool asleep = false;       // no animation frame asked for until an event or a timer
    double wakeAt = 0;         // while asleep, the page time (ms) the timer is set for; 0: none
};
PageCounters Counters();

}  // namespace platform::web
