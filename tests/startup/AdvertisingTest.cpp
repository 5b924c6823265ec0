// The step machine serving the scenes' request flags, and every advertising format against the
// local platform: loads, shows, listeners, app-state changes.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "tests/startup/StartupFixture.h"

using namespace startup_tests;

namespace {
// The card is shared by the full-screen formats: the tests below find it at this path for
// interstitial and app-open ads, and close rewarded ads through the same button.
constexpr const char* kInterstitialCard = "AdsOverlay/AdsFullScreen";
constexpr const char* kCardClose = "AdsOverlay/AdsFullScreen/AdsCard/AdsCloseButton";

// A scene that starts as the play scene does: it asks for a new interstitial and no banner, and
// has a button over the whole screen that counts the taps reaching it.
class ArrivingScene : public engine::Behaviour {
public:
    // Static because the scene is built by the scene loader and the test holds no pointer to this
    // component. The count outlives the scene, so a test sets it to 0 before relying on it.
    inline static int Clicks = 0;
    // Only raises flags and calls no ad method itself, so serving them is left to the step
    // machine. That is what lets a test see them wait while an ad is on show.
    void Start() override {
        startup::StartScript::InterstitialReloadFlag = true;
        startup::StartScript::BannerViewCloseFlag = true;
    }
};

void BuildArrivingScene() {
    engine::GameObject* canvas = engine::GameObject::Create("SceneCanvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<ArrivingScene>();
    engine::GameObject* under = engine::GameObject::Create("Under");
    under->transform()->SetParent(canvas->transform(), false);
    // Large enough that a tap at (10, 10), near the corner of the screen, lands on the button
    // whenever nothing lies above it.
    under->AddComponent<engine::ui::RectTransform>()->size = {5000, 5000};
    under->AddComponent<engine::ui::Button>()->listeners.push_back([] { ++ArrivingScene::Clicks; });
}
}  // namespace

// Each test starts from a booted controller with the app-open timer off, no load counted yet and
// an empty log.
class AdvertisingTest : public StartupTest {
protected:
    // The order matters: the caps are zeroed before the boot so that startup already runs without
    // them, while the timer is a field of the controller and is set once the boot is done.
    void SetUp() override {
        StartupTest::SetUp();
        // The flows here are the game's at every request; the caps have tests of their own.
        platform::ads::Settings().fullScreenMinInterval = 0.0f;
        platform::ads::Settings().appOpenMinBackground = 0.0f;
        BootWithGateOpen();
        Controller()->ReqOpenAdTime = -1.0f;  // no app-open request unless a test asks
        // Gives whatever the boot began half a second to finish before the log is emptied. Tests
        // that compare the whole log with an exact list depend on this.
        Seconds(0.5f);
        log->Clear();
    }
    // One running total for the formats together, so an interstitial followed by a banner reads 2.
    // Most tests take it beforehand and compare the difference.
    int Loads() const { return local.ads->loadCount(); }
};

// Walks the machine frame by frame. An idle frame takes one flag, a reload then holds the machine
// in a numbered step for a short delay, and the next flag waits until StepCount is back at 0.
TEST_F(AdvertisingTest, FlagsRaisedTogetherAreServedOnePerIdleFrameInPriorityOrder) {
    // The play scene's home button, then the menu's start, all before one frame.
    startup::StartScript::BannerViewReloadFlag = true;
    startup::StartScript::InterstitialShowFlag = true;
    startup::StartScript::InterstitialReloadFlag = true;
    // Raised a second time on purpose: a flag is not a queue, so the two banner requests end in
    // one load and the final total is 2, not 3.
    startup::StartScript::BannerViewReloadFlag = true;
    startup::StartScript* c = Controller();

    Frames(1, kDt);  // the show: nothing is loaded, so nothing happens and nothing is logged
    EXPECT_FALSE(startup::StartScript::InterstitialShowFlag);
    EXPECT_TRUE(startup::StartScript::InterstitialReloadFlag);
    EXPECT_TRUE(startup::StartScript::BannerViewReloadFlag);
    EXPECT_EQ(c->StepCount, 0);
    EXPECT_TRUE(log->Texts().empty());

    // The empty show used up the frame before, so the interstitial reload starts only now. The
    // double space and the trailing space belong to the logged text.
    Frames(1, kDt);
    EXPECT_EQ(log->Texts(), std::vector<std::string>{"Reload  Interstitial "});
    // A nonzero StepCount means a step is under way; 2101 is the interstitial's wait and 3101,
    // further down, the banner's.
    EXPECT_EQ(c->StepCount, 2101);
    Frames(5, kDt);
    EXPECT_EQ(Loads(), 0);  // 0.1 s is not over yet
    // The load goes out on the sixth frame after the step began, and the same frame returns the
    // machine to idle. The banner flag is still up, because taking the next flag needs a frame of
    // its own.
    Frames(1, kDt);
    EXPECT_EQ(Loads(), 1);
    EXPECT_EQ(c->StepCount, 0);
    EXPECT_TRUE(startup::StartScript::BannerViewReloadFlag);

    Frames(1, kDt);
    EXPECT_EQ(c->StepCount, 3101);
    EXPECT_FALSE(startup::StartScript::BannerViewReloadFlag);
    Frames(5, kDt);
    EXPECT_EQ(Loads(), 1);
    Frames(1, kDt);
    EXPECT_EQ(Loads(), 2);
    ASSERT_TRUE(c->bannerView);

    // A load is answered some time after it is requested. Here and in the other tests 0.6 s is
    // enough for the answer to arrive.
    Seconds(0.6f);
    ASSERT_TRUE(c->interstitialAd);
    // The longer prefix has to find the same line as the shorter one, which pins the start of the
    // response id and leaves the rest of it open.
    EXPECT_EQ(LineStarting("Interstitial ad loaded with response : {ResponseId: local-"),
              LineStarting("Interstitial ad loaded with response : "));
    EXPECT_NE(LineStarting("Banner view loaded an ad with response : {ResponseId: "), "");
    EXPECT_TRUE(log->Contains("Banner view recorded an impression."));
    EXPECT_TRUE(log->Contains("Banner view paid 1500 USD."));
}

// The formats differ when there is nothing to show: the interstitial stays silent, rewarded and
// app-open ads log an error, and the rewarded interstitial logs a message.
TEST_F(AdvertisingTest, ShowsWithNothingLoaded) {
    startup::StartScript::InterstitialShowFlag = true;
    Frames(2, kDt);
    EXPECT_TRUE(log->Texts().empty());
    startup::StartScript::RewarShowFlag = true;
    Frames(1, kDt);
    EXPECT_TRUE(LoggedError("Rewarded ad is not ready yet."));
    // Called directly, not through a flag, so the message is there without running a frame.
    Controller()->ShowAppOpenAd();
    EXPECT_TRUE(LoggedError("App open ad is not ready yet."));
    Controller()->ShowRewardedInterstitialAd();
    EXPECT_TRUE(log->Contains("Rewarded Interstitial ad is not ready yet."));
    EXPECT_EQ(Find(kInterstitialCard), nullptr);

    // Without a rewarded unit id a load is answered with the platform's error.
    startup::StartScript::AD_REWARD_ID = "";
    // Leftovers of an earlier reward. Serving the reload must wipe all four in the same frame,
    // before the platform has answered, so an old reward cannot be taken for one from the new ad.
    startup::StartScript::RewardType = "gems";
    startup::StartScript::RewardAmount = 3;
    startup::StartScript::RewardStatus = startup::StartScript::ST_CLOSED;
    startup::StartScript::GetRewardAmountFlag = true;
    startup::StartScript::RewarReloadFlag = true;
    Frames(1, kDt);
    EXPECT_TRUE(log->Contains("Requesting Rewarded ad."));
    EXPECT_EQ(startup::StartScript::RewardType, "");
    EXPECT_EQ(startup::StartScript::RewardAmount, 0.0);
    EXPECT_EQ(startup::StartScript::RewardStatus, startup::StartScript::ST_NONE);
    EXPECT_FALSE(startup::StartScript::GetRewardAmountFlag);
    Seconds(0.6f);
    EXPECT_TRUE(
        LoggedError("Rewarded ad failed to load an ad with error : Invalid request: the ad unit id is empty. (code 1, "
                    "domain ads.local)"));
    EXPECT_FALSE(Controller()->rewardedAd);
}

TEST_F(AdvertisingTest, InterstitialShowTakesDownBannerAndAppOpenAndIsNotReloadedByClosing) {
    startup::StartScript* c = Controller();
    startup::StartScript::InterstitialReloadFlag = true;
    startup::StartScript::BannerViewReloadFlag = true;
    c->RequestAndLoadAppOpenAd();
    Seconds(1.0f);
    ASSERT_TRUE(c->interstitialAd && c->bannerView && c->appOpenAd);
    ASSERT_NE(Find("AdsOverlay/AdsBanner"), nullptr);
    // Taken after the three loads above have gone out, so any later difference would be a reload.
    int loads = Loads();
    log->Clear();

    startup::StartScript::InterstitialShowFlag = true;
    Frames(2, kDt);
    ASSERT_NE(Find(kInterstitialCard), nullptr);
    EXPECT_TRUE(c->bannerView->destroyed());
    EXPECT_TRUE(c->appOpenAd->destroyed());
    EXPECT_FALSE(c->appOpenAd->CanShowAd());
    EXPECT_EQ(Find("AdsOverlay/AdsBanner"), nullptr);
    // The whole log is compared, so this also checks that taking down the banner and the app-open
    // ad writes nothing.
    EXPECT_EQ(log->Texts(),
              (std::vector<std::string>{"Interstitial ad full screen content opened.",
                                        "Interstitial ad recorded an impression.", "Interstitial ad paid 1500 USD."}));

    // Taps and keys land on the card, not on the scene.
    Tap("AdsOverlay/AdsFullScreen/AdsCard");
    Frames(1, kDt);
    EXPECT_TRUE(log->Contains("Interstitial ad was clicked."));
    ASSERT_NE(Find(kInterstitialCard), nullptr);
    Tap(kCardClose);
    Frames(1, kDt);
    EXPECT_EQ(Find(kInterstitialCard), nullptr);
    EXPECT_TRUE(log->Contains("Interstitial ad full screen content closed."));
    // A full second is well past the six-frame delay before a load, so a reload set off by closing
    // would have been counted by now.
    Seconds(1.0f);
    EXPECT_EQ(Loads(), loads);  // no reload by closing, and the banner stays gone

    // Shown once: a second request shows nothing.
    log->Clear();
    startup::StartScript::InterstitialShowFlag = true;
    Frames(2, kDt);
    EXPECT_EQ(Find(kInterstitialCard), nullptr);
    EXPECT_TRUE(log->Texts().empty());
}

TEST_F(AdvertisingTest, InterstitialShownAtASceneChangeStaysUntilThePlayerClosesIt) {
    // The count is static and may hold taps from an earlier run of the scene.
    ArrivingScene::Clicks = 0;
    engine::SceneManager::Register("ArrivingScene", BuildArrivingScene);
    startup::StartScript* c = Controller();
    // A direct call skips the flag and its delay, so only the platform's answer has to be waited
    // for.
    c->RequestAndLoadInterstitialAd();
    Seconds(0.6f);
    ASSERT_TRUE(c->interstitialAd);
    const int loads = Loads();
    log->Clear();

    // A level started from the grid: the flag, then the scene change.
    startup::StartScript::InterstitialShowFlag = true;
    // No frame runs between raising the flag and asking for the scene, so the show and the scene
    // change fall together, and the new scene's Start raises its own flags around the ad.
    engine::World::Current().LoadScene("ArrivingScene");
    // Five seconds is many times what a reload needs, so flags still up after it are being held
    // back by the ad and not merely delayed.
    Seconds(5.0f);
    ASSERT_NE(Find(kInterstitialCard), nullptr);
    EXPECT_TRUE(startup::StartScript::InterstitialReloadFlag);  // waiting behind the ad on show
    EXPECT_TRUE(startup::StartScript::BannerViewCloseFlag);
    EXPECT_FALSE(c->interstitialAd->destroyed());
    EXPECT_EQ(Loads(), loads);

    // The player's taps meanwhile land on the card, never on the scene below.
    TapAt({10, 10});
    Tap("AdsOverlay/AdsFullScreen/AdsCard");
    EXPECT_EQ(ArrivingScene::Clicks, 0);

    Tap(kCardClose);
    // Long enough for the freed reload to pass its delay and send its load; the banner's close
    // flag comes after it and gets a further half second below.
    Seconds(0.3f);
    EXPECT_EQ(Find(kInterstitialCard), nullptr);
    // Both searches run over this one copy, so the two iterators belong to the same vector and can
    // be compared for order.
    auto texts = log->Texts();
    auto closed = std::find(texts.begin(), texts.end(), "Interstitial ad full screen content closed.");
    auto reload = std::find(texts.begin(), texts.end(), "Reload  Interstitial ");
    ASSERT_NE(closed, texts.end());
    ASSERT_NE(reload, texts.end());
    EXPECT_LT(closed, reload);
    EXPECT_FALSE(startup::StartScript::InterstitialReloadFlag);
    EXPECT_EQ(Loads(), loads + 1);
    Seconds(0.5f);
    EXPECT_FALSE(startup::StartScript::BannerViewCloseFlag);
    // The same tap as before now counts, which shows that the earlier 0 was the card's doing and
    // not a tap that missed the button.
    TapAt({10, 10});
    EXPECT_EQ(ArrivingScene::Clicks, 1);
}

TEST_F(AdvertisingTest, AnAdDestroyedWhileOnShowStaysUntilClosed) {
    startup::StartScript* c = Controller();
    c->RequestAndLoadInterstitialAd();
    Seconds(0.6f);
    startup::StartScript::InterstitialShowFlag = true;
    Frames(2, kDt);
    ASSERT_NE(Find(kInterstitialCard), nullptr);
    // Destroying gives up the controller's ad but not what the player is looking at: the card
    // stays, FullScreenAdOnShow stays true, and the closing is still reported afterwards.
    c->DestroyInterstitialAd();
    Seconds(1.0f);
    ASSERT_NE(Find(kInterstitialCard), nullptr);
    EXPECT_TRUE(c->FullScreenAdOnShow());
    log->Clear();
    Tap(kCardClose);
    Frames(1, kDt);
    EXPECT_EQ(Find(kInterstitialCard), nullptr);
    EXPECT_TRUE(log->Contains("Interstitial ad full screen content closed."));
    EXPECT_FALSE(c->FullScreenAdOnShow());

    // A second full-screen ad that cannot open over the first does not free the flags early.
    c->RequestAndLoadInterstitialAd();
    Seconds(0.6f);
    startup::StartScript::InterstitialShowFlag = true;
    Frames(2, kDt);
    // Direct calls are not held back by the ad on show as the flags are, so the app-open ad can
    // load and try to open while the interstitial is up.
    c->RequestAndLoadAppOpenAd();
    Seconds(0.6f);
    c->ShowAppOpenAd();
    Frames(2, kDt);
    EXPECT_NE(LineStarting("App open ad failed to open full screen content with error : Another full-screen ad"), "");
    EXPECT_TRUE(c->FullScreenAdOnShow());
    // With nothing on show this flag would be taken within a frame or two. It stays up because the
    // failed app-open show must not be mistaken for the interstitial closing.
    startup::StartScript::InterstitialReloadFlag = true;
    Frames(2, kDt);
    EXPECT_TRUE(startup::StartScript::InterstitialReloadFlag);
}

TEST_F(AdvertisingTest, BackClosesAFullScreenAdWithoutReachingTheScene) {
    Controller()->RequestAndLoadInterstitialAd();
    Seconds(0.6f);
    startup::StartScript::InterstitialShowFlag = true;
    Frames(2, kDt);
    ASSERT_NE(Find(kInterstitialCard), nullptr);
    input.KeyDown(engine::KeyCode::Escape);
    // The press is given to the ad before the scene can read it, so GetKeyDown is false even in
    // the frame the key went down.
    Frames(1, kDt);
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
    input.KeyUp(engine::KeyCode::Escape);
    Frames(1, kDt);
    EXPECT_EQ(Find(kInterstitialCard), nullptr);
    EXPECT_TRUE(log->Contains("Interstitial ad full screen content closed."));
}

TEST_F(AdvertisingTest, ShowFailureIsReported) {
    Controller()->RequestAndLoadInterstitialAd();
    Seconds(0.6f);
    // Set after the load has been answered, so that only the show fails.
    platform::ads::Settings().showError = true;
    startup::StartScript::InterstitialShowFlag = true;
    Frames(2, kDt);
    EXPECT_EQ(Find(kInterstitialCard), nullptr);
    EXPECT_TRUE(
        LoggedError("Interstitial ad failed to open full screen content with error : The ad could not be shown "
                    "(the test platform fails every show). (code 0, domain ads.local)"));

    // A loaded ad that waited too long can no longer be shown.
    platform::ads::Settings().showError = false;
    platform::ads::Settings().expirySeconds = 1.0f;
    Controller()->RequestAndLoadInterstitialAd();
    // At the first check the ad is at most 0.6 s old, under the 1 s limit; after the next wait it
    // is at least 1 s old and has expired.
    Seconds(0.6f);
    ASSERT_TRUE(Controller()->interstitialAd->CanShowAd());
    Seconds(1.0f);
    EXPECT_FALSE(Controller()->interstitialAd->CanShowAd());
    startup::StartScript::InterstitialShowFlag = true;
    Frames(2, kDt);
    EXPECT_EQ(Find(kInterstitialCard), nullptr);
}

TEST_F(AdvertisingTest, LoadErrorsAndAnswersWithNeitherAdNorError) {
    using platform::ads::LoadError;
    struct Case {
        LoadError error;
        const char* interstitial;
        const char* appOpen;
        const char* rewarded;
    };
    // The texts are matched exactly, including the double space in the app-open line for an empty
    // answer.
    const Case cases[] = {
        {LoadError::NullAnswer, "Unexpected error: Interstitial load event fired with null ad and null error.",
         "Unexpected error: App open ad load event fired with  null ad and null error.",
         "Unexpected error: Rewarded load event fired with null ad and null error."},
        {LoadError::NoFill, "Interstitial ad failed to load an ad with error : No fill. (code 3, domain ads.local)",
         "App open ad failed to load an ad with error : No fill. (code 3, domain ads.local)",
         "Rewarded ad failed to load an ad with error : No fill. (code 3, domain ads.local)"},
    };
    startup::StartScript* c = Controller();
    for (const Case& k : cases) {
        // Without this the second case could pass on lines left by the first.
        log->Clear();
        platform::ads::Settings().loadError = k.error;
        c->RequestAndLoadInterstitialAd();
        c->RequestAndLoadAppOpenAd();
        c->RequestAndLoadRewardedAd();
        c->RequestBannerAd();
        Seconds(0.6f);
        EXPECT_TRUE(LoggedError(k.interstitial));
        EXPECT_TRUE(LoggedError(k.appOpen));
        EXPECT_TRUE(LoggedError(k.rewarded));
        EXPECT_NE(LineStarting("Banner view failed to load an ad with error : "), "");
        // Nothing was held before these loads, so a failed one must leave the pointers empty.
        EXPECT_FALSE(c->interstitialAd || c->appOpenAd || c->rewardedAd);
    }
    // A failed load keeps the ad held before it.
    platform::ads::Settings().loadError = LoadError::None;
    c->RequestAndLoadAppOpenAd();
    Seconds(0.6f);
    auto held = c->appOpenAd;
    ASSERT_TRUE(held);
    // Makes only the app-open format go unfilled. Comparing with the copy in held then checks that
    // the very same ad is kept, not just that there is one.
    platform::ads::Settings().appOpen.fill = false;
    c->RequestAndLoadAppOpenAd();
    Seconds(0.6f);
    EXPECT_EQ(c->appOpenAd, held);
}

TEST_F(AdvertisingTest, RewardedAdGrantsItsRewardOnClosing) {
    startup::StartScript::RewarReloadFlag = true;
    // Longer than the 0.6 s used after direct calls, because a flag adds the step's own delay
    // before the load goes out.
    Seconds(0.7f);
    ASSERT_TRUE(Controller()->rewardedAd);
    EXPECT_EQ(startup::StartScript::RewardStatus, startup::StartScript::ST_LOADED);
    startup::StartScript::RewarShowFlag = true;
    Frames(2, kDt);
    EXPECT_TRUE(log->Contains("Showing rewarded ad."));
    EXPECT_TRUE(log->Contains("Rewarded ad full screen content opened."));
    Tap(kCardClose);
    Frames(1, kDt);
    auto texts = log->Texts();
    // The grant has to come before the close, although one tap on the close button brings about
    // both.
    auto granted = std::find(texts.begin(), texts.end(), "Rewarded ad granted a reward: 10 coins");
    auto closed = std::find(texts.begin(), texts.end(), "Rewarded ad full screen content closed.");
    ASSERT_NE(granted, texts.end());
    ASSERT_NE(closed, texts.end());
    EXPECT_LT(granted, closed);
    // Handed over for the play scene to collect.
    EXPECT_TRUE(startup::StartScript::GetRewardAmountFlag);
    // These values last until they are collected or the next rewarded reload is served, which
    // resets them as ShowsWithNothingLoaded checks.
    EXPECT_EQ(startup::StartScript::RewardAmount, 10.0);
    EXPECT_EQ(startup::StartScript::RewardType, "coins");
    EXPECT_EQ(startup::StartScript::RewardStatus, startup::StartScript::ST_CLOSED);
}

TEST_F(AdvertisingTest, AppOpenAdRequestedAfterItsTimerAndShownOnReturn) {
    startup::StartScript* c = Controller();
    // The timer counts down in seconds and makes its request on running out; a negative value, as
    // in SetUp, means no request is pending. The tolerance of two frames covers the rounding to
    // whole frames.
    c->ReqOpenAdTime = 6.1f;
    float waited = Until([&] { return log->Contains("Requesting App Open ad."); });
    EXPECT_NEAR(waited, 6.1f, 2 * kDt);
    Seconds(0.6f);
    ASSERT_TRUE(c->appOpenAd);
    startup::StartScript::InterstitialReloadFlag = true;
    startup::StartScript::BannerViewReloadFlag = true;
    Seconds(1.0f);
    ASSERT_TRUE(c->interstitialAd && c->bannerView);
    log->Clear();

    local.ads->NotifyAppState(false);
    // Going to the background is only logged; the ads are left alone until the return.
    Frames(1, kDt);
    EXPECT_EQ(log->Texts(), std::vector<std::string>{"App State is Background"});
    EXPECT_FALSE(c->bannerView->destroyed());

    local.ads->NotifyAppState(true);
    Frames(1, kDt);
    const float returned = engine::Time::time();
    // Stops the test here if the second line is missing, since the index below would otherwise run
    // past the end.
    ASSERT_GE(log->Texts().size(), 2u);
    EXPECT_EQ(log->Texts()[1], "App State is Foreground");
    EXPECT_TRUE(log->Contains("Showing app open ad."));
    // An app-open show clears the other formats away, just as an interstitial show takes down the
    // banner and the app-open ad.
    EXPECT_TRUE(c->interstitialAd->destroyed());
    EXPECT_TRUE(c->bannerView->destroyed());
    EXPECT_NEAR(c->ReqOpenAdTime, 8.0f - kDt, 1e-4f);  // set to 8, then this frame's step ran
    ASSERT_NE(Find(kInterstitialCard), nullptr);

    log->Clear();
    Tap(kCardClose);
    Frames(1, kDt);
    EXPECT_TRUE(log->Contains("App open ad full screen content closed."));
    EXPECT_EQ(Count("Requesting App Open ad."), 1);  // at once on closing
    // The log was cleared before closing, so the first request is the one made by closing and the
    // second can only be the timer's. The 9 s limit leaves a second beyond the 8 s expected.
    Until([&] { return Count("Requesting App Open ad.") == 2; }, 9.0f);
    EXPECT_EQ(Count("Requesting App Open ad."), 2);  // and again 8 s after the return
    EXPECT_NEAR(engine::Time::time() - returned, 8.0f, 2 * kDt);
    // The timer is spent and has not been started again; the next return to the foreground sets
    // it.
    EXPECT_LE(c->ReqOpenAdTime, 0.0f);
}

TEST_F(AdvertisingTest, ForegroundWorkRunsOncePerRegistration) {
    startup::StartScript* c = Controller();
    c->RequestAndLoadAppOpenAd();
    Seconds(0.6f);
    // Registers a second listener beside the first instead of replacing it, so each state change
    // is then handled twice.
    c->AdsInit();  // as a second completed consent run does
    EXPECT_EQ(local.ads->appStateListenerCount(), 2u);
    log->Clear();
    local.ads->NotifyAppState(true);
    Frames(1, kDt);
    EXPECT_EQ(Count("App State is Foreground"), 2);
    EXPECT_EQ(Count("Showing app open ad."), 1);
    EXPECT_TRUE(LoggedError("App open ad is not ready yet."));  // the second finds it shown

    // Off the menu's first page nothing is shown, but the next request is still timed.
    Tap(kCardClose);
    Frames(1, kDt);
    menu::MenuScript::ScenePage = 1;
    // Turned off first, so that the value checked below can only come from this return.
    c->ReqOpenAdTime = -1;
    log->Clear();
    local.ads->NotifyAppState(false);
    // Both changes are sent before a frame runs. Neither may swallow the other, so two listeners
    // give two lines for each.
    local.ads->NotifyAppState(true);
    Frames(1, kDt);
    EXPECT_EQ(Count("App State is Background"), 2);
    EXPECT_EQ(Count("App State is Foreground"), 2);
    EXPECT_EQ(LineStarting("App open ad is not ready"), "");
    // Both listeners set the timer to 8 and neither adds to it, so two registrations still give 8
    // s less one frame.
    EXPECT_NEAR(c->ReqOpenAdTime, 8.0f - kDt, 1e-4f);  // set to 8, then this frame's step ran
}

TEST_F(AdvertisingTest, BannerStripSitsAtTheBottomAndOpensItsPageWhenTapped) {
    // The screen is set before the banner is requested because its size follows from it: 420 / 160
    // gives 2.625 px per dp, and 1080 / 2.625 = 411.4, cut to 411 dp. Back in pixels that is 411 *
    // 2.625 = 1078.9 wide and 64 * 2.625 = 168 high.
    engine::Screen::SetSize(1080, 2400);
    engine::Screen::SetDpi(420.0f);
    startup::StartScript::BannerViewReloadFlag = true;
    Seconds(0.8f);
    ASSERT_NE(Find("AdsOverlay/AdsBanner"), nullptr);
    EXPECT_EQ(Controller()->bannerView->size(),
              (engine::ads::AdSize{411, 64, engine::ads::AdSize::Type::AnchoredAdaptive}));
    engine::Vector4 r = Find("AdsOverlay/AdsBanner")->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.x, 0.0f, 1.0f);
    EXPECT_NEAR(r.y, 0.0f, 1.0f);
    EXPECT_NEAR(r.z, 1079.0f, 2.0f);  // 411 dp at 2.625 px per dp
    EXPECT_NEAR(r.w, 168.0f, 1.0f);

    log->Clear();
    Tap("AdsOverlay/AdsBanner");
    Frames(1, kDt);
    EXPECT_TRUE(log->Contains("Banner view was clicked."));
    EXPECT_TRUE(log->Contains("Banner view full screen content opened."));
    // The banner's page is separate from the full-screen card and has its own close button, so
    // kCardClose would not find it.
    Tap("AdsOverlay/AdsLandingPage/AdsCloseButton");
    Frames(1, kDt);
    EXPECT_TRUE(log->Contains("Banner view full screen content closed."));

    startup::StartScript::BannerViewCloseFlag = true;
    Frames(2, kDt);
    EXPECT_EQ(Find("AdsOverlay/AdsBanner"), nullptr);
    EXPECT_TRUE(Controller()->bannerView->destroyed());
}

TEST_F(AdvertisingTest, AdInspectorListsWhatIsHeld) {
    startup::StartScript* c = Controller();
    c->RequestAndLoadInterstitialAd();
    Seconds(0.6f);
    log->Clear();
    c->OpenAdInspector();
    EXPECT_TRUE(log->Contains("Open ad Inspector."));
    Frames(1, kDt);
    ASSERT_NE(Find("AdsOverlay/AdsInspector"), nullptr);
    bool listed = false;
    // The panel may hold other texts, so one exact match among them is enough.
    for (auto* t : Find("AdsOverlay/AdsInspector")->GetComponentsInChildren<engine::ui::Text>())
        listed = listed || t->text() == "Interstitial  ca-app-pub-3940256099942544/1033173712  ready";
    EXPECT_TRUE(listed);
    Tap("AdsOverlay/AdsInspector/Card/AdsInspectorClose");
    Frames(1, kDt);
    EXPECT_TRUE(log->Contains("Ad Inspector opened successfully."));

    platform::ads::Settings().inspectorError = true;
    c->OpenAdInspector();
    Frames(1, kDt);
    // Only the start is matched, and its lower-case first letter is part of the logged text.
    EXPECT_NE(LineStarting("ad Inspector failed to open with error: The ad inspector could not be opened"), "");
}
