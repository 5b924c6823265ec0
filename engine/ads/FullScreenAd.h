#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdTypes.h"

namespace engine::ads {

// An ad that covers the screen while it shows: interstitial, rewarded, app-open. A loaded ad can
// be shown once; Destroy releases it. Events are raised on the main thread in later frames.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    // Loaded, not shown yet, not destroyed, not expired, and no other full-screen ad showing.
    virtual bool CanShowAd() const = 0;
    virtual void Destroy() = 0;
    virtual bool destroyed() const = 0;
    virtual std::string GetResponseInfo() const = 0;
    virtual const std::string& adUnitId() const = 0;

    AdEvent<const AdValue&> OnAdPaid;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;
    AdEvent<const AdError&> OnAdFullScreenContentFailed;
};

class InterstitialAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

class AppOpenAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
public:
    // onUserEarnedReward is called once the player has earned the reward.
    virtual void Show(std::function<void(const Reward&)> onUserEarnedReward) = 0;
};

class RewardedInterstitialAd : public FullScreenAd {
public:
    virtual void Show(std::function<void(const Reward&)> onUserEarnedReward) = 0;
};

// The one answer to a load: an ad, or an error. A platform that breaks its promise may give
// neither; callers handle that too.
template <class Ad>
using AdLoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

}  // namespace engine::ads
