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

// The start-up controller that lives for the whole run. Other scenes never call advertising code:
// they raise these request flags, and the controller serves one per idle frame. It also detects
// the device language, holds the start scene for the start-up wait and runs the consent flow.
class StartScript : public engine::Behaviour {
public:
    StartScript();

    // Requests from the scenes; each is taken (set back to false) only by the controller.
    inline static bool InterstitialShowFlag = false;
    inline static bool InterstitialReloadFlag = false;
    inline static bool InterstitialCloseFlag = false;
    inline static bool BannerViewReloadFlag = false;
    inline static bool BannerViewCloseFlag = false;
    inline static bool RewarShowFlag = false;
    inline static bool RewarReloadFlag = false;
    inline static bool RewarCloseFlag = false;
    inline static bool CallShowPrivacyFlag = false;

    // The start-up wait: its full length and what is left of it (the start scene's bar shows it).
    inline static float StartTimeOrg = 7.0f;
    inline static float StartTime = 7.0f;

    inline static bool LangZhFlag = false;         // the device speaks Simplified or Traditional Chinese
    inline static bool PrivacyButtonFlag = false;  // the menu shows its privacy button

    // Reward hand-off, meant for the play scene; only ever cleared.
    static constexpr int ST_NONE = 0;
    static constexpr int ST_LOADED = 1;
    static constexpr int ST_OPENED = 2;
    static constexpr int ST_CLOSED = 3;
    static constexpr int ST_FAIL = 4;
    inline static std::string RewardType;
    inline static double RewardAmount = 0.0;
    inline static int RewardStatus = ST_NONE;
    inline static bool GetRewardAmountFlag = false;

    // Publisher settings; the defaults are the advertising platform's public test ids. The
    // application replaces them from its advertising settings (ApplyIdentifiers).
    static constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestAppOpenId = "ca-app-pub-3940256099942544/9257395921";
    static constexpr const char* kTestAppId = "ca-app-pub-3940256099942544~3347511713";
    inline static std::string AD_BANNER_ID = kTestBannerId;
    inline static std::string AD_INTER_ID = kTestInterstitialId;
    inline static std::string AD_OPEN_ID = kTestAppOpenId;
    inline static std::string AD_REWARD_ID = "";  // no rewarded unit: a rewarded load fails
    inline static std::string APPID = kTestAppId;  // read by no operation; kept for the publisher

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
    static void RegisterSharedFields();
    static void ResetStatics();

private:
    void ServeStep();
    void ListenToAdEvents();
    void ShowFullScreen(const std::shared_ptr<engine::ads::FullScreenAd>& ad);

    std::vector<int> appStateRegistrations_;
    // The full-screen ads shown and not yet closed; a second one may be asked for over the first.
    std::vector<std::weak_ptr<engine::ads::FullScreenAd>> onShow_;
};
