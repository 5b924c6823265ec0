// The first scenes, language detection, the start-up wait and the four outcomes of the consent
// flow, with the local platform answering.
#include <gtest/gtest.h>

#include "engine/SharedFields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "play/TimeBarScript.h"
#include "tests/startup/StartupFixture.h"

using namespace startup_tests;
using platform::ads::LocalConsent;

// Plays the start-up from the first scene to "Menu" against the local platform, frame by frame,
// and checks the flags, log lines and call counts that an outcome leaves. A test adjusts the
// platform's settings first, boots, then runs frames until the form appears or AdRequectDelayTime
// turns negative, which marks the gate as open. The full wait is 7 s; a consent flow that ends
// without error and with ads allowed cuts it to 1.01 s. State lives in the controller's statics,
// so a test that boots twice resets the world and the statics in between.
TEST_F(StartupTest, FirstSceneWaitsATenthThenStartSurvivesEveryLoad) {
    ASSERT_EQ(engine::SceneManager::FirstScene(), "StartAtt");
    engine::World::Current().LoadSceneNow("StartAtt");
    Frames(5, kDt);
    EXPECT_EQ(scene(), "StartAtt");
    EXPECT_EQ(local.consent->updateCount(), 0);  // nothing asked of the platform before "Start"
    Frames(2, kDt);                              // six frames make 0.1 s, give or take a float
    EXPECT_EQ(scene(), "Start");
    Frames(1, kDt);
    ASSERT_NE(Controller(), nullptr);
    EXPECT_EQ(local.consent->updateCount(), 1);
    EXPECT_TRUE(startup::StartScript::PrivacyButtonFlag);  // set at once, before the answer
    EXPECT_TRUE(local.ads->pauseOnBackground());
    EXPECT_GT(Controller()->ReqOpenAdTime, 6.0f);  // armed, and held while the gate is closed
    Seconds(1.0f);
    // Still its starting value after a second: the countdown does not run before the gate opens.
    EXPECT_FLOAT_EQ(Controller()->ReqOpenAdTime, 6.1f);

    startup::StartScript* controller = Controller();
    // LoadScene takes effect in a later frame, LoadSceneNow at once, which is why only the first
    // is followed by a frame. The same pointer after both shows that the controller was neither
    // destroyed nor built twice.
    engine::World::Current().LoadScene("StartupTestScene");
    Frames(1, kDt);
    EXPECT_EQ(scene(), "StartupTestScene");
    engine::World::Current().LoadSceneNow("Menu");
    EXPECT_EQ(Controller(), controller);
    EXPECT_NE(Find("MenuStub"), nullptr);
}

TEST_F(StartupTest, OnlySimplifiedAndTraditionalChineseSetTheLanguageFlag) {
    struct Case {
        const char* locale;
        bool zh;
    };
    const Case cases[] = {{"zh_CN.UTF-8", true}, {"zh_TW", true},  {"zh-Hant-HK", true}, {"zh_SG", true},
                          {"zh_MO", true},       {"en_US", false}, {"ja_JP", false},     {"C", false}};
    for (const Case& c : cases) {
        // The controller survives scene loads, so without a reset the one from the previous case
        // would still be there. The flag then starts at the opposite of the expected value, and
        // passing takes a real write.
        engine::World::Current().Reset();
        startup::StartScript::LangZhFlag = !c.zh;
        engine::Application::SetSystemLanguage(engine::Application::LanguageFromLocale(c.locale));
        engine::World::Current().LoadSceneNow("Start");
        EXPECT_EQ(startup::StartScript::LangZhFlag, c.zh) << c.locale;
    }
    // The generic Chinese value is not one of the two.
    engine::World::Current().Reset();
    engine::Application::SetSystemLanguage(engine::SystemLanguage::Chinese);
    engine::World::Current().LoadSceneNow("Start");
    EXPECT_FALSE(startup::StartScript::LangZhFlag);
}

TEST_F(StartupTest, ConsentRequiredAndGivenShowsTheMenuAMomentLater) {
    BootToStart();
    Until([&] { return Find("AdsOverlay/AdsConsentForm") != nullptr; });
    // Until gives up after its limit without a failure, so the form's presence is checked on its
    // own.
    ASSERT_NE(Find("AdsOverlay/AdsConsentForm"), nullptr);
    // Unanswered, nothing is decided and the gate stays closed.
    Seconds(1.0f);
    EXPECT_GT(Controller()->AdRequectDelayTime, 0.0f);
    EXPECT_TRUE(startup::StartScript::PrivacyButtonFlag);

    float before = startup::StartScript::StartTime;
    Tap("AdsOverlay/AdsConsentForm/Card/ConsentButton");
    Frames(1, kDt);
    EXPECT_TRUE(log->Contains("A2 True"));  // privacy options are required where consent is
    EXPECT_TRUE(startup::StartScript::PrivacyButtonFlag);
    EXPECT_FLOAT_EQ(Controller()->AdRequectDelayTime, -1.0f);
    EXPECT_LT(startup::StartScript::StartTime, before);
    // The remaining wait is cut to 1.01 s when the answer arrives, and one frame may already have
    // been taken off it.
    EXPECT_LE(startup::StartScript::StartTime, 1.01f);
    EXPECT_EQ(local.ads->initializeCount(), 2);  // started twice
    EXPECT_EQ(local.ads->appStateListenerCount(), 1u);
    EXPECT_EQ(local.consent->decision(), LocalConsent::Decision::Consented);

    float waited = Until([&] { return scene() == "Menu"; });
    EXPECT_NEAR(waited, 1.01f, 2 * kDt);
    EXPECT_EQ(scene(), "Menu");
}

TEST_F(StartupTest, ConsentAnswerTapsDoNotReachTheSceneBelow) {
    BootToStart();
    // A scene button exactly where the form's consent button is.
    Until([&] { return Find("AdsOverlay/AdsConsentForm") != nullptr; });
    Frames(1, kDt);
    auto* formButton = Find("AdsOverlay/AdsConsentForm/Card/ConsentButton")->GetComponent<engine::ui::RectTransform>();
    // Copied by value while the form exists, because the same point is tapped again when the
    // button is gone.
    engine::Vector4 r = formButton->ScreenRect();
    engine::GameObject* canvas = engine::GameObject::Create("SceneCanvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::GameObject* under = engine::GameObject::Create("Under");
    auto* rect = under->AddComponent<engine::ui::RectTransform>();
    // Large enough to hold the tapped point, so a tap the form did not take would be counted.
    rect->size = {5000, 5000};
    under->transform()->SetParent(canvas->transform(), false);
    int clicks = 0;
    under->AddComponent<engine::ui::Button>()->listeners.push_back([&] { ++clicks; });
    Frames(1, kDt);

    TapAt({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(local.consent->decision(), LocalConsent::Decision::Consented);
    Frames(2, kDt);
    // With the form gone the scene's button works again.
    TapAt({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
    // Exactly one: the earlier tap was taken by the form and not held back for the scene.
    EXPECT_EQ(clicks, 1);
}

TEST_F(StartupTest, NoConsentRequiredMeansNoFormAndTheMenuSoon) {
    platform::ads::Settings().consentRequired = false;
    BootToStart();
    float answered = Until([&] { return Controller()->AdRequectDelayTime < 0; });
    EXPECT_EQ(local.consent->formsShown(), 0);
    EXPECT_TRUE(log->Contains("A2 False"));
    EXPECT_FALSE(startup::StartScript::PrivacyButtonFlag);
    float toMenu = Until([&] { return scene() == "Menu"; });
    EXPECT_NEAR(toMenu, 1.01f, 2 * kDt);
    EXPECT_LT(answered + toMenu, 2.0f);

    // Privacy options reported as required keep the button even without a consent form.
    engine::World::Current().Reset();
    // The platform stays installed and consentRequired is still false; only the world, the statics
    // and the log start again.
    startup::StartScript::ResetStatics();
    log->Clear();
    platform::ads::Settings().privacyOptions = platform::ads::PrivacyOptions::Required;
    BootToStart();
    Until([&] { return Controller()->AdRequectDelayTime < 0; });
    EXPECT_TRUE(log->Contains("A2 True"));
    EXPECT_TRUE(startup::StartScript::PrivacyButtonFlag);
}

TEST_F(StartupTest, UpdateFailureStartsAdsAnywayAndKeepsTheFullWait) {
    platform::ads::Settings().network = false;
    BootToStart();
    Until([&] { return Controller()->AdRequectDelayTime < 0; });
    std::string text = "Network error: the consent information could not be fetched. (code 2, domain consent.local)";
    EXPECT_TRUE(LoggedError(text));
    // LoggedError compares whole lines, so the plain text and the one with its prefix are two
    // separate entries.
    EXPECT_TRUE(LoggedError("6666 " + text));
    EXPECT_FALSE(startup::StartScript::PrivacyButtonFlag);
    EXPECT_EQ(local.ads->initializeCount(), 2);
    EXPECT_EQ(local.consent->formsShown(), 0);
    // The wait is not shortened: the menu comes at 7 s after "Start".
    Until([&] { return scene() == "Menu"; });
    // 0.1 s in "StartAtt" and 7 s in "Start" make 7.1 s on the engine clock.
    EXPECT_NEAR(engine::Time::time(), 7.1f, 3 * kDt);
}

TEST_F(StartupTest, FormFailureIsLoggedAndTreatedAsCompletion) {
    platform::ads::Settings().formError = platform::ads::ConsentError::Timeout;
    BootToStart();
    Until([&] { return Controller()->AdRequectDelayTime < 0; });
    EXPECT_TRUE(LoggedError("A1 Timeout: the consent service did not answer in time. (code 4, domain consent.local)"));
    EXPECT_FALSE(startup::StartScript::PrivacyButtonFlag);
    EXPECT_EQ(local.ads->initializeCount(), 2);
    // After an error the gate opens and ads start, but the wait runs on from 7 s, of which less
    // than one second has gone by.
    EXPECT_GT(startup::StartScript::StartTime, 6.0f);  // not shortened
    // "A2" is logged when the flow ends without error, so it must be absent here.
    EXPECT_EQ(LineStarting("A2 "), "");
}

TEST_F(StartupTest, RefusedConsentShowsTheMenuAsSoonAsConsentAndAdsAreNotPersonalised) {
    BootToStart();
    Until([&] { return Find("AdsOverlay/AdsConsentForm") != nullptr; });
    Tap("AdsOverlay/AdsConsentForm/Card/DoNotConsentButton");
    Frames(1, kDt);
    // Read after the answering frame, so the difference below leaves out the time spent waiting
    // for the form.
    const float answered = engine::Time::time();
    EXPECT_EQ(local.consent->decision(), LocalConsent::Decision::Refused);
    EXPECT_TRUE(local.consent->CanRequestAds());
    EXPECT_FALSE(local.consent->Personalized());
    EXPECT_FLOAT_EQ(Controller()->AdRequectDelayTime, -1.0f);
    EXPECT_TRUE(log->Contains("A2 True"));  // the privacy button lets the player change their mind
    EXPECT_EQ(local.ads->initializeCount(), 2);
    Until([&] { return scene() == "Menu"; });
    EXPECT_NEAR(engine::Time::time() - answered, 1.01f, 3 * kDt);

    startup::StartScript::InterstitialReloadFlag = true;
    Seconds(1.0f);
    EXPECT_NE(LineStarting("Interstitial ad loaded with response : "), "");
    EXPECT_NE(LineStarting("Interstitial ad loaded with response : ").find("Personalized: false"), std::string::npos);
}

TEST_F(StartupTest, RefusedConsentKeepsTheGateClosedForThirtySecondsWhenSetSo) {
    platform::ads::Settings().adsAfterRefusal = false;
    BootToStart();
    Until([&] { return Find("AdsOverlay/AdsConsentForm") != nullptr; });
    Tap("AdsOverlay/AdsConsentForm/Card/DoNotConsentButton");
    Frames(2, kDt);
    EXPECT_EQ(local.consent->decision(), LocalConsent::Decision::Refused);
    EXPECT_FALSE(local.consent->CanRequestAds());
    EXPECT_TRUE(startup::StartScript::PrivacyButtonFlag);  // unchanged from the start of the flow
    EXPECT_EQ(local.ads->initializeCount(), 0);
    EXPECT_EQ(LineStarting("A2 "), "");

    // The privacy button and a reload wait behind the gate.
    startup::StartScript::CallShowPrivacyFlag = true;
    startup::StartScript::InterstitialReloadFlag = true;
    Until([&] { return scene() == "Menu"; });
    // Each Until call has a limit of its own, 40 s, so waiting first for the menu leaves enough
    // for the gate, which opens 30 s after "Start": 0.1 + 30 = 30.1 s.
    EXPECT_NEAR(engine::Time::time(), 7.1f, 3 * kDt);
    Until([&] { return Count("Reload  Interstitial ") > 0; });
    EXPECT_NEAR(engine::Time::time(), 30.1f, 3 * kDt);
    EXPECT_TRUE(startup::StartScript::CallShowPrivacyFlag);  // one flag per idle frame
    // Ads are requested all the same, but nothing listens to app-state changes.
    Until([&] { return local.ads->loadCount() > 0; });
    // The listener is added when ads are started through a finished flow; here the gate opened by
    // time alone, so the notification must leave no log line.
    EXPECT_EQ(local.ads->appStateListenerCount(), 0u);
    local.ads->NotifyAppState(true);
    Frames(1, kDt);
    EXPECT_EQ(Count("App State is Foreground"), 0);
}

TEST_F(StartupTest, PrivacyButtonErasesConsentAndRunsTheFlowAgain) {
    BootToStart();
    Until([&] { return Find("AdsOverlay/AdsConsentForm") != nullptr; });
    Tap("AdsOverlay/AdsConsentForm/Card/ConsentButton");
    Until([&] { return scene() == "Menu"; });
    Seconds(0.5f);
    // Emptied so that the first entries below are those of the button.
    log->Clear();

    startup::StartScript::CallShowPrivacyFlag = true;
    Frames(1, kDt);
    auto texts = log->Texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "CallShowPrivacyFlag 9000");
    EXPECT_EQ(texts[1], "CallShowPrivacyFlag 9000aaaa");
    EXPECT_FALSE(startup::StartScript::CallShowPrivacyFlag);
    EXPECT_EQ(local.consent->decision(), LocalConsent::Decision::None);
    EXPECT_TRUE(startup::StartScript::PrivacyButtonFlag);

    Until([&] { return Find("AdsOverlay/AdsConsentForm") != nullptr; });
    ASSERT_NE(Find("AdsOverlay/AdsConsentForm"), nullptr);
    EXPECT_EQ(local.consent->formsShown(), 2);
    engine::World::Current().LoadSceneNow("StartupTestScene");  // the player went on meanwhile
    // The form and the controller are not part of the scene, so both outlast the load and the tap
    // still finds its button.
    Tap("AdsOverlay/AdsConsentForm/Card/ConsentButton");
    Frames(1, kDt);
    EXPECT_TRUE(log->Contains("A2 True"));
    float toMenu = Until([&] { return scene() == "Menu"; });
    EXPECT_NEAR(toMenu, 1.01f, 3 * kDt);
    // Two starts for each of the two flows. Listeners add up as well: the second flow adds one and
    // leaves the first in place.
    EXPECT_EQ(local.ads->initializeCount(), 4);
    EXPECT_EQ(local.ads->appStateListenerCount(), 2u);
}

TEST_F(StartupTest, ProgressBarFillsWithTheWait) {
    BootToStart();
    Frames(1, kDt);
    engine::GameObject* bar = Find("Canvas/ProgressBar");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetComponent<play::TimeBarScript>(), nullptr);
    Seconds(3.5f);
    // With 3.5 s left of 7 this is (7 - 3.5) / 7 = 0.5. The form stays unanswered, so nothing has
    // cut the wait short.
    float expected =
        (startup::StartScript::StartTimeOrg - startup::StartScript::StartTime) / startup::StartScript::StartTimeOrg;
    EXPECT_NEAR(bar->transform()->localScale().x, expected, 0.01f);
    // Bounds the expected value itself, because the comparison above would also hold if bar and
    // timer both stood still.
    EXPECT_NEAR(expected, 0.5f, 0.03f);
}

TEST_F(StartupTest, ControllerFieldsAreSharedByName) {
    // The names are looked up as text at run time, so the compiler does not notice a misspelt or
    // dropped one; this list does.
    for (const char* name : {"InterstitialShowFlag",  "InterstitialReloadFlag",
                             "InterstitialCloseFlag", "BannerViewReloadFlag",
                             "BannerViewCloseFlag",   "RewarShowFlag",
                             "RewarReloadFlag",       "RewarCloseFlag",
                             "CallShowPrivacyFlag",   "LangZhFlag",
                             "StartTimeOrg",          "StartTime",
                             "PrivacyButtonFlag",     "RewardType",
                             "RewardAmount",          "RewardStatus",
                             "GetRewardAmountFlag",   "AD_BANNER_ID",
                             "AD_INTER_ID",           "AD_OPEN_ID",
                             "AD_REWARD_ID",          "APPID"})
        EXPECT_TRUE(engine::SharedFields::Exists(std::string("StartScript.") + name)) << name;
    // Set parses the text into the field's own type, and the change is seen through the C++
    // static: both names reach one variable.
    ASSERT_TRUE(engine::SharedFields::Set("StartScript.BannerViewCloseFlag", "true"));
    EXPECT_TRUE(startup::StartScript::BannerViewCloseFlag);
    ASSERT_TRUE(engine::SharedFields::Set("StartScript.RewardAmount", "2.5"));
    EXPECT_DOUBLE_EQ(startup::StartScript::RewardAmount, 2.5);
    EXPECT_EQ(*engine::SharedFields::Get("StartScript.AD_BANNER_ID"), "ca-app-pub-3940256099942544/6300978111");
}
