#include "platform/web/WebAnnouncer.h"

#include <emscripten/emscripten.h>

#include <string>

namespace {

// The bodies are JavaScript, which the code formatter would break.
// clang-format off
EM_JS(void, tritile_live_region_make, (), {
    var canvas = Module.canvas || document.getElementById('canvas');
    if (canvas) {
        canvas.setAttribute('role', 'application');
        canvas.setAttribute('aria-label', 'Tritile, a 3D tile-matching puzzle');
        canvas.setAttribute('aria-describedby', 'announce');
    }
    if (document.getElementById('announce')) return;
    var live = document.createElement('div');
    live.id = 'announce';
    live.setAttribute('role', 'status');
    live.setAttribute('aria-live', 'polite');
    live.setAttribute('aria-atomic', 'true');
    // Out of sight, but read: screen readers skip display:none and hidden elements.
    live.style.cssText = 'position:absolute;width:1px;height:1px;margin:-1px;padding:0;border:0;' +
                         'overflow:hidden;clip:rect(0 0 0 0);clip-path:inset(50%);white-space:nowrap';
    document.body.appendChild(live);
});

EM_JS(void, tritile_live_region_say, (const char* text), {
    var live = document.getElementById('announce');
    if (!live) return;
    var said = UTF8ToString(text);
    // The same text twice in a row (two picks of one face) is a change too: a trailing
    // no-break space comes and goes, which readers do not pronounce.
    if (live.textContent.replace(/\u00a0$/, '') === said && !/\u00a0$/.test(live.textContent)) said += '\u00a0';
    live.textContent = said;
});

EM_JS(int, tritile_prefers_reduced_motion, (), {
    if (typeof matchMedia !== 'function') return 0;
    var query = matchMedia('(prefers-reduced-motion: reduce)');
    var tell = function (e) { Module['_tritile_motion_changed'](e.matches ? 1 : 0); };
    if (query.addEventListener) query.addEventListener('change', tell);
    else if (query.addListener) query.addListener(tell);
    return query.matches ? 1 : 0;
});
// clang-format on

class LiveRegionAnnouncer : public engine::Announcer {
public:
    void Say(const std::string& text) override { tritile_live_region_say(text.c_str()); }
};

void (*g_motionChanged)(bool) = nullptr;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tritile_motion_changed(int reduced) {
    if (g_motionChanged) g_motionChanged(reduced != 0);
}

namespace platform::web {

std::shared_ptr<engine::Announcer> MakeLiveRegionAnnouncer() {
    tritile_live_region_make();
    return std::make_shared<LiveRegionAnnouncer>();
}

bool PrefersReducedMotion(void (*changed)(bool reduced)) {
    g_motionChanged = changed;
    return tritile_prefers_reduced_motion() != 0;
}

}  // namespace platform::web
