// The platforms in force until the application installs real ones: every request is answered,
// later and on the main thread as a real platform would, with an error that says why. Headless
// runs and tests that never install a platform thus take the game's failure paths.
#include <map>

#include "engine/Dispatcher.h"
#include "engine/ads/Consent.h"
#include "engine/ads/MobileAds.h"

namespace engine::ads {

namespace {

// The fields are code, domain and message in that order. ToString gives "No advertising platform
// is available. (code 0, domain ads.unavailable)".
AdError NotAvailable() { return {0, "ads.unavailable", "No advertising platform is available."}; }

class UnavailableBanner : public BannerView {
public:
    UnavailableBanner(std::string unitId, AdSize size) : unitId_(std::move(unitId)), size_(size) {}
    void LoadAd(const AdRequest&) override {
        // The task holds its own share of the flag, so it can test it even when the banner is gone
        // by then. It may touch this only after that test.
        auto self = alive_;
        Dispatcher::Post([this, self] {
            if (*self) OnBannerAdLoadFailed.Raise(NotAvailable());
        });
    }
    void Show() override {}
    void Hide() override {}
    // Silences answers that are already queued; the getters keep working until the last owner lets
    // the banner go.
    void Destroy() override { *alive_ = false; }
    bool destroyed() const override { return !*alive_; }
    std::string GetResponseInfo() const override { return ""; }
    AdSize size() const override { return size_; }
    const std::string& adUnitId() const override { return unitId_; }
    // Needed besides Destroy: a banner released without that call would leave queued tasks with a
    // dangling pointer to it.
    ~UnavailableBanner() override { *alive_ = false; }

private:
    std::string unitId_;
    AdSize size_;
    // Shared with pending answers so that a destroyed banner raises nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class UnavailableMobileAds : public MobileAds {
public:
    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override {
        // An empty adapter map still counts as completion, so code waiting for the callback goes
        // on. A null callback posts nothing.
        if (onComplete) Dispatcher::Post([onComplete] { onComplete(InitializationStatus{}); });
    }
    void SetiOSAppPauseOnBackground(bool) override {}
    AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int widthDp) override {
        // A width of 411 gives 411 x 50. AdSize::kFullWidth is -1, so it gets the 320 fallback, as
        // zero does.
        return {widthDp > 0 ? widthDp : 320, 50, AdSize::Type::AnchoredAdaptive};
    }
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, const AdSize& size, AdPosition) override {
        return std::make_shared<UnavailableBanner>(unitId, size);
    }
    void LoadInterstitialAd(const std::string&, const AdRequest&, AdLoadCallback<InterstitialAd> cb) override {
        Fail(cb);
    }
    void LoadRewardedAd(const std::string&, const AdRequest&, AdLoadCallback<RewardedAd> cb) override { Fail(cb); }
    void LoadAppOpenAd(const std::string&, const AdRequest&, AdLoadCallback<AppOpenAd> cb) override { Fail(cb); }
    void OpenAdInspector(std::function<void(std::optional<AdError>)> cb) override {
        if (cb) Dispatcher::Post([cb] { cb(NotAvailable()); });
    }
    // Nothing moves this app between background and foreground, but registrations are kept
    // so that removal works as with any platform.
    int AddAppStateListener(std::function<void(AppState)> listener) override {
        // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a
        // newer listener.
        listeners_[nextId_] = std::move(listener);
        return nextId_++;
    }
    void RemoveAppStateListener(int id) override { listeners_.erase(id); }

private:
    template <class Ad>
    static void Fail(const AdLoadCallback<Ad>& cb) {
        // The callback is copied into the task because the reference does not outlive the load
        // call. The answer is a null ad with the error set.
        if (cb) Dispatcher::Post([cb] { cb(nullptr, NotAvailable()); });
    }
    std::map<int, std::function<void(AppState)>> listeners_;
    int nextId_ = 1;
};

class UnavailableConsent : public ConsentPlatform {
public:
    void Update(const ConsentRequestParameters&, std::function<void(std::optional<FormError>)> cb) override {
        if (cb) Dispatcher::Post([cb] { cb(FormError{0, "ads.unavailable", "No consent platform is available."}); });
    }
    ConsentStatus consentStatus() const override { return ConsentStatus::Unknown; }
    bool CanRequestAds() const override { return false; }
    PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const override {
        return PrivacyOptionsRequirementStatus::Unknown;
    }
    void Reset() override {}
    void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> cb) override { FormFail(cb); }
    void ShowPrivacyOptionsForm(std::function<void(std::optional<FormError>)> cb) override { FormFail(cb); }

private:
    static void FormFail(const std::function<void(std::optional<FormError>)>& cb) {
        if (cb) Dispatcher::Post([cb] { cb(FormError{0, "ads.unavailable", "No consent platform is available."}); });
    }
};

// A local static is built on first use, so Install and Current also work from constructors of
// globals in other files.
std::shared_ptr<MobileAds>& InstalledAds() {
    static std::shared_ptr<MobileAds> installed;
    return installed;
}
std::shared_ptr<ConsentPlatform>& InstalledConsent() {
    static std::shared_ptr<ConsentPlatform> installed;
    return installed;
}

}  // namespace

MobileAds& MobileAds::Current() {
    auto& p = InstalledAds();
    // The fallback is made on demand and then kept, so later calls reach the same object and its
    // listeners.
    if (!p) p = std::make_shared<UnavailableMobileAds>();
    return *p;
}

// Drops the slot's share of the former platform; its listeners do not move over. After null, the
// next Current call builds a new fallback.
void MobileAds::Install(std::shared_ptr<MobileAds> platform) { InstalledAds() = std::move(platform); }

ConsentPlatform& ConsentPlatform::Current() {
    auto& p = InstalledConsent();
    if (!p) p = std::make_shared<UnavailableConsent>();
    return *p;
}

void ConsentPlatform::Install(std::shared_ptr<ConsentPlatform> platform) { InstalledConsent() = std::move(platform); }

}  // namespace engine::ads
