// The browser tests' hooks into the page: what the game shows, read between frames, what its
// frame loop has done, and a level started directly. Linked into the test page only; the page
// players get has no such entry.
#include <emscripten/emscripten.h>

#include <string>

#include "app/automation/Probe.h"
#include "engine/Scene.h"
#include "levels/LevelTables.h"
#include "menu/MenuScript.h"
#include "platform/web/WebApp.h"

namespace {
// {"animationFrames", "steps", "pictures", "asleep", "wakeIn"}: see platform::web::PageCounters;
// wakeIn is the seconds until the timer of a sleep, null when none is set.
std::string PageCounters() {
    const platform::web::PageCounters c = platform::web::Counters();
    const std::string wakeIn = c.wakeAt > 0 ? std::to_string((c.wakeAt - emscripten_get_now()) / 1000.0) : "null";
    return "{\"animationFrames\":" + std::to_string(c.animationFrames) + ",\"steps\":" + std::to_string(c.steps) +
           ",\"pictures\":" + std::to_string(c.pictures) + ",\"asleep\":" + (c.asleep ? "true" : "false") +
           ",\"wakeIn\":" + wakeIn + "}";
}
}  // namespace

// The answer lives until the next call. "page" gives the frame loop's counters; every other
// question is the game's (app::Probe).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tritile_probe(const char* request) {
    static std::string answer;
    const std::string r = request ? request : "";
    answer = r == "page" ? PageCounters() : app::Probe(r);
    return answer.c_str();
}

// Starts a level of a mode in the play scene, as the menu would, whether or not it is open yet;
// a negative level is the mode's largest. Returns the level's index.
extern "C" EMSCRIPTEN_KEEPALIVE int tritile_play_level(int mode, int level) {
    if (level < 0) level = levels::LargestLevel(mode);
    menu::MenuScript::SelChallenge = mode;
    menu::MenuScript::SelLevel = level;
    engine::SceneManager::LoadScene("MainGame");
    platform::web::WakePage();
    return level;
}
