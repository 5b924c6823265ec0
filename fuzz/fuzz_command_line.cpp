// The command line: any words parse to options or to an error text, never a crash; the
// advertising options they carry are applied as the game would.
#include "app/Options.h"
#include "fuzz/FuzzSupport.h"
#include "platform/ads/AdsSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    std::vector<std::string> args = fuzz::Split(fuzz::Text(data, size));
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) return 0;
    platform::ads::ResetSettings();
    for (const std::string& kv : parsed.options.ads) {
        size_t eq = kv.find('=');
        std::string error;
        platform::ads::ApplyAdsOption(kv.substr(0, eq), kv.substr(eq + 1), error);
    }
    return 0;
}
