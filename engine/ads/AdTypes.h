#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine::ads {

// What a failed load, show or inspector call reports. Log lines show it through ToString.
struct AdError {
    int code = 0;
    std::string domain;
    std::string message;
    // "No ad to show. (code 3, domain ads.local)"
    std::string ToString() const;
};

// What an ad earned: a value in micro-units of a currency.
struct AdValue {
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
    int64_t valueMicros = 0;
    std::string currencyCode;
    Precision precision = Precision::Unknown;
};

// What a rewarded ad grants.
struct Reward {
    std::string type;
    double amount = 0.0;
};

// Targeting for one load. The game always sends a new, empty request.
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

// A banner's size in density-independent pixels (dp, 160 per inch).
struct AdSize {
    enum class Type { Standard, AnchoredAdaptive };
    int width = 320;
    int height = 50;
    Type type = Type::Standard;
    // Asks for the whole width of the screen where a width is expected.
    static constexpr int kFullWidth = -1;
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, Center };

enum class AppState { Background, Foreground };
// "Background" or "Foreground".
const char* AppStateName(AppState state);

// The answer to starting the platform: the readiness of each mediation adapter by name.
struct InitializationStatus {
    std::map<std::string, bool> adapters;
};

// The ad unit ids and the application id the publisher configures for a build; an empty
// value leaves the game's own setting as it is.
struct AdIdentifiers {
    std::string appId;
    std::string bannerUnitId;
    std::string interstitialUnitId;
    std::string appOpenUnitId;
    std::string rewardedUnitId;
};

}  // namespace engine::ads
