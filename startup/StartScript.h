#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ads/AdTypes.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/Consent.h"
#include "engine/ads/FullScreenAd.h"
#include "state/Startup.h"

namespace startup {

// The start-up controller that lives for the whole run. Other scenes never call advertising code:
// they raise these request flags, and the controller serves one per idle frame. It also detects
// the device language, holds the start scene for the start-up wait and runs the consent flow.
class StartScript : public engine::Behaviour, public state::StartupFlags {
public:
    // Its process-wide fields are inherited from state::StartupFlags.

    StartScript();

    // Step machine and timers.
    int StepCount = 0;
    float StepTime = 0.0f;
    float AdRequectDelayTime = 30.0f;  // the advertising gate: closed while above 0
    float ReqOpenAdTime = -1.0f;       // countdown to the next app-open request; off when not above 0

    // The ads held, one of each at a time; destroying one leaves the reference in place.
    std::shared_ptr<engine::ads::BannerView> bannerView;
    std::shared_ptr<engine::ads::InterstitialAd> interstitialAd;
    std::shared_ptr<engine::ads::RewardedAd> rewardedAd;
    std::shared_ptr<engine::ads::RewardedInterstitialAd> rewardedInterstitialAd;
    std::shared_ptr<engine::ads::AppOpenAd> appOpenAd;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Start1();  // scene "Menu"

    // Advertising.
    void AdsInit();
    void RequestBannerAd();
    void DestroyBannerAd();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    void RequestAndLoadRewardedAd();
    void ShowRewardedAd();
    void ShowRewardedInterstitialAd();
    void RequestAndLoadAppOpenAd();
    void ShowAppOpenAd();
    void OnAppStateChanged(engine::ads::AppState state);
    void OpenAdInspector();
    void PrintStatus(const std::string& message);

    // Consent.
    void InitUMP();
    void OnConsentInfoUpdated(std::optional<engine::ads::FormError> error);
    void OnConsentFormDismissed(std::optional<engine::ads::FormError> error);

    // A full-screen ad is on the screen: shown and not yet closed by the player (or failed to open).
    bool FullScreenAdOnShow() const;

    // Puts the publisher's ids in place of the defaults; empty values leave a setting as it is.
    static void ApplyIdentifiers(const engine::ads::AdIdentifiers& ids);

private:
    void ServeStep();
    void ListenToAdEvents();
    void ShowFullScreen(const std::shared_ptr<engine::ads::FullScreenAd>& ad);

    std::vector<int> appStateRegistrations_;
    // The full-screen ads shown and not yet closed; a second one may be asked for over the first.
    std::vector<std::weak_ptr<engine::ads::FullScreenAd>> onShow_;
};

}  // namespace startup
