#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdTypes.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/FullScreenAd.h"

namespace engine::ads {

// The advertising platform the game asks for ads. Every answer (completion, load, inspector,
// app-state change) comes back on the main thread in a later frame, never inside the call.
// Until the application installs one, a platform that has no ads answers every request with an
// error.
class MobileAds {
public:
    virtual ~MobileAds() = default;

    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    // Pauses the app while it is in the background; has effect on iOS only.
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;

    // The anchored adaptive banner size for the current orientation at `widthDp` (or the full
    // screen width for AdSize::kFullWidth).
    virtual AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int widthDp) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, const AdSize& size,
                                                         AdPosition position) = 0;

    virtual void LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                    AdLoadCallback<InterstitialAd> onLoaded) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                                AdLoadCallback<RewardedAd> onLoaded) = 0;
    virtual void LoadAppOpenAd(const std::string& adUnitId, const AdRequest& request,
                               AdLoadCallback<AppOpenAd> onLoaded) = 0;

    // A developer overlay that lists the ads the platform holds; the callback gets an error or none.
    virtual void OpenAdInspector(std::function<void(std::optional<AdError>)> onClosedOrFailed) = 0;

    // Listeners of the app's move to the background and back. Returns an id for removal.
    virtual int AddAppStateListener(std::function<void(AppState)> listener) = 0;
    virtual void RemoveAppStateListener(int id) = 0;

    static MobileAds& Current();
    // Null puts back the platform without ads.
    static void Install(std::shared_ptr<MobileAds> platform);
};

}  // namespace engine::ads
