#pragma once

namespace app {

// The driver steps about the local advertising platform:
//   ads KEY=VALUE               an advertising setting, as --ads gives it
//   close-ads                   closes whatever the platform shows, as its Close buttons do
//   expect-ads-apart S [N]      every interstitial and app-open ad shown so far opened at least
//                               S seconds after the one before it closed, and at least N showed
void RegisterAdsSteps();

}  // namespace app
