#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdTypes.h"
#include "engine/ads/Consent.h"

namespace platform::ads {

// How a load is answered when it is not filled with an ad.
enum class LoadError { None, Internal, InvalidRequest, Network, NoFill, NullAnswer };
// How a consent update or form load fails.
enum class ConsentError { None, Internal, Network, InvalidOperation, Timeout };
// Who answers the consent form: the player, or the settings for unattended runs.
enum class FormAnswer { Ask, Consent, Refuse };
// The privacy-options requirement reported after a successful update; Auto: required exactly
// where consent is required.
enum class PrivacyOptions { Auto, Unknown, NotRequired, Required };

// What one ad format does; unset values fall back to the platform-wide ones.
struct FormatSettings {
    std::optional<bool> fill;
    std::optional<float> latency;
    std::optional<LoadError> loadError;
};

// The behaviour of the local advertising and consent platform. Read from <datadir>/ads.json and
// the command line's --ads KEY=VALUE (the same keys); the platform reads them live, so a change
// applies to the next request.
struct AdsSettings {
    // The publisher's ids; empty leaves the game's own (the platform's public test ids).
    engine::ads::AdIdentifiers identifiers;

    bool fill = true;
    float latency = 0.5f;  // seconds from a load to its answer
    LoadError loadError = LoadError::None;
    FormatSettings banner, interstitial, appOpen, rewarded;
    bool showError = false;  // full-screen ads fail to show
    bool inspectorError = false;
    bool network = true;  // false: every request fails as without a connection
    int64_t paidMicros = 1500;
    std::string currency = "USD";
    double rewardAmount = 10.0;
    std::string rewardType = "coins";
    float expirySeconds = 3600.0f;          // interstitial and rewarded ads
    float appOpenExpirySeconds = 14400.0f;  // app-open ads
    // Frequency caps a publisher sets on a real network: no interstitial or app-open ad within
    // this many seconds of the last full-screen ad closing, and an app-open ad only after the
    // app spent at least this long in the background. Both 0: no cap.
    float fullScreenMinInterval = 180.0f;
    float appOpenMinBackground = 30.0f;

    bool consentRequired = true;
    float consentLatency = 0.3f;
    ConsentError updateError = ConsentError::None;
    ConsentError formError = ConsentError::None;
    FormAnswer formAnswer = FormAnswer::Ask;
    // A player who refuses still gets ads, non-personalised, as real consent platforms allow
    // once the form is answered; false: no ads may be requested after a refusal.
    bool adsAfterRefusal = true;
    PrivacyOptions privacyOptions = PrivacyOptions::Auto;

    // Per-format values with the platform-wide fallbacks.
    enum class Format { Banner, Interstitial, AppOpen, Rewarded };
    bool FillFor(Format f) const;
    float LatencyFor(Format f) const;
    LoadError LoadErrorFor(Format f) const;
};

// The settings in force.
AdsSettings& Settings();
void ResetSettings();

std::string AdsSettingsPath(const std::string& dataDir);  // <dir>/ads.json

// Reads <dataDir>/ads.json into the settings. A missing file keeps the defaults. A file that is
// not JSON is one clear log line and the defaults; a bad key or value is a log line naming it,
// and that setting keeps its default; unknown keys are logged one a line up to a cap, then
// counted. Only a plain file of at most kMaxAdsSettingsBytes is read. Returns false when
// anything was wrong.
constexpr size_t kMaxAdsSettingsBytes = size_t{1} << 20;
bool LoadAdsSettings(const std::string& dataDir);
// The same from a text, for tests and tools; `source` names it in the log lines.
bool LoadAdsSettingsText(const std::string& text, const std::string& source);

// One --ads KEY=VALUE: sets the setting or says in `error` what is wrong with it.
bool ApplyAdsOption(const std::string& key, const std::string& value, std::string& error);
// Every key with a word on its values, for help texts.
std::vector<std::pair<std::string, std::string>> AdsOptionKeys();

// "ca-app-pub-" + 16 digits + "/" + 10 digits (a unit) or "~" + 10 digits (an application).
bool IsAdUnitId(const std::string& id);
bool IsAppId(const std::string& id);

}  // namespace platform::ads
