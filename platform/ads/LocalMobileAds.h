#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/MobileAds.h"
#include "platform/ads/AdsOverlay.h"
#include "platform/ads/AdsSettings.h"
#include "platform/ads/LocalConsent.h"

namespace platform::ads {

// The local advertising platform. Loads answer after the configured latency with a test ad or an
// error (AdsSettings.h); full-screen ads show as a card over the whole window with a close
// button, banners as a strip at their edge of the screen; every listener event is raised, on the
// main thread in a later frame:
//   banner: loaded or failed; impression and paid once it is on the screen; a tap is a click and
//           opens a full-screen landing card (opened, then closed when that card is closed);
//   full-screen: on show, opened, impression and paid; a tap on the card is a click; closing it
//           is closed (a rewarded ad grants its reward first); a show that cannot happen is
//           failed to open, with the reason. A card stays on the screen until the player
//           closes it, even when the app destroys its ad meanwhile.
// A loaded full-screen ad shows once and expires after the configured age. Frequency caps
// (AdsSettings): an interstitial or app-open ad cannot show within fullScreenMinInterval seconds
// of the last full-screen ad closing, nor an app-open ad unless the app's last stay in the
// background lasted appOpenMinBackground seconds; a capped ad answers as one that is not ready.
//
// Anchored adaptive banner size, in dp (density = screen dpi / 160), for the current
// orientation at width w:
//   height = round(w * 50 / 320), at most min(90, 15 % of the screen height), at least 50.
// So a portrait phone 411 dp wide gets 411 x 64; a 720 dp-wide screen is capped at 90.
class LocalMobileAds : public engine::ads::MobileAds, public std::enable_shared_from_this<LocalMobileAds> {
public:
    static constexpr const char* kFullScreenName = "AdsFullScreen";
    static constexpr const char* kCloseName = "AdsCloseButton";
    static constexpr const char* kBannerName = "AdsBanner";
    static constexpr const char* kLandingName = "AdsLandingPage";
    static constexpr const char* kInspectorName = "AdsInspector";
    static constexpr const char* kInspectorCloseName = "AdsInspectorClose";

    LocalMobileAds(std::shared_ptr<Overlay> overlay, std::shared_ptr<LocalConsent> consent);

    void Initialize(std::function<void(const engine::ads::InitializationStatus&)> onComplete) override;
    void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground_ = pause; }
    engine::ads::AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int widthDp) override;
    std::shared_ptr<engine::ads::BannerView> CreateBannerView(const std::string& adUnitId,
                                                              const engine::ads::AdSize& size,
                                                              engine::ads::AdPosition position) override;
    void LoadInterstitialAd(const std::string& adUnitId, const engine::ads::AdRequest& request,
                            engine::ads::AdLoadCallback<engine::ads::InterstitialAd> onLoaded) override;
    void LoadRewardedAd(const std::string& adUnitId, const engine::ads::AdRequest& request,
                        engine::ads::AdLoadCallback<engine::ads::RewardedAd> onLoaded) override;
    void LoadAppOpenAd(const std::string& adUnitId, const engine::ads::AdRequest& request,
                       engine::ads::AdLoadCallback<engine::ads::AppOpenAd> onLoaded) override;
    void OpenAdInspector(std::function<void(std::optional<engine::ads::AdError>)> onClosedOrFailed) override;
    int AddAppStateListener(std::function<void(engine::ads::AppState)> listener) override;
    void RemoveAppStateListener(int id) override;

    // The window's word that the app went to the background or came back; listeners hear of
    // it at the start of the next frame.
    void NotifyAppState(bool foreground);

    // Seconds on the clock the frequency caps are measured by: frame time by default (the
    // automation driver's simulated seconds); a window uses the wall clock, since a page in the
    // background may get no frames at all.
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }
    double Now() const;
    // Why a full-screen ad of this format may not show now; empty when it may.
    std::string FrequencyCap(AdsSettings::Format format) const;
    // Every full-screen ad shown, by the same clock: when it opened and closed (closed is
    // empty while it shows).
    struct Shown {
        AdsSettings::Format format;
        double opened = 0.0;
        std::optional<double> closed;
    };
    const std::vector<Shown>& shownAds() const { return shown_; }
    // A full-screen ad opened; returns its entry in shownAds().
    size_t FullScreenOpened(AdsSettings::Format format);
    // It closed: the interval of the cap starts again.
    void FullScreenClosed(size_t entry);

    // The platform's own state, for the inspector and tests.
    int initializeCount() const { return initializeCount_; }
    bool pauseOnBackground() const { return pauseOnBackground_; }
    size_t appStateListenerCount() const { return appStateListeners_.size(); }
    int loadCount() const { return loadCount_; }
    // A full-screen ad (or a banner's landing card) is on the screen.
    bool fullScreenShowing();
    // One line per ad the game still holds: format, unit id and state.
    std::vector<std::string> InspectorLines();

    // Used by the ads themselves.
    Overlay& overlay() { return *overlay_; }
    // The full-screen ad on the screen, kept alive while it shows whoever else lets it go.
    void SetShowing(std::shared_ptr<void> ad) { showing_ = std::move(ad); }
    // Why a load of this format and unit would not be filled now; none for a fill. Sets
    // `nullAnswer` for a load answered with neither ad nor error.
    std::optional<engine::ads::AdError> LoadOutcome(AdsSettings::Format format, const std::string& unitId,
                                                    bool& nullAnswer);
    // The response information of a new fill.
    std::string NewResponseInfo(const char* format, const std::string& unitId);
    engine::ads::AdValue PaidValue() const;

    // What the inspector lists.
    struct Inspectable {
        virtual ~Inspectable() = default;
        virtual std::string InspectorLine() const = 0;
    };
    void Track(std::weak_ptr<Inspectable> ad) { tracked_.push_back(std::move(ad)); }

private:
    template <class Interface, class Impl>
    void LoadFullScreen(AdsSettings::Format format, const std::string& unitId,
                        engine::ads::AdLoadCallback<Interface> onLoaded);

    std::shared_ptr<Overlay> overlay_;
    std::shared_ptr<LocalConsent> consent_;
    std::map<int, std::function<void(engine::ads::AppState)>> appStateListeners_;
    int nextListener_ = 1;
    int initializeCount_ = 0;
    bool initialized_ = false;
    bool pauseOnBackground_ = false;
    std::shared_ptr<void> showing_;
    int loadCount_ = 0;
    int responseCounter_ = 0;
    int inspectorId_ = 0;
    std::vector<std::weak_ptr<Inspectable>> tracked_;
    std::function<double()> clock_;
    std::optional<double> lastFullScreenClosed_;
    std::vector<Shown> shown_;
    std::optional<double> backgroundSince_;
    std::optional<double> lastBackgroundSeconds_;  // the last stay away, once the app came back
};

}  // namespace platform::ads
