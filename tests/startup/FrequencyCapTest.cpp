// The local platform's frequency caps, at their defaults: full-screen ads keep their distance,
// and an app-open ad comes only after a real stay in the background.
#include <gtest/gtest.h>

#include "tests/startup/StartupFixture.h"

using namespace startup_tests;
namespace pads = platform::ads;

namespace {
constexpr const char* kCard = "AdsOverlay/AdsFullScreen";
constexpr const char* kCardClose = "AdsOverlay/AdsFullScreen/AdsCard/AdsCloseButton";

class FrequencyCapTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        BootWithGateOpen();
        Controller()->ReqOpenAdTime = -1.0f;  // no app-open request unless a test asks
        Seconds(0.5f);
    }
    // Loads an interstitial, shows it through the scenes' flag and closes it.
    void ShowAndCloseInterstitial() {
        startup::StartScript::InterstitialReloadFlag = true;
        Seconds(1.0f);
        startup::StartScript::InterstitialShowFlag = true;
        Frames(2, kDt);
        ASSERT_NE(Find(kCard), nullptr);
        Tap(kCardClose);
        Frames(1, kDt);
        ASSERT_EQ(Find(kCard), nullptr);
    }
    void Away(float seconds) {
        local.ads->NotifyAppState(false);
        Seconds(seconds);
        local.ads->NotifyAppState(true);
        Frames(1, kDt);
    }
    size_t Opened() const { return local.ads->shownAds().size(); }
};
}  // namespace

TEST_F(FrequencyCapTest, NoInterstitialWithinTheIntervalOfTheLastClosing) {
    EXPECT_FLOAT_EQ(pads::Settings().fullScreenMinInterval, 180.0f);
    ShowAndCloseInterstitial();
    startup::StartScript::InterstitialReloadFlag = true;
    Seconds(1.0f);
    ASSERT_TRUE(Controller()->interstitialAd);
    // Capped: answered as not ready, so the scene change goes on without an ad, and the loaded
    // ad is kept for later.
    EXPECT_FALSE(Controller()->interstitialAd->CanShowAd());
    Seconds(170.0f);
    startup::StartScript::InterstitialShowFlag = true;
    Frames(2, kDt);
    EXPECT_EQ(Find(kCard), nullptr);
    EXPECT_EQ(Opened(), 1u);
    Seconds(10.0f);  // 180 s after the closing
    EXPECT_TRUE(Controller()->interstitialAd->CanShowAd());
    startup::StartScript::InterstitialShowFlag = true;
    Frames(2, kDt);
    EXPECT_NE(Find(kCard), nullptr);
    ASSERT_EQ(Opened(), 2u);
    const auto& shown = local.ads->shownAds();
    EXPECT_GE(shown[1].opened - *shown[0].closed, 180.0);
}

TEST_F(FrequencyCapTest, AppOpenAdOnlyAfterALongEnoughStayAway) {
    startup::StartScript* c = Controller();
    EXPECT_FLOAT_EQ(pads::Settings().appOpenMinBackground, 30.0f);
    c->RequestAndLoadAppOpenAd();
    Seconds(0.6f);
    ASSERT_TRUE(c->appOpenAd);
    log->Clear();
    Away(5.0f);  // a glance at another app
    EXPECT_TRUE(LoggedError("App open ad is not ready yet."));
    EXPECT_EQ(Opened(), 0u);
    EXPECT_FALSE(c->appOpenAd->destroyed());

    log->Clear();
    c->RequestAndLoadAppOpenAd();  // the return destroyed what the platform held besides it
    Seconds(0.6f);
    Away(30.5f);
    EXPECT_TRUE(log->Contains("Showing app open ad."));
    EXPECT_NE(Find(kCard), nullptr);
    Tap(kCardClose);
    Frames(1, kDt);

    // Back again after a long stay, but within the interval of the last ad: not ready.
    Seconds(0.6f);
    ASSERT_TRUE(c->appOpenAd && !c->appOpenAd->destroyed());
    log->Clear();
    Away(60.0f);
    EXPECT_TRUE(LoggedError("App open ad is not ready yet."));
    EXPECT_EQ(Opened(), 1u);
}

TEST_F(FrequencyCapTest, AnInterstitialWaitsOutAnAppOpenAdAndBothAtZeroShowAsBefore) {
    startup::StartScript* c = Controller();
    c->RequestAndLoadAppOpenAd();
    Seconds(0.6f);
    Away(40.0f);
    ASSERT_NE(Find(kCard), nullptr);
    Tap(kCardClose);
    Frames(1, kDt);
    startup::StartScript::InterstitialReloadFlag = true;
    Seconds(1.0f);
    startup::StartScript::InterstitialShowFlag = true;
    Frames(2, kDt);
    EXPECT_EQ(Find(kCard), nullptr);

    // No caps: the old frequency, an ad at every request.
    pads::Settings().fullScreenMinInterval = 0.0f;
    pads::Settings().appOpenMinBackground = 0.0f;
    startup::StartScript::InterstitialShowFlag = true;
    Frames(2, kDt);
    ASSERT_NE(Find(kCard), nullptr);
    Tap(kCardClose);
    Frames(1, kDt);
    c->RequestAndLoadAppOpenAd();
    Seconds(0.6f);
    Away(0.1f);
    EXPECT_NE(Find(kCard), nullptr);
    EXPECT_EQ(Opened(), 3u);
}

TEST_F(FrequencyCapTest, SettingsNameTheCaps) {
    std::string error;
    EXPECT_TRUE(pads::ApplyAdsOption("fullScreen.minInterval", "60", error)) << error;
    EXPECT_TRUE(pads::ApplyAdsOption("appOpen.minBackground", "0", error)) << error;
    EXPECT_FLOAT_EQ(pads::Settings().fullScreenMinInterval, 60.0f);
    EXPECT_FLOAT_EQ(pads::Settings().appOpenMinBackground, 0.0f);
    EXPECT_FALSE(pads::ApplyAdsOption("fullScreen.minInterval", "-1", error));
    EXPECT_NE(error.find("fullScreen.minInterval"), std::string::npos) << error;
    EXPECT_TRUE(pads::LoadAdsSettingsText(R"({"fullScreen": {"minInterval": 90}, "appOpen": {"minBackground": 12}})",
                                          "ads.json"));
    EXPECT_FLOAT_EQ(pads::Settings().fullScreenMinInterval, 90.0f);
    EXPECT_FLOAT_EQ(pads::Settings().appOpenMinBackground, 12.0f);
}
