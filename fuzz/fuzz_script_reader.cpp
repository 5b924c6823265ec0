// The driver's script reader: any text is a list of checked steps or one error line.
#include "app/automation/Autoplay.h"
#include "app/automation/Driver.h"
#include "fuzz/FuzzSupport.h"
#include "resources/GameRegistry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static bool registered = [] {
        resources::RegisterGame();
        app::RegisterAutoplayStep();
        return true;
    }();
    (void)registered;
    app::ScriptParse parsed = app::ParseScript(fuzz::Text(data, size), "fuzz.script");
    // A script that failed to read has no steps to run.
    if (!parsed.error.empty() && !parsed.steps.empty()) __builtin_trap();
    return 0;
}
