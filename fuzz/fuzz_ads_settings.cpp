// The advertising settings: ads.json as any text, and --ads KEY=VALUE pairs (after a NUL,
// one pair a line).
#include "fuzz/FuzzSupport.h"
#include "platform/ads/AdsSettings.h"

// The settings are shared state that outlives a call, so each input starts by resetting them. The
// JSON text loads first, the option pairs then go on top, and the per-format getters run on
// whatever results.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    std::vector<std::string> parts = fuzz::Split(fuzz::Text(data, size));
    platform::ads::ResetSettings();
    platform::ads::LoadAdsSettingsText(parts[0], "ads.json");
    for (size_t i = 1; i < parts.size(); ++i) {
        for (const std::string& kv : fuzz::Split(parts[i], '\n')) {
            // The first '=' splits the pair, so a=b=c gives key a and value b=c.
            size_t eq = kv.find('=');
            if (eq == std::string::npos) continue;
            std::string error;
            platform::ads::ApplyAdsOption(kv.substr(0, eq), kv.substr(eq + 1), error);
        }
    }
    const auto& s = platform::ads::Settings();
    for (auto f : {platform::ads::AdsSettings::Format::Banner, platform::ads::AdsSettings::Format::Rewarded}) {
        (void)s.FillFor(f);
        (void)s.LatencyFor(f);
        (void)s.LoadErrorFor(f);
    }
    return 0;
}
