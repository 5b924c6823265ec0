#pragma once
#include <string>

#include "engine/ads/AdEvent.h"
#include "engine/ads/AdTypes.h"

namespace engine::ads {

// A banner placed on the screen at a position, with a size. Created by the platform; the events
// are raised on the main thread in frames after the call that caused them.
class BannerView {
public:
    virtual ~BannerView() = default;

    // Requests an ad for the banner; the answer comes as OnBannerAdLoaded or OnBannerAdLoadFailed.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Releases the banner and takes it off the screen; nothing is raised afterwards.
    virtual void Destroy() = 0;
    virtual bool destroyed() const = 0;
    // The response information of the last load, as text; empty before an ad was loaded.
    virtual std::string GetResponseInfo() const = 0;
    virtual AdSize size() const = 0;
    virtual const std::string& adUnitId() const = 0;

    AdEvent<> OnBannerAdLoaded;
    AdEvent<const AdError&> OnBannerAdLoadFailed;
    AdEvent<const AdValue&> OnAdPaid;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;
};

}  // namespace engine::ads
