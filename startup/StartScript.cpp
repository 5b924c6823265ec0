/*
 * Takes the player through consent and ad start-up into scene "Menu", then goes on serving ad
 * requests in later scenes. Start asks for consent; the answers run through OnConsentInfoUpdated
 * and OnConsentFormDismissed, which start the ads and set the countdowns that Update runs. Ads are
 * asked for by raising flags: Update turns one flag at a time into a StepCount code and ServeStep
 * carries it out. Rewarded ads report back through RewardStatus, RewardType, RewardAmount and
 * GetRewardAmountFlag. Platform callbacks may come late, so those that use the object hold a Ref
 * and test it first.
 */
#include "startup/StartScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "engine/Announcer.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SharedFields.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ads/Consent.h"
#include "engine/ads/MobileAds.h"
#include "state/Selection.h"
#include "state/Spoken.h"

namespace startup {

using engine::Log;
using engine::Ref;
namespace ads = engine::ads;

namespace {

// Frame times summed in floats land a hair off the exact wait (six frames of 1/60 s read as
// 0.1000001 s); this keeps a 0.1 s wait over after the frames that make 0.1 s.
constexpr float kWaitSlack = 1e-5f;

// The amount is logged raw, in millionths of the currency unit: a value of 2500 stands for 0.0025.
std::string Paid(const char* who, const ads::AdValue& value) {
    return std::string(who) + " paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".";
}

// One kind of full-screen ad as its log lines name it. The line for a load that brings
// neither an ad nor an error is worded a little differently for each kind.
struct AdKind {
    const char* name;
    const char* emptyLoad;
};
const AdKind kInterstitialKind{"Interstitial ad",
                               "Unexpected error: Interstitial load event fired with null ad and null error."};
const AdKind kRewardedKind{"Rewarded ad", "Unexpected error: Rewarded load event fired with null ad and null error."};
const AdKind kAppOpenKind{"App open ad",
                          "Unexpected error: App open ad load event fired with  null ad and null error."};

// The answer to a load: logs it and hands a loaded ad to `keep`.
template <class Ad>
auto OnLoad(const AdKind& kind, std::function<void(std::shared_ptr<Ad>)> keep) {
    // The error is tested first, so an ad that came with one is dropped. `keep` therefore runs
    // only with a non-null ad, and callers may dereference it untested.
    return [kind, keep = std::move(keep)](std::shared_ptr<Ad> ad, std::optional<ads::AdError> error) {
        if (error) {
            Log::Error(std::string(kind.name) + " failed to load an ad with error : " + error->ToString());
            return;
        }
        if (!ad) {
            Log::Error(kind.emptyLoad);
            return;
        }
        Log::Info(std::string(kind.name) + " loaded with response : " + ad->GetResponseInfo());
        keep(std::move(ad));
    };
}

// Logs every event of a held full-screen ad.
void LogEvents(const AdKind& kind, ads::FullScreenAd& ad) {
    // The handlers outlive this call, so each copies the name. None captures the ad, which would
    // otherwise keep itself alive through its own listeners.
    const std::string name = kind.name;
    ad.OnAdPaid.Add([name](const ads::AdValue& v) { Log::Info(Paid(name.c_str(), v)); });
    ad.OnAdImpressionRecorded.Add([name] { Log::Info(name + " recorded an impression."); });
    ad.OnAdClicked.Add([name] { Log::Info(name + " was clicked."); });
    ad.OnAdFullScreenContentOpened.Add([name] { Log::Info(name + " full screen content opened."); });
    ad.OnAdFullScreenContentClosed.Add([name] { Log::Info(name + " full screen content closed."); });
    ad.OnAdFullScreenContentFailed.Add([name](const ads::AdError& e) {
        Log::Error(name + " failed to open full screen content with error : " + e.ToString());
    });
}

// 10 -> "10", 0.5 -> "0.5": the amount as a player would read it.
std::string FormatAmount(double amount) {
    // Whole amounts below 1e15 need at most 15 digits and a sign, so they fit the buffer. The
    // rest, infinities and NaN included, take the short form: 0.1 gives "0.1", 1e15 gives "1e+15".
    char buf[64];
    if (std::isfinite(amount) && amount == std::floor(amount) && std::fabs(amount) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", amount);
    else std::snprintf(buf, sizeof buf, "%.15g", amount);
    return buf;
}

}  // namespace

StartScript::StartScript() {
    // The operations no code calls, so that a scene may bind buttons to them.
    on("Start1", &StartScript::Start1);
    on("DestroyBannerAd", &StartScript::DestroyBannerAd);
    on("DestroyInterstitialAd", &StartScript::DestroyInterstitialAd);
    on("ShowRewardedInterstitialAd", &StartScript::ShowRewardedInterstitialAd);
    on("OpenAdInspector", &StartScript::OpenAdInspector);
}

void StartScript::Awake() {
    // The object must outlive scene "Start": its Update goes on serving the ad flags after "Menu"
    // has loaded.
    engine::DontDestroyOnLoad(gameObject());
    // Settled here rather than in Start, because StartTitle, created before this object, reads the
    // flag in its own Start. The flag is static and may hold an earlier value, so it is cleared
    // first.
    LangZhFlag = false;
    auto language = engine::Application::systemLanguage();
    if (language == engine::SystemLanguage::ChineseTraditional || language == engine::SystemLanguage::ChineseSimplified)
        LangZhFlag = true;
}

void StartScript::Start() {
    ads::MobileAds::Current().SetiOSAppPauseOnBackground(true);
    PrivacyButtonFlag = false;
    engine::Announcer::Announce(state::SceneSpoken("Start"));
    InitUMP();
    // This countdown stands still while AdRequectDelayTime is positive, so the first app open ad
    // is requested 6.1 s after that gate opens, not 6.1 s from here.
    ReqOpenAdTime = 6.1f;
    RewardStatus = ST_NONE;
}

void StartScript::OnDestroy() {
    // Only a world reset ends this object; leave no listener pointing at it.
    for (int id : appStateRegistrations_) ads::MobileAds::Current().RemoveAppStateListener(id);
    appStateRegistrations_.clear();
}

void StartScript::Update() {
    const float dt = engine::Time::deltaTime();

    // Runs ahead of the gate below, so the change of scene never waits for it. Zero or less means
    // idle, which makes each value set lead to one Start1: 1.01 s at 60 frames a second ends on
    // the 61st frame.
    if (StartTime > 0.0f) {
        StartTime -= dt;
        if (StartTime <= 0.0f) Start1();
        else engine::Time::WakeAfter(StartTime);
    }

    // The gate: while it is positive, no app open request, flag or step is served. The consent
    // answers open it early by setting it to -1; the frame in which it runs out still returns
    // here.
    if (AdRequectDelayTime > 0.0f) {
        AdRequectDelayTime -= dt;
        engine::Time::WakeAfter(AdRequectDelayTime);
        return;
    }

    if (ReqOpenAdTime > 0.0f) {
        ReqOpenAdTime -= dt;
        if (ReqOpenAdTime <= 0.0f) RequestAndLoadAppOpenAd();
        else engine::Time::WakeAfter(ReqOpenAdTime);
    }

    // While a full-screen ad covers the game the flags wait: a reload raised by the scene below
    // would otherwise destroy the ad the player is looking at. They are served once it closes.
    if (StepCount == 0 && !FullScreenAdOnShow()) {
        struct Request {
            bool* flag;
            int step;
        };
        // The order is the priority when several flags are up. With the interstitial and rewarded
        // reloads raised together, 2100 is taken first, its wait runs through 2101, and 5100 is
        // taken in the frame after StepCount is back at 0.
        const Request requests[] = {
            {&InterstitialShowFlag, 2000}, {&InterstitialReloadFlag, 2100}, {&InterstitialCloseFlag, 2200},
            {&BannerViewReloadFlag, 3100}, {&BannerViewCloseFlag, 3200},    {&RewarShowFlag, 5000},
            {&RewarReloadFlag, 5100},      {&RewarCloseFlag, 5200},         {&CallShowPrivacyFlag, 9000},
        };
        for (const auto& r : requests) {
            if (!*r.flag) continue;
            if (StepCount != 0) {
                engine::Time::WakeAfter(0.0f);  // one request a frame: the next one waits
                break;
            }
            *r.flag = false;
            // The flag was cleared as it was taken, so raising it several times before its turn
            // gives one request.
            StepCount = r.step;
            if (r.step == 9000) Log::Info("CallShowPrivacyFlag 9000");
        }
    }

    // Counted down before ServeStep, so a wait set there loses its first frame time in the next
    // Update, not in this one.
    if (StepTime >= 0.0f) StepTime -= dt;
    ServeStep();
    // An unfinished step needs another frame to go on. StepTime may already be a little below
    // zero, hence the floor.
    if (StepCount != 0) engine::Time::WakeAfter(std::max(StepTime, 0.0f));
}

// Carries out one step per call. The thousands group the codes: 2 interstitial, 3 banner, 5
// rewarded, 9 consent; 0 is idle. One-step requests return to 0 at once, while the interstitial
// and banner reloads pass through a second code (2101, 3101) that holds until StepTime has run
// out.
void StartScript::ServeStep() {
    const bool waiting = StepTime > kWaitSlack;
    switch (StepCount) {
        case 2000:
            StepCount = 0;
            ShowInterstitialAd();
            break;
        case 2100:
            StepCount = 2101;
            StepTime = 0.1f;
            // The old ad goes now and the new one is requested 0.1 s later, in step 2101.
            if (interstitialAd) interstitialAd->Destroy();
            Log::Info("Reload  Interstitial ");
            break;
        case 2101:
            // Leaving StepCount as it is brings the next frame back to this case.
            if (waiting) break;
            StepCount = 0;
            RequestAndLoadInterstitialAd();
            break;
        case 2200:
            StepCount = 0;
            if (interstitialAd) interstitialAd->Destroy();
            Log::Info("Reload  Interstitial ");
            break;
        case 3100:
            // The old banner is left alone during the wait; RequestBannerAd destroys it just
            // before making the new one.
            StepCount = 3101;
            StepTime = 0.1f;
            break;
        case 3101:
            if (waiting) break;
            StepCount = 0;
            RequestBannerAd();
            break;
        case 3200:
            StepCount = 0;
            if (bannerView) bannerView->Destroy();
            break;
        case 5000:
            StepCount = 0;
            ShowRewardedAd();
            break;
        case 5100:
            StepCount = 0;
            // The last reward is wiped before the new load, so a scene must have collected it by
            // now. RewardStatus becomes ST_LOADED when the ad arrives; a failed load is only
            // logged and leaves ST_NONE.
            RewardType.clear();
            RewardAmount = 0.0;
            RewardStatus = ST_NONE;
            GetRewardAmountFlag = false;
            RequestAndLoadRewardedAd();
            break;
        case 5200:
            StepCount = 0;
            // Clears the results only; the loaded ad stays held.
            RewardType.clear();
            RewardAmount = 0.0;
            RewardStatus = ST_NONE;
            GetRewardAmountFlag = false;
            break;
        case 9000:
            StepCount = 0;
            Log::Info("CallShowPrivacyFlag 9000aaaa");
            // Forgets the stored consent, so InitUMP goes through the whole chain again. If that
            // ends with ads allowed, StartTime is set too and "Menu" loads anew.
            ads::ConsentPlatform::Current().Reset();
            InitUMP();
            break;
        case 0: break;
        default:
            // A code no flag gives would hold the machine busy for ever: back to idle.
            StepCount = 0;
            break;
    }
}

void StartScript::Start1() { engine::SceneManager::LoadScene("Menu"); }

// ---- Advertising ----

void StartScript::PrintStatus(const std::string& message) { Log::Info(message); }

void StartScript::AdsInit() {
    auto& platform = ads::MobileAds::Current();
    platform.Initialize([](const ads::InitializationStatus&) {});
    platform.Initialize([](const ads::InitializationStatus&) {});
    Ref<StartScript> self(this);
    // The id is kept so that OnDestroy can remove the listener; each run of AdsInit adds one.
    appStateRegistrations_.push_back(platform.AddAppStateListener([self](ads::AppState state) {
        if (self) self->OnAppStateChanged(state);
    }));
}

void StartScript::RequestBannerAd() {
    auto& platform = ads::MobileAds::Current();
    if (bannerView) bannerView->Destroy();
    ads::AdSize size = platform.GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(ads::AdSize::kFullWidth);
    bannerView = platform.CreateBannerView(AD_BANNER_ID, size, ads::AdPosition::Bottom);
    // No banner could be made: bannerView is then null, which is why its other users test it.
    if (!bannerView) return;
    // Listeners go on before LoadAd, so its outcome cannot arrive unheard.
    ListenToAdEvents();
    bannerView->LoadAd(ads::AdRequest{});
}

void StartScript::ListenToAdEvents() {
    // The handler is stored in the banner itself; a shared pointer here would form a cycle and
    // keep the banner alive for ever.
    std::weak_ptr<ads::BannerView> weak = bannerView;
    bannerView->OnBannerAdLoaded.Add([weak] {
        auto banner = weak.lock();
        Log::Info("Banner view loaded an ad with response : " + (banner ? banner->GetResponseInfo() : std::string()));
    });
    bannerView->OnBannerAdLoadFailed.Add(
        [](const ads::AdError& e) { Log::Error("Banner view failed to load an ad with error : " + e.ToString()); });
    bannerView->OnAdPaid.Add([](const ads::AdValue& v) { Log::Info(Paid("Banner view", v)); });
    bannerView->OnAdImpressionRecorded.Add([] { Log::Info("Banner view recorded an impression."); });
    bannerView->OnAdClicked.Add([] { Log::Info("Banner view was clicked."); });
    bannerView->OnAdFullScreenContentOpened.Add([] { Log::Info("Banner view full screen content opened."); });
    bannerView->OnAdFullScreenContentClosed.Add([] { Log::Info("Banner view full screen content closed."); });
}

void StartScript::DestroyBannerAd() {
    // Destroy leaves the pointer set, so a non-null field does not mean an ad can be shown. The
    // methods that show full-screen ads ask CanShowAd for that.
    if (bannerView) bannerView->Destroy();
}

void StartScript::RequestAndLoadInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
    Ref<StartScript> self(this);
    ads::MobileAds::Current().LoadInterstitialAd(
        AD_INTER_ID, ads::AdRequest{},
        OnLoad<ads::InterstitialAd>(kInterstitialKind, [self](std::shared_ptr<ads::InterstitialAd> ad) {
            if (!self) return;
            // The field changes only when a load succeeds; after a failed one it still points at
            // the earlier, destroyed ad.
            self->interstitialAd = ad;
            // No reload when it closes: reloads come from InterstitialReloadFlag.
            LogEvents(kInterstitialKind, *ad);
        }));
}

void StartScript::ShowInterstitialAd() {
    // Tested before anything is destroyed, so a request that comes too early costs neither the
    // banner nor the app open ad.
    if (!interstitialAd || !interstitialAd->CanShowAd()) return;
    if (appOpenAd) appOpenAd->Destroy();
    if (bannerView) bannerView->Destroy();
    // Must come before Show, so that the listeners are in place when the ad reports closing or
    // failing.
    ShowFullScreen(interstitialAd);
    interstitialAd->Show();
}

// Marks the ad as on show until it closes or fails to open, whichever it reports.
void StartScript::ShowFullScreen(const std::shared_ptr<ads::FullScreenAd>& ad) {
    // The list holds weak pointers: an ad released without reporting either event expires and
    // stops holding back the flags.
    onShow_.push_back(ad);
    // The raw pointer serves only for comparison and is never dereferenced, and it does not keep
    // the ad alive from inside its own listeners.
    const ads::FullScreenAd* key = ad.get();
    Ref<StartScript> self(this);
    auto over = [self, key] {
        if (!self) return;
        auto& list = self->onShow_;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [key](const auto& w) { return w.expired() || w.lock().get() == key; }),
                   list.end());
    };
    // Each show of a held ad adds one pair; an ad shows once, so they never pile up.
    ad->OnAdFullScreenContentClosed.Add(over);
    ad->OnAdFullScreenContentFailed.Add([over](const ads::AdError&) { over(); });
}

bool StartScript::FullScreenAdOnShow() const {
    for (const auto& w : onShow_)
        if (!w.expired()) return true;
    return false;
}

void StartScript::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
}

void StartScript::RequestAndLoadRewardedAd() {
    PrintStatus("Requesting Rewarded ad.");
    Ref<StartScript> self(this);
    ads::MobileAds::Current().LoadRewardedAd(
        AD_REWARD_ID, ads::AdRequest{},
        OnLoad<ads::RewardedAd>(kRewardedKind, [self](std::shared_ptr<ads::RewardedAd> ad) {
            if (!self) return;
            self->rewardedAd = ad;
            RewardStatus = ST_LOADED;
            LogEvents(kRewardedKind, *ad);
            // Closing overwrites the status whether or not a reward was granted;
            // GetRewardAmountFlag is what tells of a reward.
            ad->OnAdFullScreenContentClosed.Add([] { RewardStatus = ST_CLOSED; });
            ad->OnAdFullScreenContentFailed.Add([](const ads::AdError&) { RewardStatus = ST_FAIL; });
        }));
}

void StartScript::ShowRewardedAd() {
    if (!rewardedAd || !rewardedAd->CanShowAd()) {
        Log::Error("Rewarded ad is not ready yet.");
        // Reported as a failure, so whoever reads the status is not left waiting for an ad that
        // never opens.
        RewardStatus = ST_FAIL;
        return;
    }
    Log::Info("Showing rewarded ad.");
    // Set before Show, so a failure or close reported from within it has the last word.
    RewardStatus = ST_OPENED;
    ShowFullScreen(rewardedAd);
    rewardedAd->Show([](const ads::Reward& reward) {
        Log::Info("Rewarded ad granted a reward: " + FormatAmount(reward.amount) + " " + reward.type);
        // The play scene collects it.
        RewardType = reward.type;
        RewardAmount = reward.amount;
        // Raised last, once type and amount are filled in, so a reader that finds it up finds
        // both.
        GetRewardAmountFlag = true;
    });
}

void StartScript::ShowRewardedInterstitialAd() {
    if (rewardedInterstitialAd && rewardedInterstitialAd->CanShowAd()) {
        rewardedInterstitialAd->Show([](const ads::Reward&) {});
        return;
    }
    PrintStatus("Rewarded Interstitial ad is not ready yet.");
}

void StartScript::RequestAndLoadAppOpenAd() {
    PrintStatus("Requesting App Open ad.");
    Ref<StartScript> self(this);
    ads::MobileAds::Current().LoadAppOpenAd(
        AD_OPEN_ID, ads::AdRequest{}, OnLoad<ads::AppOpenAd>(kAppOpenKind, [self](std::shared_ptr<ads::AppOpenAd> ad) {
            if (!self) return;
            self->appOpenAd = ad;
            LogEvents(kAppOpenKind, *ad);
            // The next one loads as soon as this one has been seen.
            ad->OnAdFullScreenContentClosed.Add([self] {
                // Only a closed ad leads to the next load. After a failed load the chain stops
                // until ReqOpenAdTime runs out again, which OnAppStateChanged arranges at each
                // return to the foreground.
                if (self) self->RequestAndLoadAppOpenAd();
            });
        }));
}

void StartScript::ShowAppOpenAd() {
    if (!appOpenAd || !appOpenAd->CanShowAd()) {
        Log::Error("App open ad is not ready yet.");
        return;
    }
    Log::Info("Showing app open ad.");
    ShowFullScreen(appOpenAd);
    appOpenAd->Show();
}

void StartScript::OnAppStateChanged(ads::AppState state) {
    Log::Info(std::string("App State is ") + ads::AppStateName(state));
    if (state != ads::AppState::Foreground) return;
    // The interstitial and banner make way for the app open ad, and they go even when none is
    // ready to show.
    if (state::Selection::ScenePage == 0) {
        if (interstitialAd) interstitialAd->Destroy();
        if (bannerView) bannerView->Destroy();
        ShowAppOpenAd();
    }
    // Set on every return to the foreground, whatever the page; a countdown already running starts
    // over at 8 s.
    ReqOpenAdTime = 8.0f;
}

void StartScript::OpenAdInspector() {
    PrintStatus("Open ad Inspector.");
    Ref<StartScript> self(this);
    ads::MobileAds::Current().OpenAdInspector([self](std::optional<ads::AdError> error) {
        if (!self) return;
        if (error) self->PrintStatus("ad Inspector failed to open with error: " + error->ToString());
        else self->PrintStatus("Ad Inspector opened successfully.");
    });
}

// ---- Consent ----

void StartScript::InitUMP() {
    ads::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    Ref<StartScript> self(this);
    ads::ConsentPlatform::Current().Update(parameters, [self](std::optional<ads::FormError> error) {
        if (self) self->OnConsentInfoUpdated(std::move(error));
    });
    PrivacyButtonFlag = true;
}

void StartScript::OnConsentInfoUpdated(std::optional<ads::FormError> error) {
    if (!error) {
        Ref<StartScript> self(this);
        ads::ConsentPlatform::Current().LoadAndShowConsentFormIfRequired(
            [self](std::optional<ads::FormError> formError) {
                if (self) self->OnConsentFormDismissed(std::move(formError));
            });
        return;
    }
    Log::Error(error->ToString());
    // With no form to wait for, the gate opens at once. StartTime is not touched, so the change of
    // scene keeps the countdown it had.
    AdRequectDelayTime = -1.0f;
    Log::Error("6666 " + error->ToString());
    AdsInit();
    PrivacyButtonFlag = false;
}

void StartScript::OnConsentFormDismissed(std::optional<ads::FormError> error) {
    auto& consent = ads::ConsentPlatform::Current();
    if (error) {
        AdRequectDelayTime = -1.0f;
        Log::Error("A1 " + error->ToString());
        AdsInit();
        PrivacyButtonFlag = false;
        return;
    }
    if (!consent.CanRequestAds()) return;  // the gate opens only when its 30 s have run out
    AdRequectDelayTime = -1.0f;
    // Replaces whatever was left of the countdown: "Menu" follows about a second after the form is
    // settled.
    StartTime = 1.01f;
    AdsInit();
    PrivacyButtonFlag = consent.privacyOptionsRequirementStatus() == ads::PrivacyOptionsRequirementStatus::Required;
    Log::Info(std::string("A2 ") + (PrivacyButtonFlag ? "True" : "False"));
}

// ---- Process-wide state ----

void StartScript::ApplyIdentifiers(const ads::AdIdentifiers& ids) {
    // An empty identifier keeps the current value. The unit ids are read when an ad is requested,
    // so a change reaches the next request, not an ad already loaded.
    if (!ids.appId.empty()) APPID = ids.appId;
    if (!ids.bannerUnitId.empty()) AD_BANNER_ID = ids.bannerUnitId;
    if (!ids.interstitialUnitId.empty()) AD_INTER_ID = ids.interstitialUnitId;
    if (!ids.appOpenUnitId.empty()) AD_OPEN_ID = ids.appOpenUnitId;
    if (!ids.rewardedUnitId.empty()) AD_REWARD_ID = ids.rewardedUnitId;
}

}  // namespace startup
