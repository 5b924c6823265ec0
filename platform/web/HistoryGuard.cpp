#include "platform/web/HistoryGuard.h"

#include <emscripten/emscripten.h>

#include "engine/AppLifecycle.h"
#include "platform/web/WebApp.h"

extern "C" {
EMSCRIPTEN_KEEPALIVE void tritile_history_back() {
    engine::AppLifecycle::PressBack();
    platform::web::WakePage();
}
EMSCRIPTEN_KEEPALIVE void tritile_page_hiding() {
    engine::AppLifecycle::Closing();
    platform::web::WakePage();
}
}

namespace {

// The wanted state is applied a moment later, once: a level that ends and the next that starts
// in one frame leave the entry in place instead of going back and forward in the history.
// clang-format off
EM_JS(void, tritile_history_install, (), {
  if (Module.tritileHistory) return;
  var h = Module.tritileHistory = { wanted: false, pushed: false, ignore: 0, pending: false };
  h.apply = function () {
    h.pending = false;
    if (h.wanted && !h.pushed) {
      history.pushState({ tritile: 'level' }, '');
      h.pushed = true;
    } else if (!h.wanted && h.pushed) {
      h.pushed = false;
      ++h.ignore;  // the popstate of this step back is the page's own
      history.back();
    }
  };
  window.addEventListener('popstate', function () {
    if (h.ignore > 0) { --h.ignore; return; }
    if (!h.pushed) return;
    // The gesture used the entry up: the game hears Back, and the entry is taken again for the
    // next gesture while the game still wants it.
    h.pushed = false;
    Module['_tritile_history_back']();
    if (h.wanted && !h.pending) { h.pending = true; setTimeout(h.apply, 0); }
  });
  window.addEventListener('pagehide', function () { Module['_tritile_page_hiding'](); });
});

EM_JS(void, tritile_history_want, (int on), {
  var h = Module.tritileHistory;
  if (!h) return;
  h.wanted = !!on;
  if (!h.pending) { h.pending = true; setTimeout(h.apply, 0); }
});
// clang-format on

}  // namespace

namespace platform::web {

void GuardHistory() {
    tritile_history_install();
    engine::AppLifecycle::onBackGuardChanged = [](bool guarded) { tritile_history_want(guarded ? 1 : 0); };
}

}  // namespace platform::web
