/*
 * Builds the overlay, then the consent platform over it, then the ad platform over both, and
 * installs the last two as the engine's. One static set of shared pointers remembers what was
 * installed last; the calls that close overlays, report the app state or switch the clock go
 * through it and do nothing when it is empty.
 */
#include "platform/ads/LocalAds.h"

#include <chrono>

#include "engine/ads/Consent.h"
#include "engine/ads/MobileAds.h"

namespace platform::ads {

namespace {
LocalAds& Installed() {
    static LocalAds installed;
    return installed;
}
}  // namespace

std::string ConsentStorePath(const std::string& dataDir) { return dataDir + "/ads-consent.json"; }

LocalAds InstallLocalAds(const std::string& consentStorePath) {
    LocalAds local;
    local.overlay = std::make_shared<Overlay>();
    local.consent = std::make_shared<LocalConsent>(local.overlay, consentStorePath);
    local.ads = std::make_shared<LocalMobileAds>(local.overlay, local.consent);
    engine::ads::ConsentPlatform::Install(local.consent);
    engine::ads::MobileAds::Install(local.ads);
    Installed() = local;
    return local;
}

void UninstallLocalAds() {
    engine::ads::ConsentPlatform::Install(nullptr);
    engine::ads::MobileAds::Install(nullptr);
    Installed() = LocalAds{};
}

LocalAds InstalledLocalAds() { return Installed(); }

std::vector<std::string> CloseOverlays() {
    if (auto overlay = Installed().overlay) return overlay->CloseAll();
    return {};
}

void NotifyAppState(bool foreground) {
    if (auto ads = Installed().ads) ads->NotifyAppState(foreground);
}

// Seconds count from this call, so a time already taken by frame time does not compare with later
// ones; call it before the first full-screen ad or app-state change.
void MeasureCapsByWallClock() {
    auto ads = Installed().ads;
    if (!ads) return;
    const auto start = std::chrono::steady_clock::now();
    ads->SetClock([start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); });
}

}  // namespace platform::ads
