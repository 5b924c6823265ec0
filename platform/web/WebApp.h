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
// frame loop to the browser (one step per animation frame). Returns at once: the game lives on
// in the page's callbacks. Returns 1 with a console line when WebGL 2 or the scene is missing.
int RunInPage(const PageOptions& options);

}  // namespace platform::web
