/*
 * Plays the part of an ad network inside the game: a load is decided at once from the live
 * settings, answered after a delay through the dispatcher, and a successful one puts test ads on
 * the overlay. Full-screen ads share one template that goes from load to a single show to close,
 * while a banner can be loaded again and again. The platform keeps the state they share: which
 * card is up, when the last one closed and how long the app was away, from which the frequency
 * caps follow. Events are posted to a later frame, not raised inside the call that causes them.
 */
#include "platform/ads/LocalMobileAds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Behaviour.h"
#include "engine/Dispatcher.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"

namespace platform::ads {

using engine::GameObject;
using engine::Vector2;
using engine::Vector4;
namespace eads = engine::ads;
using Format = AdsSettings::Format;

namespace {

constexpr const char* kDomain = "ads.local";
constexpr float kInitializeSeconds = 0.2f;

// Pixels per dp, where 160 dpi is one pixel per dp: 320 dpi gives 2. A screen that reports no dpi
// counts as 1, which also keeps the divisions by this value valid.
float Density() {
    float dpi = engine::Screen::dpi();
    return dpi > 0.0f ? dpi / 160.0f : 1.0f;
}

const char* FormatTitle(Format f) {
    switch (f) {
        case Format::Banner: return "Banner";
        case Format::Interstitial: return "Interstitial";
        case Format::AppOpen: return "App open";
        case Format::Rewarded: return "Rewarded";
    }
    return "Ad";
}

// Keeps a banner strip at its edge of the screen whatever the window does.
class BannerStripLayout : public engine::Behaviour {
public:
    eads::AdSize size;
    eads::AdPosition position = eads::AdPosition::Bottom;

    void Update() override { Layout(); }
    // Turns dp into pixels by the density and pixels into canvas units, with y measured from the
    // middle of the screen. At 320 dpi and one unit a pixel, a 50 dp banner is 100 units high, and
    // on a screen 1920 units high its centre sits at -960 + 50 = -910 at the bottom. A position
    // other than top or bottom stays in the middle. Values are set only when they differ, since
    // this runs on every update.
    void Layout() {
        const float units = Overlay::UnitsPerPixel();
        const float w = static_cast<float>(size.width) * Density() * units;
        const float h = static_cast<float>(size.height) * Density() * units;
        const float half = Overlay::ScreenHeightUnits() * 0.5f;
        float y = 0.0f;
        if (position == eads::AdPosition::Bottom) y = -half + h * 0.5f;
        if (position == eads::AdPosition::Top) y = half - h * 0.5f;
        auto* rect = gameObject()->GetComponent<engine::ui::RectTransform>();
        if (rect && rect->size != Vector2(w, h)) rect->SetSize(Vector2(w, h));
        engine::Vector3 p(0.0f, y, 0.0f);
        if (transform()->localPosition() != p) transform()->SetLocalPosition(p);
        // The two text lines each get half the strip's height.
        for (engine::Transform* child : transform()->children()) {
            auto* childRect = child->gameObject()->GetComponent<engine::ui::RectTransform>();
            if (childRect && childRect->size.y != h * 0.5f) childRect->SetSize(Vector2(w, h * 0.5f));
        }
    }
};

// ---- Full-screen ads ----

template <class Base>
class LocalFullScreenAd : public Base,
                          public LocalMobileAds::Inspectable,
                          public std::enable_shared_from_this<LocalFullScreenAd<Base>> {
public:
    // The age counts from here, and LoadFullScreen builds the ad when the load is answered, so the
    // latency does not eat into the lifetime. The expiry was read at the request; changing the
    // setting later does not touch an ad already asked for.
    LocalFullScreenAd(std::weak_ptr<LocalMobileAds> platform, Format format, std::string unitId, std::string response,
                      float expiry)
        : platform_(std::move(platform)),
          format_(format),
          unitId_(std::move(unitId)),
          response_(std::move(response)),
          loadedAt_(engine::Time::unscaledTime()),
          expiry_(expiry) {}

    // True does not promise a card: ShowCard also refuses when the platform is gone, when another
    // full-screen ad is up or when the settings fail every show.
    bool CanShowAd() const override { return !destroyed_ && !shown_ && !Expired() && Cap().empty(); }
    // Releases the ad. One on the screen stays there until the player closes it, and then says
    // so, as a real platform's full-screen page belongs to the platform and not to the app.
    void Destroy() override { destroyed_ = true; }
    bool destroyed() const override { return destroyed_; }
    std::string GetResponseInfo() const override { return response_; }
    const std::string& adUnitId() const override { return unitId_; }

    // The order of the tests matters: shown_ is already set while the card is up, so showing_ has
    // to be asked first, and a destroyed ad can still be on the screen.
    std::string InspectorLine() const override {
        const char* state = showing_     ? (destroyed_ ? "showing, destroyed" : "showing")
                            : destroyed_ ? "destroyed"
                            : shown_     ? "shown"
                            : Expired()  ? "expired"
                                         : "ready";
        return std::string(FormatTitle(format_)) + "  " + unitId_ + "  " + state;
    }

protected:
    // The first reason found wins and is reported through OnAdFullScreenContentFailed on a later
    // frame. A refusal leaves shown_ false and drops the reward callback, so an ad held back by a
    // cap or by another ad can be shown later with a new call.
    void ShowCard(std::function<void(const eads::Reward&)> onReward) {
        auto platform = platform_.lock();
        std::optional<eads::AdError> why;
        if (!platform) why = eads::AdError{0, kDomain, "The advertising platform is gone."};
        else if (destroyed_) why = eads::AdError{1, kDomain, "The ad has been destroyed."};
        else if (shown_) why = eads::AdError{1, kDomain, "The ad has already been shown."};
        else if (Expired()) why = eads::AdError{1, kDomain, "The ad has expired."};
        else if (platform->fullScreenShowing()) why = eads::AdError{1, kDomain, "Another full-screen ad is showing."};
        else if (std::string cap = platform->FrequencyCap(format_); !cap.empty())
            why = eads::AdError{1, kDomain, "The ad is not ready: " + cap + "."};
        else if (Settings().showError)
            why = eads::AdError{0, kDomain, "The ad could not be shown (the test platform fails every show)."};
        auto self = this->shared_from_this();
        if (why) {
            eads::AdError error = *why;
            engine::Dispatcher::Post([self, error] { self->OnAdFullScreenContentFailed.Raise(error); });
            return;
        }
        // From here the ad is used up: shown_ is not cleared again, while showing_ falls back to
        // false when the card is taken down.
        shown_ = true;
        showing_ = true;
        shownEntry_ = platform->FullScreenOpened(format_);
        onReward_ = std::move(onReward);
        // The platform now shares ownership, so the card keeps working, and its close is still
        // reported, even if the game lets go of the ad while it is on the screen.
        platform->SetShowing(self);
        BuildCard(*platform);
        // Read now and carried along, so a settings change before the posted events run does not
        // alter what this show paid.
        eads::AdValue paid = platform->PaidValue();
        engine::Dispatcher::Post([self, paid] {
            self->OnAdFullScreenContentOpened.Raise();
            self->OnAdImpressionRecorded.Raise();
            self->OnAdPaid.Raise(paid);
        });
    }

private:
    // Expired from the exact second on: with an expiry of 3600 an ad loaded at 100 can be shown
    // until just before 3700. This goes by frame time even when the caps run on another clock.
    bool Expired() const { return engine::Time::unscaledTime() - loadedAt_ >= expiry_; }
    std::string Cap() const {
        auto platform = platform_.lock();
        return platform ? platform->FrequencyCap(format_) : std::string();
    }

    // The callbacks handed to the overlay hold the ad weakly, so the overlay does not become an
    // owner of it. The same close function serves the Close button and the overlay's own way of
    // closing the modal, so both end in the same reward and events.
    void BuildCard(LocalMobileAds& platform) {
        overlay_ = platform.overlay().weak_from_this();
        std::weak_ptr<LocalFullScreenAd> weak = this->shared_from_this();
        auto close = [weak] {
            if (auto me = weak.lock()) me->Close();
        };
        GameObject* root = platform.overlay().PushModal(LocalMobileAds::kFullScreenName, close, modalId_);
        Overlay::Panel(root, "Backdrop", {0, 0}, {6000, 6000}, colors::kBackdrop);
        // Leaves at least 80 units above and below the card: a screen 1920 units high gives the
        // full 1500, one of 1080 gives 920.
        const float height = std::min(1500.0f, Overlay::ScreenHeightUnits() - 160.0f);
        // The whole card is the button for a click on the ad; a tap reports the click and leaves
        // the card open.
        auto* card = Overlay::AddButton(root, "AdsCard", "", {0, 0}, {960, height}, colors::kCard, [weak] {
            if (auto me = weak.lock()) {
                engine::Dispatcher::Post([me] { me->OnAdClicked.Raise(); });
            }
        });
        GameObject* c = card->gameObject();
        Overlay::Label(c, "Title", "Test Ad", {0, height * 0.22f}, {900, 140}, 110, colors::kInk);
        Overlay::Label(c, "Format", FormatTitle(format_), {0, height * 0.22f - 130}, {900, 80}, 60, colors::kAccent);
        Overlay::Label(c, "Unit", unitId_, {0, height * 0.22f - 220}, {900, 50}, 28, colors::kQuiet);
        if (format_ == Format::Rewarded) {
            const AdsSettings& s = Settings();
            char amount[64];
            // %g drops the trailing zeros: 10.0 is written as 10 and 2.5 stays 2.5.
            std::snprintf(amount, sizeof amount, "%g", s.rewardAmount);
            Overlay::Label(c, "Reward", std::string("Reward: ") + amount + " " + s.rewardType, {0, -height * 0.1f},
                           {900, 70}, 48, colors::kInk);
            Overlay::Label(c, "RewardHint", "Close the ad to collect it", {0, -height * 0.1f - 80}, {900, 50}, 32,
                           colors::kQuiet);
        }
        Overlay::AddButton(c, LocalMobileAds::kCloseName, "Close", {330, height * 0.5f - 80}, {220, 100}, colors::kInk,
                           close)
            ->defaultFocus = true;
    }

    // Off the screen; the platform lets go of it.
    void TakeDown() {
        showing_ = false;
        if (auto overlay = overlay_.lock()) overlay->RemoveModal(modalId_);
        modalId_ = 0;
        if (auto platform = platform_.lock()) platform->SetShowing(nullptr);
    }

    // Reached from the Close button and from the overlay; the showing_ test makes a second call
    // harmless, so one show gives at most one reward and one closed event. The close time is noted
    // first, which starts the interval between full-screen ads.
    void Close() {
        if (!showing_) return;
        auto self = this->shared_from_this();  // TakeDown may drop the last other owner
        if (auto platform = platform_.lock()) platform->FullScreenClosed(shownEntry_);
        TakeDown();
        auto reward = std::move(onReward_);
        // A moved-from function has no specified content, so it is emptied explicitly; a callback
        // that captured this ad would otherwise keep it alive.
        onReward_ = nullptr;
        eads::Reward granted;
        // Read at the close, so an amount changed while the card is up is the one granted.
        if (format_ == Format::Rewarded) {
            granted.amount = Settings().rewardAmount;
            granted.type = Settings().rewardType;
        }
        // The reward comes before the closed event, so a handler that resumes the game on close
        // already finds it granted. For the formats without a reward the callback is empty and is
        // skipped.
        engine::Dispatcher::Post([self, reward, granted] {
            if (reward) reward(granted);
            self->OnAdFullScreenContentClosed.Raise();
        });
    }

    std::weak_ptr<LocalMobileAds> platform_;
    std::weak_ptr<Overlay> overlay_;
    Format format_;
    std::string unitId_;
    std::string response_;
    float loadedAt_;
    float expiry_;
    bool destroyed_ = false;
    bool shown_ = false;
    bool showing_ = false;
    int modalId_ = 0;
    size_t shownEntry_ = 0;
    std::function<void(const eads::Reward&)> onReward_;
};

// The three full-screen formats differ only in the interface they implement and in whether Show
// brings a reward callback; the life of the ad is in the template.
class LocalInterstitial : public LocalFullScreenAd<eads::InterstitialAd> {
public:
    using LocalFullScreenAd::LocalFullScreenAd;
    void Show() override { ShowCard(nullptr); }
};

class LocalAppOpen : public LocalFullScreenAd<eads::AppOpenAd> {
public:
    using LocalFullScreenAd::LocalFullScreenAd;
    void Show() override { ShowCard(nullptr); }
};

class LocalRewarded : public LocalFullScreenAd<eads::RewardedAd> {
public:
    using LocalFullScreenAd::LocalFullScreenAd;
    void Show(std::function<void(const eads::Reward&)> onUserEarnedReward) override {
        ShowCard(std::move(onUserEarnedReward));
    }
};

// ---- Banners ----

class LocalBanner : public eads::BannerView,
                    public LocalMobileAds::Inspectable,
                    public std::enable_shared_from_this<LocalBanner> {
public:
    // A new banner has nothing on the screen until a load succeeds. It may be loaded again at any
    // time, and each success replaces the strip.
    LocalBanner(std::weak_ptr<LocalMobileAds> platform, std::string unitId, eads::AdSize size,
                eads::AdPosition position)
        : platform_(std::move(platform)), unitId_(std::move(unitId)), size_(size), position_(position) {}
    ~LocalBanner() override {
        // A banner nobody holds any more leaves the screen.
        if (strip_) engine::Destroy(strip_.Get());
        // No event here: raising one needs shared_from_this, which throws once the last owner is
        // gone.
        CloseLanding(false);
    }

    // The outcome is settled now and delivered after the latency, so later settings changes do not
    // affect a load under way. The pending answer holds the banner weakly: one that is dropped or
    // destroyed in the meantime hears nothing. A failed reload leaves the earlier strip and
    // loaded_ as they were, so the previous ad stays up.
    void LoadAd(const eads::AdRequest&) override {
        auto platform = platform_.lock();
        if (destroyed_ || !platform) return;
        state_ = "loading";
        bool nullAnswer = false;
        std::optional<eads::AdError> error = platform->LoadOutcome(Format::Banner, unitId_, nullAnswer);
        // Banners answer with an ad or an error, never with neither.
        if (nullAnswer) error = eads::AdError{0, kDomain, "Internal error."};
        std::string response = error ? std::string() : platform->NewResponseInfo("Banner", unitId_);
        std::weak_ptr<LocalBanner> weak = shared_from_this();
        engine::Dispatcher::Post(
            [weak, error, response] {
                auto self = weak.lock();
                if (!self || self->destroyed_) return;
                if (error) {
                    self->state_ = "failed";
                    self->OnBannerAdLoadFailed.Raise(*error);
                    return;
                }
                self->response_ = response;
                self->loaded_ = true;
                // Every loaded ad counts its own impression, so a refresh counts again.
                self->impressed_ = false;
                self->state_ = "loaded";
                // The strip stands before the loaded event, so a handler can call Hide or Destroy
                // on it. The impression is tried after the event for the same reason: a banner
                // hidden by its handler does not count as seen.
                self->BuildStrip();
                self->OnBannerAdLoaded.Raise();
                self->RecordImpressionIfShown();
            },
            Settings().LatencyFor(Format::Banner));
    }

    // Works before the first load too: hidden_ is remembered and applied when the strip is built.
    // A banner loaded while hidden gets its impression here, on first being shown.
    void Show() override {
        if (destroyed_) return;
        hidden_ = false;
        if (strip_) strip_->SetActive(true);
        RecordImpressionIfShown();
    }
    void Hide() override {
        if (destroyed_) return;
        hidden_ = true;
        if (strip_) strip_->SetActive(false);
    }
    // Final: later calls to load, show or hide return at once, and answers still on their way are
    // dropped. An open landing page goes too, without its closed event.
    void Destroy() override {
        if (destroyed_) return;
        destroyed_ = true;
        state_ = "destroyed";
        if (strip_) engine::Destroy(strip_.Get());
        strip_.Reset();
        CloseLanding(false);
    }
    bool destroyed() const override { return destroyed_; }
    std::string GetResponseInfo() const override { return response_; }
    eads::AdSize size() const override { return size_; }
    const std::string& adUnitId() const override { return unitId_; }

    // Once an ad is loaded, its visibility replaces the word from the last load, so a failed
    // refresh still reads as on screen while the old strip is there.
    std::string InspectorLine() const override {
        std::string state = state_;
        if (!destroyed_ && loaded_) state = hidden_ ? "hidden" : "on screen";
        return "Banner " + std::to_string(size_.width) + "x" + std::to_string(size_.height) + "  " + unitId_ + "  " +
               state;
    }

private:
    // Any earlier strip is destroyed first, so a banner has one at a time. The rectangle's size
    // here is only a start; the layout sets the real one.
    void BuildStrip() {
        auto platform = platform_.lock();
        if (!platform) return;
        if (strip_) engine::Destroy(strip_.Get());
        GameObject* strip =
            Overlay::Rect(platform->overlay().Canvas(), LocalMobileAds::kBannerName, {0, 0}, {1080, 100});
        strip->AddComponent<engine::ui::Image>()->SetColor(colors::kBanner);
        std::weak_ptr<LocalBanner> weak = shared_from_this();
        strip->AddComponent<engine::ui::Button>()->listeners.push_back([weak] {
            if (auto me = weak.lock()) me->Clicked();
        });
        // The title takes about a third of the strip's height. A 60 dp banner at 320 dpi with one
        // unit a pixel is 120 units high, giving font 38 and 38 * 2 / 3 = 25 for the line below;
        // the lower bounds 12 and 10 keep small strips readable.
        int font = std::max(
            12, static_cast<int>(static_cast<float>(size_.height) * Density() * Overlay::UnitsPerPixel() * 0.32f));
        Overlay::Label(strip, "Title", "Test Ad", {0, 0}, {1080, 50}, font, colors::kInk)
            ->transform()
            ->SetLocalPosition(engine::Vector3(0, static_cast<float>(font) * 0.55f, 0));
        Overlay::Label(strip, "Size", "Banner " + std::to_string(size_.width) + "x" + std::to_string(size_.height),
                       {0, 0}, {1080, 50}, std::max(10, font * 2 / 3), colors::kInk)
            ->transform()
            ->SetLocalPosition(engine::Vector3(0, -static_cast<float>(font) * 0.55f, 0));
        auto* layout = strip->AddComponent<BannerStripLayout>();
        layout->size = size_;
        layout->position = position_;
        // Laid out at once, so the strip is not seen at its starting size and place before its
        // first update.
        layout->Layout();
        strip->SetActive(!hidden_);
        strip_ = strip;
    }

    // Called after a load and after Show; whichever first finds the banner loaded and visible
    // records the one impression and its payment. The flag is set before posting, so two calls in
    // the same frame do not count twice. The posted part checks again, because the banner may be
    // destroyed before it runs.
    void RecordImpressionIfShown() {
        auto platform = platform_.lock();
        if (!platform || impressed_ || !loaded_ || hidden_ || destroyed_) return;
        impressed_ = true;
        eads::AdValue paid = platform->PaidValue();
        std::weak_ptr<LocalBanner> weak = shared_from_this();
        engine::Dispatcher::Post([weak, paid] {
            auto self = weak.lock();
            if (!self || self->destroyed_) return;
            self->OnAdImpressionRecorded.Raise();
            self->OnAdPaid.Raise(paid);
        });
    }

    // A tap on the banner opens the advertiser's page over the app, as a real banner does.
    void Clicked() {
        auto platform = platform_.lock();
        if (!platform || destroyed_) return;
        auto self = shared_from_this();
        engine::Dispatcher::Post([self] { self->OnAdClicked.Raise(); });
        // The click counts, but no second page opens over a full-screen ad or a landing page
        // already up.
        if (platform->fullScreenShowing()) return;
        std::weak_ptr<LocalBanner> weak = self;
        auto close = [weak] {
            if (auto me = weak.lock()) me->CloseLanding(true);
        };
        // Kept apart from platform_, so the page can still be removed when the platform is gone.
        // The landing page is not entered in the platform's record of full-screen ads, so closing
        // it starts no cap, but while it is up it does stop other ads from showing.
        overlay_ = platform->overlay().weak_from_this();
        GameObject* root = platform->overlay().PushModal(LocalMobileAds::kLandingName, close, landingId_);
        Overlay::Panel(root, "Backdrop", {0, 0}, {6000, 6000}, colors::kCard);
        Overlay::Label(root, "Title", "Test Ad", {0, 200}, {900, 140}, 110, colors::kInk);
        Overlay::Label(root, "Text", "The advertiser's page", {0, 60}, {900, 70}, 48, colors::kQuiet);
        Overlay::AddButton(root, LocalMobileAds::kCloseName, "Close", {0, -200}, {400, 110}, colors::kInk, close)
            ->defaultFocus = true;
        engine::Dispatcher::Post([self] { self->OnAdFullScreenContentOpened.Raise(); });
    }

    // A zero landingId_ means no page is open, which makes repeated closes harmless. With raise
    // false the page goes silently, as the destructor and Destroy need.
    void CloseLanding(bool raise) {
        if (!landingId_) return;
        if (auto overlay = overlay_.lock()) overlay->RemoveModal(landingId_);
        landingId_ = 0;
        if (!raise) return;
        auto self = shared_from_this();
        engine::Dispatcher::Post([self] {
            if (!self->destroyed_) self->OnAdFullScreenContentClosed.Raise();
        });
    }

    std::weak_ptr<LocalMobileAds> platform_;
    std::weak_ptr<Overlay> overlay_;
    std::string unitId_;
    eads::AdSize size_;
    eads::AdPosition position_;
    std::string response_;
    std::string state_ = "created";
    engine::Ref<GameObject> strip_;
    bool destroyed_ = false;
    bool loaded_ = false;
    bool hidden_ = false;
    bool impressed_ = false;
    int landingId_ = 0;
};

}  // namespace

// ---- The platform ----

LocalMobileAds::LocalMobileAds(std::shared_ptr<Overlay> overlay, std::shared_ptr<LocalConsent> consent)
    : overlay_(std::move(overlay)), consent_(std::move(consent)) {}

// Every call is counted and answered, also a repeated one. Without a network the platform still
// counts as started, and the adapter is reported as not ready. The network setting is read now,
// not when the answer comes, and the callback runs even if the platform is gone by then.
void LocalMobileAds::Initialize(std::function<void(const eads::InitializationStatus&)> onComplete) {
    ++initializeCount_;
    bool ready = Settings().network;
    std::weak_ptr<LocalMobileAds> weak = weak_from_this();
    engine::Dispatcher::Post(
        [weak, ready, onComplete] {
            if (auto self = weak.lock()) self->initialized_ = true;
            eads::InitializationStatus status;
            status.adapters["LocalTestAdapter"] = ready;
            if (onComplete) onComplete(status);
        },
        kInitializeSeconds);
}

// The height follows the width at 50 to 320, is held to 15% of the screen height and to 90 dp, and
// is then raised to at least 50, which wins over the other limits. A 1080 x 1920 screen at 480 dpi
// is 360 x 640 dp and gives 56; turned on its side, 640 wide would give 100 but 15% of 360 makes
// it 54. A width of zero or less means the whole screen, and a larger one is cut to it.
eads::AdSize LocalMobileAds::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int widthDp) {
    const float density = Density();
    const int screenWidthDp = static_cast<int>(std::lround(static_cast<float>(engine::Screen::width()) / density));
    const float screenHeightDp = static_cast<float>(engine::Screen::height()) / density;
    const int width = widthDp > 0 ? std::min(widthDp, screenWidthDp) : screenWidthDp;
    int height = static_cast<int>(std::lround(static_cast<float>(width) * 50.0f / 320.0f));
    height = std::min(height, static_cast<int>(std::min(90.0f, std::floor(screenHeightDp * 0.15f))));
    height = std::max(height, 50);
    return {width, height, eads::AdSize::Type::AnchoredAdaptive};
}

std::shared_ptr<eads::BannerView> LocalMobileAds::CreateBannerView(const std::string& adUnitId,
                                                                   const eads::AdSize& size,
                                                                   eads::AdPosition position) {
    // The caller is the owner. The tracking list holds weak pointers, so a banner leaves the
    // screen once the caller drops it.
    auto banner = std::make_shared<LocalBanner>(weak_from_this(), adUnitId, size, position);
    Track(banner);
    return banner;
}

// Decides one load and counts it, failed or not. No error means an ad, unless nullAnswer is set,
// which asks for an answer with neither ad nor error. The order is fixed: network, then the unit
// id, then the forced error, then the fill. So with the network off even an empty id reports code
// 2, not 1, and a forced error wins over a fill that is switched off.
std::optional<eads::AdError> LocalMobileAds::LoadOutcome(Format format, const std::string& unitId, bool& nullAnswer) {
    ++loadCount_;
    nullAnswer = false;
    const AdsSettings& s = Settings();
    if (!s.network) return eads::AdError{2, kDomain, "Network error: the ad request could not reach the ad server."};
    if (unitId.empty()) return eads::AdError{1, kDomain, "Invalid request: the ad unit id is empty."};
    if (!IsAdUnitId(unitId))
        return eads::AdError{1, kDomain, "Invalid request: '" + unitId + "' is not an ad unit id."};
    switch (s.LoadErrorFor(format)) {
        case LoadError::Internal: return eads::AdError{0, kDomain, "Internal error."};
        case LoadError::InvalidRequest: return eads::AdError{1, kDomain, "Invalid request."};
        case LoadError::Network: return eads::AdError{2, kDomain, "Network error."};
        case LoadError::NoFill: return eads::AdError{3, kDomain, "No fill."};
        case LoadError::NullAnswer: nullAnswer = true; return std::nullopt;
        case LoadError::None: break;
    }
    if (!s.FillFor(format)) return eads::AdError{3, kDomain, "No fill."};
    return std::nullopt;
}

// Each call takes the next number, shared by all formats, so call it once per filled load. Whether
// the ad is personalised is the consent at this moment; without a consent platform it is not.
std::string LocalMobileAds::NewResponseInfo(const char* format, const std::string& unitId) {
    bool personalized = consent_ && consent_->Personalized();
    return "{ResponseId: local-" + std::to_string(++responseCounter_) +
           ", Adapter: LocalTestAdapter, Format: " + format + ", AdUnit: " + unitId +
           ", Personalized: " + (personalized ? "true" : "false") + "}";
}

eads::AdValue LocalMobileAds::PaidValue() const {
    eads::AdValue v;
    // In millionths of the currency: 1500 is 0.0015.
    v.valueMicros = Settings().paidMicros;
    v.currencyCode = Settings().currency;
    v.precision = eads::AdValue::Precision::Estimated;
    return v;
}

// The common path of the three full-screen loads. Outcome, expiry and latency are taken at the
// request, and the ad itself is made when the answer is due. Without a callback there would be no
// owner, so no ad is made.
template <class Interface, class Impl>
void LocalMobileAds::LoadFullScreen(Format format, const std::string& unitId,
                                    eads::AdLoadCallback<Interface> onLoaded) {
    bool nullAnswer = false;
    std::optional<eads::AdError> error = LoadOutcome(format, unitId, nullAnswer);
    const AdsSettings& s = Settings();
    const float expiry = format == Format::AppOpen ? s.appOpenExpirySeconds : s.expirySeconds;
    std::weak_ptr<LocalMobileAds> weak = weak_from_this();
    engine::Dispatcher::Post(
        [weak, format, unitId, error, nullAnswer, expiry, onLoaded] {
            if (!onLoaded) return;
            auto self = weak.lock();
            // The callback gets the ad, an error, or neither for a null answer, where the error
            // passed on is empty. A platform that is gone by now is reported only if the load
            // would otherwise have succeeded.
            if (error || nullAnswer || !self) {
                if (!self && !error && !nullAnswer)
                    onLoaded(nullptr, eads::AdError{0, kDomain, "The advertising platform is gone."});
                else onLoaded(nullptr, error);
                return;
            }
            auto ad = std::make_shared<Impl>(weak, format, unitId, self->NewResponseInfo(FormatTitle(format), unitId),
                                             expiry);
            // Tracked weakly for the inspector; the callback has to keep the pointer, or the ad
            // ends with this function.
            self->Track(ad);
            onLoaded(ad, std::nullopt);
        },
        s.LatencyFor(format));
}

void LocalMobileAds::LoadInterstitialAd(const std::string& adUnitId, const eads::AdRequest&,
                                        eads::AdLoadCallback<eads::InterstitialAd> onLoaded) {
    LoadFullScreen<eads::InterstitialAd, LocalInterstitial>(Format::Interstitial, adUnitId, std::move(onLoaded));
}

void LocalMobileAds::LoadRewardedAd(const std::string& adUnitId, const eads::AdRequest&,
                                    eads::AdLoadCallback<eads::RewardedAd> onLoaded) {
    LoadFullScreen<eads::RewardedAd, LocalRewarded>(Format::Rewarded, adUnitId, std::move(onLoaded));
}

void LocalMobileAds::LoadAppOpenAd(const std::string& adUnitId, const eads::AdRequest&,
                                   eads::AdLoadCallback<eads::AppOpenAd> onLoaded) {
    LoadFullScreen<eads::AppOpenAd, LocalAppOpen>(Format::AppOpen, adUnitId, std::move(onLoaded));
}

// Goes by what the overlay really shows, so a card lost with the world does not block later ads.
// Ad cards and banner landing pages count; the ad inspector does not. The reference to a lost card
// is released only once no modal is left.
bool LocalMobileAds::fullScreenShowing() {
    for (const std::string& name : overlay_->ModalNames())
        if (name == kFullScreenName || name == kLandingName) return true;
    // The card may have been taken by a world reset.
    if (showing_ && !overlay_->HasModal()) showing_.reset();
    return false;
}

// Also the place where entries of ads that no longer exist are cleared out.
std::vector<std::string> LocalMobileAds::InspectorLines() {
    tracked_.erase(std::remove_if(tracked_.begin(), tracked_.end(), [](const auto& w) { return w.expired(); }),
                   tracked_.end());
    std::vector<std::string> lines;
    for (auto& w : tracked_)
        if (auto ad = w.lock()) lines.push_back(ad->InspectorLine());
    return lines;
}

// The callback runs once per call, on a later frame: with an error if the inspector could not
// open, with none after it was closed. An id left from an inspector that is no longer on the
// screen does not count as open.
void LocalMobileAds::OpenAdInspector(std::function<void(std::optional<eads::AdError>)> onClosedOrFailed) {
    std::optional<eads::AdError> why;
    if (Settings().inspectorError)
        why = eads::AdError{0, kDomain, "The ad inspector could not be opened (the test platform fails it)."};
    else if (!initialized_)
        why = eads::AdError{1, kDomain, "The ad inspector needs the advertising platform to be started first."};
    else if (inspectorId_ && overlay_->IsShowing(inspectorId_))
        why = eads::AdError{1, kDomain, "The ad inspector is already open."};
    if (why) {
        eads::AdError error = *why;
        engine::Dispatcher::Post([onClosedOrFailed, error] {
            if (onClosedOrFailed) onClosedOrFailed(error);
        });
        return;
    }
    std::weak_ptr<LocalMobileAds> weak = weak_from_this();
    auto close = [weak, onClosedOrFailed] {
        auto self = weak.lock();
        // The id is cleared on the first close, so a second one neither removes anything nor calls
        // back again.
        if (!self || !self->inspectorId_) return;
        self->overlay_->RemoveModal(self->inspectorId_);
        self->inspectorId_ = 0;
        engine::Dispatcher::Post([onClosedOrFailed] {
            if (onClosedOrFailed) onClosedOrFailed(std::nullopt);
        });
    };
    GameObject* root = overlay_->PushModal(kInspectorName, close, inspectorId_);
    Overlay::Panel(root, "Backdrop", {0, 0}, {6000, 6000}, colors::kBackdrop);
    GameObject* card = Overlay::Panel(root, "Card", {0, 0}, {1000, 1300}, colors::kCard)->gameObject();
    Overlay::Label(card, "Title", "Ad inspector", {0, 570}, {940, 90}, 60, colors::kInk);
    std::vector<std::string> lines;
    lines.push_back("Platform started " + std::to_string(initializeCount_) + " times; " +
                    std::to_string(appStateListeners_.size()) + " app-state listeners");
    if (consent_) {
        // Indexed by the number of the consent status, so the words must stay in the order of that
        // enum and grow with it.
        static const char* statuses[] = {"unknown", "not required", "required", "obtained"};
        lines.push_back(std::string("Consent ") + statuses[static_cast<int>(consent_->consentStatus())] +
                        "; ads may be requested: " + (consent_->CanRequestAds() ? "yes" : "no"));
    }
    std::vector<std::string> held = InspectorLines();
    if (held.empty()) lines.push_back("No ads held");
    const size_t kMaxLines = 14;
    for (size_t i = 0; i < held.size() && lines.size() < kMaxLines; ++i) lines.push_back(held[i]);
    // The 2 stands for the platform and consent lines above the ads. With both there, 15 held ads
    // fill the 14 lines with 12 of them, and the last line says 3 more.
    if (held.size() + 2 > kMaxLines)
        lines.push_back("... and " + std::to_string(held.size() + 2 - kMaxLines) + " more");
    // Fifteen lines at steps of 64 end at 460 - 14 * 64 = -436, just above the Close button, whose
    // top edge is at -505; a higher line limit would run into it.
    float y = 460;
    for (size_t i = 0; i < lines.size(); ++i, y -= 64)
        Overlay::Label(card, "Line" + std::to_string(i), lines[i], {0, y}, {940, 56}, 28, colors::kInk);
    Overlay::AddButton(card, kInspectorCloseName, "Close", {0, -560}, {400, 110}, colors::kInk, close);
}

int LocalMobileAds::AddAppStateListener(std::function<void(eads::AppState)> listener) {
    // Ids count upwards and are not given out again after a removal, so an old id cannot remove a
    // newer listener.
    int id = nextListener_++;
    appStateListeners_[id] = std::move(listener);
    return id;
}

void LocalMobileAds::RemoveAppStateListener(int id) { appStateListeners_.erase(id); }

// The time base of the caps and of the background stay. Values from two clocks must not be
// compared, so set another clock before any time is recorded.
double LocalMobileAds::Now() const { return clock_ ? clock_() : static_cast<double>(engine::Time::unscaledTime()); }

// The index returned is the ad's handle for reporting its close, so entries must not be removed or
// reordered while an ad is up.
size_t LocalMobileAds::FullScreenOpened(Format format) {
    shown_.push_back({format, Now(), std::nullopt});
    return shown_.size() - 1;
}

void LocalMobileAds::FullScreenClosed(size_t entry) {
    // Set for a rewarded ad as well: closing one starts the interval that holds back the next
    // interstitial or app-open ad, though rewarded ads themselves are never capped.
    lastFullScreenClosed_ = Now();
    if (entry < shown_.size()) shown_[entry].closed = lastFullScreenClosed_;
}

// Empty means the ad may show; otherwise the text completes ShowCard's error message. With an
// interval of 180 and the last close at 100, an interstitial is held back at 250 (150 s) and free
// from 280 on. An interval of 0 holds nothing back, as no difference is below it.
std::string LocalMobileAds::FrequencyCap(Format format) const {
    if (format != Format::Interstitial && format != Format::AppOpen) return "";
    const AdsSettings& s = Settings();
    char text[160];
    if (lastFullScreenClosed_ && Now() - *lastFullScreenClosed_ < s.fullScreenMinInterval) {
        std::snprintf(text, sizeof text, "the last full-screen ad closed %.0f s ago, under the %.0f s interval",
                      Now() - *lastFullScreenClosed_, static_cast<double>(s.fullScreenMinInterval));
        return text;
    }
    // An app that has not yet come back from the background has no stay to measure, so its
    // app-open ads are held back and the text says 0 s.
    if (format == Format::AppOpen && s.appOpenMinBackground > 0.0f &&
        (!lastBackgroundSeconds_ || *lastBackgroundSeconds_ < s.appOpenMinBackground)) {
        std::snprintf(text, sizeof text, "the app was in the background %.0f s, under %.0f s",
                      lastBackgroundSeconds_.value_or(0.0), static_cast<double>(s.appOpenMinBackground));
        return text;
    }
    return "";
}

void LocalMobileAds::NotifyAppState(bool foreground) {
    // Timed at once: the listeners decide in the next frame, against the stay that just ended.
    if (!foreground && !backgroundSince_) backgroundSince_ = Now();
    // Only the first word of going away starts the stay: background at 50, again at 60, and a
    // return at 95 make 45 s. A return without a known start changes nothing, and the last
    // measured stay remains.
    if (foreground && backgroundSince_) {
        lastBackgroundSeconds_ = Now() - *backgroundSince_;
        backgroundSince_.reset();
    }
    std::weak_ptr<LocalMobileAds> weak = weak_from_this();
    eads::AppState state = foreground ? eads::AppState::Foreground : eads::AppState::Background;
    engine::Dispatcher::Post([weak, state] {
        auto self = weak.lock();
        if (!self) return;
        // Copy: a listener may register or remove listeners.
        auto listeners = self->appStateListeners_;
        // Since the round runs over the copy, a listener removed by an earlier one is still called
        // this time, and one added now first hears of the next change.
        for (auto& [id, listener] : listeners)
            if (listener) listener(state);
    });
}

}  // namespace platform::ads
