// The browser tests' hook into the page: what the game shows, read between frames. Linked
// into the test page only; the page players get has no such entry.
#include <emscripten/emscripten.h>

#include <string>

#include "app/automation/Probe.h"

// The answer lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tritile_probe(const char* request) {
    static std::string answer;
    answer = app::Probe(request ? request : "");
    return answer.c_str();
}
