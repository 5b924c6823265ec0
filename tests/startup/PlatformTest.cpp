// The local platform's own rules: its settings file and options, the banner size formula, the
// stored consent answer, and the main-thread dispatcher it answers through.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/Dispatcher.h"
#include "engine/Screen.h"
#include "tests/startup/StartupFixture.h"

using namespace startup_tests;
using platform::ads::LocalConsent;
namespace pads = platform::ads;

namespace {

// Gives a test an empty directory that lives as long as the object, for the settings and consent
// files. Tests that use it write files there, load them through the platform's functions and
// compare the resulting settings, decision and log lines; the rest drive the dispatcher, banner
// sizes, options and the unattended form directly. Settings are global and `local` is one platform
// instance, so a test that plays several starts resets the settings or the world, or installs the
// platform again, in between. The store file is what carries an answer from one instance to the
// next.
class TempDir {
public:
    // Takes its name from the running test, so it must be made inside a test body, where
    // current_test_info() is not null. Two objects in one test would share the path, and the
    // second would empty the first's directory.
    TempDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("tritile-startup-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    // remove_all deletes links themselves and not their targets, so links to /dev/zero or to a
    // sibling file can be left here.
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string path() const { return path_.string(); }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(path_ / name) << text; }

private:
    std::filesystem::path path_;
};

}  // namespace

TEST_F(StartupTest, DispatcherAnswersInALaterFrameAfterItsDelay) {
    std::vector<std::string> ran;
    engine::Dispatcher::Post([&] { ran.push_back("now"); });
    engine::Dispatcher::Post([&] { ran.push_back("half"); }, 0.5f);
    EXPECT_TRUE(ran.empty());          // never inside the call
    engine::Time::SetTimeScale(0.0f);  // unscaled time: a paused game still hears its platform
    Frames(1, kDt);
    EXPECT_EQ(ran, std::vector<std::string>{"now"});
    engine::Dispatcher::Post([&] {
        ran.push_back("chained");
        // Posted while the queue is being served, so it waits for the following frame; a callback
        // that posts itself again therefore cannot hold up one frame for ever.
        engine::Dispatcher::Post([&] { ran.push_back("next frame"); });
    });
    Frames(1, kDt);
    EXPECT_EQ(ran.back(), "chained");
    Frames(1, kDt);
    EXPECT_EQ(ran.back(), "next frame");
    Frames(26, kDt);  // 29 frames so far: 0.483 s
    EXPECT_EQ(ran.back(), "next frame");
    Frames(1, kDt);  // the 30th frame makes 0.5 s
    EXPECT_EQ(ran.back(), "half");
    engine::Time::SetTimeScale(1.0f);
    engine::Dispatcher::Post([&] { ran.push_back("dropped"); });
    // Reset throws away what is still queued; otherwise the callback posted without delay would
    // run in the next frame.
    engine::World::Current().Reset();
    Frames(2, kDt);
    EXPECT_EQ(ran.back(), "half");
}

// Pixels become dp as px * 160 / dpi, rounded down: 1080 at 420 dpi is 411 dp. The height is the
// smallest of width * 50 / 320, 15 % of the screen height in dp and 90, but not less than 50. For
// 400 x 300 at 160 dpi these are 62.5, 45 and 90; 45 is raised to 50.
TEST_F(StartupTest, AnchoredAdaptiveBannerSize) {
    struct Case {
        int w, h;
        float dpi;
        int widthDp, heightDp;
    };
    const Case cases[] = {
        {1080, 2400, 420, 411, 64},                             // portrait phone: 411 * 50 / 320
        {720, 1280, 320, 360, 56},  {720, 1280, 160, 720, 90},  // capped at 90
        {2400, 1080, 420, 914, 61},                             // landscape: 15 % of 411 dp high
        {960, 540, 240, 640, 54},                               // 15 % of 360 is 54
        {640, 360, 160, 640, 54},   {400, 300, 160, 400, 50},   // at least 50
    };
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        engine::Screen::SetDpi(c.dpi);
        auto size =
            local.ads->GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(engine::ads::AdSize::kFullWidth);
        EXPECT_EQ(size.width, c.widthDp) << c.w << "x" << c.h << "@" << c.dpi;
        EXPECT_EQ(size.height, c.heightDp) << c.w << "x" << c.h << "@" << c.dpi;
    }
    engine::Screen::SetSize(1080, 2400);
    engine::Screen::SetDpi(420);
    // An explicit width takes the place of the screen's: 320 * 50 / 320 = 50, where the full 411
    // dp would give 64.
    EXPECT_EQ(local.ads->GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(320).height, 50);
}

TEST_F(StartupTest, SettingsFileAppliesWhatIsRightAndNamesWhatIsWrong) {
    TempDir dir;
    dir.Write("ads.json", R"({
        "bannerId": "ca-app-pub-1234567890123456/1111111111",
        "interstitialId": "not an id",
        "fill": false,
        "latency": -1,
        "interstitial": {"fill": true, "latency": 2},
        "consentRequired": "yes",
        "privacyOptions": "not-required",
        "colour": "red"
    })");
    // False means that something in the file was wrong, not that nothing was applied: each entry
    // stands or falls by itself.
    EXPECT_FALSE(pads::LoadAdsSettings(dir.path()));
    const auto& s = pads::Settings();
    EXPECT_EQ(s.identifiers.bannerUnitId, "ca-app-pub-1234567890123456/1111111111");
    EXPECT_EQ(s.identifiers.interstitialUnitId, "");
    EXPECT_FALSE(s.fill);
    EXPECT_FLOAT_EQ(s.latency, 0.5f);
    // A value under a format's own name wins over the general one; Banner has none and falls back
    // to the general `fill`, false.
    EXPECT_TRUE(s.FillFor(pads::AdsSettings::Format::Interstitial));
    EXPECT_FALSE(s.FillFor(pads::AdsSettings::Format::Banner));
    EXPECT_FLOAT_EQ(s.LatencyFor(pads::AdsSettings::Format::Interstitial), 2.0f);
    // Here "yes" is a JSON string and not a boolean, so it is refused, while the command line,
    // where every value is text, takes "no".
    EXPECT_TRUE(s.consentRequired);
    EXPECT_EQ(s.privacyOptions, pads::PrivacyOptions::NotRequired);
    auto path = pads::AdsSettingsPath(dir.path());
    EXPECT_TRUE(LoggedError(
        path + ": \"interstitialId\" must be an ad unit id, ca-app-pub-<16 digits>/<10 digits>; keeping its default"));
    EXPECT_TRUE(LoggedError(path + ": \"latency\" must be between 0 and 60 seconds; keeping its default"));
    EXPECT_TRUE(LoggedError(path + ": \"consentRequired\" must be true or false; keeping its default"));
    EXPECT_NE(LineStarting(path + ": unknown setting \"colour\", ignored"), "");

    // The ids reach the start-up controller; empty ones leave its defaults.
    startup::StartScript::ApplyIdentifiers(s.identifiers);
    EXPECT_EQ(startup::StartScript::AD_BANNER_ID, "ca-app-pub-1234567890123456/1111111111");
    EXPECT_EQ(startup::StartScript::AD_INTER_ID, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(startup::StartScript::AD_REWARD_ID, "ca-app-pub-3940256099942544/5224354917");

    // Not JSON at all: one line, and the defaults stay.
    pads::ResetSettings();
    log->Clear();
    dir.Write("ads.json", "{ fill: no");
    EXPECT_FALSE(pads::LoadAdsSettings(dir.path()));
    EXPECT_TRUE(LoggedError(path + " is not a JSON object of settings; using the default advertising settings"));
    EXPECT_EQ(log->Lines().size(), 1u);
    EXPECT_TRUE(pads::Settings().fill);

    // No file: the defaults, silently.
    std::filesystem::remove(path);
    log->Clear();
    EXPECT_TRUE(pads::LoadAdsSettings(dir.path()));
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(StartupTest, CommandLineOptions) {
    struct Case {
        const char* key;
        const char* value;
        const char* error;  // "" for accepted
    };
    // The cases build on one another: settings are global and not reset between rows, so for
    // several keys a refused value follows an accepted one and must leave it in place. The checks
    // after the loop see `fill` false although "maybe" came after "false". The long row of nines
    // is too large for a signed 64-bit integer.
    const Case cases[] = {
        {"fill", "false", ""},
        {"interstitial.loadError", "no-fill", ""},
        {"latency", "0.25", ""},
        {"consentRequired", "no", ""},
        {"formAnswer", "consent", ""},
        {"adsAfterRefusal", "false", ""},
        {"adsAfterRefusal", "never", "advertising setting 'adsAfterRefusal' must be true or false, not 'never'"},
        {"appId", "ca-app-pub-3940256099942544~3347511713", ""},
        {"fill", "maybe", "advertising setting 'fill' must be true or false, not 'maybe'"},
        {"latency", "soon", "advertising setting 'latency' must be a number of seconds, not 'soon'"},
        {"updateError", "flood",
         "advertising setting 'updateError' must be one of none, internal, network, invalid-operation, timeout, not "
         "'flood'"},
        {"appId", "ca-app-pub-3940256099942544/3347511713",
         "advertising setting 'appId' must be an application id, ca-app-pub-<16 digits>~<10 digits>, not "
         "'ca-app-pub-3940256099942544/3347511713'"},
        {"currency", "usd", "advertising setting 'currency' must be three capital letters, such as USD, not 'usd'"},
        {"paidMicros", "99999999999999999999",
         "advertising setting 'paidMicros' must be a whole number, 0 or more, not '99999999999999999999'"},
    };
    for (const Case& c : cases) {
        std::string error;
        bool ok = pads::ApplyAdsOption(c.key, c.value, error);
        EXPECT_EQ(ok, std::string(c.error).empty()) << c.key << "=" << c.value;
        EXPECT_EQ(error, c.error) << c.key << "=" << c.value;
    }
    std::string error;
    EXPECT_FALSE(pads::ApplyAdsOption("volume", "3", error));
    EXPECT_EQ(
        error.rfind("unknown advertising setting 'volume' (known: adsAfterRefusal, appId, appOpenExpirySeconds", 0), 0u)
        << error;
    const auto& s = pads::Settings();
    EXPECT_FALSE(s.fill);
    EXPECT_EQ(s.LoadErrorFor(pads::AdsSettings::Format::Interstitial), pads::LoadError::NoFill);
    EXPECT_EQ(s.LoadErrorFor(pads::AdsSettings::Format::Banner), pads::LoadError::None);
    EXPECT_FLOAT_EQ(s.latency, 0.25f);
    EXPECT_FALSE(s.consentRequired);
    EXPECT_EQ(s.formAnswer, pads::FormAnswer::Consent);
    EXPECT_FALSE(s.adsAfterRefusal);
}

TEST_F(StartupTest, ConsentAnswerIsKeptForTheNextRunUntilReset) {
    TempDir dir;
    const std::string store = pads::ConsentStorePath(dir.path());
    local = pads::InstallLocalAds(store);
    BootToStart();
    Until([&] { return Find("AdsOverlay/AdsConsentForm") != nullptr; });
    Tap("AdsOverlay/AdsConsentForm/Card/ConsentButton");
    Frames(1, kDt);
    ASSERT_TRUE(std::filesystem::exists(store));

    // The next run: the answer is found, no form, ads allowed.
    engine::World::Current().Reset();
    // Statics outlive the world, so both are reset to imitate a new process; just the file at
    // `store` carries over.
    startup::StartScript::ResetStatics();
    local = pads::InstallLocalAds(store);
    EXPECT_TRUE(local.consent->CanRequestAds());
    log->Clear();
    BootToStart();
    Until([&] { return Controller()->AdRequectDelayTime < 0; });
    EXPECT_EQ(local.consent->formsShown(), 0);
    EXPECT_EQ(local.consent->consentStatus(), engine::ads::ConsentStatus::Obtained);
    EXPECT_TRUE(log->Contains("A2 True"));

    local.consent->Reset();
    EXPECT_FALSE(std::filesystem::exists(store));
    EXPECT_FALSE(local.consent->CanRequestAds());

    // An answer that cannot be read means asking again.
    dir.Write("ads-consent.json", "{\"decision\": 7}");
    local = pads::InstallLocalAds(store);
    EXPECT_EQ(local.consent->decision(), LocalConsent::Decision::None);
    EXPECT_TRUE(LoggedError(store + " holds no readable consent answer; the player will be asked again"));

    // A stored refusal: no form at the next start either, and the menu as soon as after consent.
    dir.Write("ads-consent.json", "{\"decision\": \"refused\"}");
    engine::World::Current().Reset();
    startup::StartScript::ResetStatics();
    local = pads::InstallLocalAds(store);
    BootToStart();
    // Taken when "Start" has just been built, so the difference is the wait itself: under 2 s,
    // where the full wait is 7 s.
    const float started = engine::Time::time();
    Until([&] { return scene() == "Menu"; });
    EXPECT_EQ(local.consent->formsShown(), 0);
    EXPECT_LT(engine::Time::time() - started, 2.0f);
    EXPECT_FALSE(local.consent->Personalized());
}

// With `formAnswer` set, the form is shown and answered without a tap: it counts in formsShown()
// and is gone again within the second.
TEST_F(StartupTest, UnattendedFormAnswerAndFormRules) {
    pads::Settings().formAnswer = pads::FormAnswer::Refuse;
    BootToStart();
    Seconds(1.0f);
    EXPECT_EQ(local.consent->formsShown(), 1);
    EXPECT_EQ(local.consent->decision(), LocalConsent::Decision::Refused);
    EXPECT_EQ(Find("AdsOverlay/AdsConsentForm"), nullptr);

    // The privacy options form exists only where it is required.
    std::optional<engine::ads::FormError> answer;
    // An empty `answer` means success but is also its starting value, so `called` tells an answer
    // without error from no answer.
    bool called = false;
    local.consent->ShowPrivacyOptionsForm([&](std::optional<engine::ads::FormError> e) {
        called = true;
        answer = e;
    });
    Seconds(0.5f);
    EXPECT_TRUE(called);
    EXPECT_FALSE(answer);  // required where consent is: shown and answered (refuse again)
    pads::Settings().privacyOptions = pads::PrivacyOptions::NotRequired;
    // An update is run after the setting changes, so that the second request meets the new status.
    local.consent->Update({}, nullptr);
    Seconds(0.5f);
    called = false;
    local.consent->ShowPrivacyOptionsForm([&](std::optional<engine::ads::FormError> e) {
        called = true;
        answer = e;
    });
    Frames(1, kDt);
    // Refused in the next frame, with no form to wait for; the ASSERTs come first because `answer`
    // is dereferenced below.
    ASSERT_TRUE(called);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->code, 3);
}

TEST_F(StartupTest, HostileSettingsAndConsentFilesCannotHangFloodOrRedirect) {
    TempDir dir;
    const std::string settings = pads::AdsSettingsPath(dir.path());
    const std::string consent = dir.path() + "/ads-consent.json";

    // A FIFO would block the start for ever, a huge file would take its memory.
    struct Hostile {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* why;
    } kinds[] = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "it is not a plain file"},
        {"link to a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "it is not a plain file"},
        {"too large",
         [](const std::string& p) { std::ofstream(p) << std::string(pads::kMaxAdsSettingsBytes + 1, ' '); },
         "it is larger than"},
    };
    for (auto& k : kinds) {
        SCOPED_TRACE(k.name);
        // mkfifo and create_symlink fail on a name that exists, and a stream opened on the
        // leftover link would write to the device instead of making a file.
        for (const std::string& p : {settings, consent}) std::filesystem::remove(p);
        k.make(settings);
        k.make(consent);
        log->Clear();
        EXPECT_FALSE(pads::LoadAdsSettings(dir.path()));
        EXPECT_NE(LineStarting("Cannot read " + settings + ": " + k.why), "");
        // Opening a FIFO that has no writer blocks a plain read, so getting past this call is part
        // of the test.
        local = pads::InstallLocalAds(consent);
        EXPECT_EQ(local.consent->decision(), LocalConsent::Decision::None);
    }

    // Many unknown keys: a line each up to a cap, a count of the rest, the known list once.
    std::string many = "{";
    for (int i = 0; i < 5000; ++i) many += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\": 1";
    std::filesystem::remove(settings);
    dir.Write("ads.json", many + "}");
    log->Clear();
    EXPECT_FALSE(pads::LoadAdsSettings(dir.path()));
    EXPECT_LE(log->Lines().size(), 25u);
    // 5000 - 4980 = 20 keys get a line of their own; the summary and the known list still fit
    // under the limit of 25 lines.
    EXPECT_TRUE(LoggedError(settings + ": 4980 more unknown settings, ignored"));
    size_t listed = 0;
    // A known setting's name appears in the list of known settings, so counting lines with it
    // counts how often the list was printed.
    for (auto& line : log->Lines()) listed += line.text.find("bannerId") != std::string::npos;
    EXPECT_EQ(listed, 1u);

    // The answer replaces a link planted at its name, or at the old temporary name, and
    // never writes through it.
    const std::string outside = dir.path() + "/outside.txt";
    dir.Write("outside.txt", "precious");
    std::filesystem::remove(consent);
    std::filesystem::create_symlink(outside, consent);
    std::filesystem::create_symlink(outside, consent + ".tmp");
    local = pads::InstallLocalAds(consent);
    pads::Settings().formAnswer = pads::FormAnswer::Consent;
    BootToStart();
    Until([&] { return local.consent->decision() != LocalConsent::Decision::None; });
    std::ifstream kept(outside);
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "precious");
    EXPECT_FALSE(std::filesystem::is_symlink(consent));
    // A new instance reads the file back, which proves that the answer itself was written and not
    // just the link removed.
    EXPECT_EQ(pads::InstallLocalAds(consent).consent->decision(), LocalConsent::Decision::Consented);
}
