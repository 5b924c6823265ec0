#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdsOverlay.h"
#include "platform/ads/AdsSettings.h"
#include "platform/ads/LocalConsent.h"
#include "platform/ads/LocalMobileAds.h"

namespace platform::ads {

// The local advertising and consent platform, installed as the engine's.
struct LocalAds {
    std::shared_ptr<Overlay> overlay;
    std::shared_ptr<LocalConsent> consent;
    std::shared_ptr<LocalMobileAds> ads;
};

std::string ConsentStorePath(const std::string& dataDir);  // <dir>/ads-consent.json

// Installs a new local platform as the engine's advertising and consent platforms. The
// player's consent answer is kept in `consentStorePath` (empty: in memory only). Behaviour
// comes from Settings(), read live.
LocalAds InstallLocalAds(const std::string& consentStorePath);
// Puts the engine's platforms without ads back.
void UninstallLocalAds();
// The platform installed last, or empty members when none is.
LocalAds InstalledLocalAds();

// Closes whatever the installed platform shows over the game (ad cards, the consent form, the
// inspector), each as its own close does; returns their names, topmost first.
std::vector<std::string> CloseOverlays();

// The window's word that the app went to the background (false) or came back (true). The
// installed platform's app-state listeners hear of it at the start of the next frame.
void NotifyAppState(bool foreground);

// The installed platform measures its frequency caps by the wall clock instead of frame time.
void MeasureCapsByWallClock();

}  // namespace platform::ads
