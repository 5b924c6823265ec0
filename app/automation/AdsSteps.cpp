/*
 * Builds three driver steps and registers them by name. Each has a usage line, a check that
 * accepts or rejects the argument words, and a run that does the work and reports failure through
 * its error string. The run functions index the arguments and ignore the parsers' results, so they
 * need arguments that check has accepted.
 */
#include "app/automation/AdsSteps.h"

#include <cstdio>
#include <cstdlib>

#include "app/automation/DriverContext.h"
#include "platform/ads/LocalAds.h"

namespace app {

namespace {

namespace pads = platform::ads;

// The whole text must be a number from 0 up to but not including 1e9: "1.5" passes, "1.5s" leaves
// end on the 's' and fails. Empty text needs its own test because end then already points at the
// terminator. NaN fails the comparisons.
bool ParseSeconds(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && value >= 0.0 && value < 1e9;
}

// Digits only, so signs and spaces fail; at most six of them, so the value stays within 999999 and
// cannot overflow. On failure value is left untouched.
bool ParseCount(const std::string& text, long& value) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

const char* Title(pads::AdsSettings::Format f) {
    return f == pads::AdsSettings::Format::AppOpen ? "app-open" : "interstitial";
}

ExtraStep AdsSettingStep() {
    ExtraStep step;
    step.usage = "ads KEY=VALUE";
    step.check = [](const std::vector<std::string>& args, std::string& error) {
        if (args.size() == 1 && args[0].find('=') != std::string::npos) return true;
        error = "expected 'ads KEY=VALUE'";
        return false;
    };
    step.run = [](DriverContext&, const std::vector<std::string>& args, std::string& error) {
        // Splits at the first '=', so the value may hold more of them: "a=b=c" gives "a" and
        // "b=c".
        const size_t eq = args[0].find('=');
        return pads::ApplyAdsOption(args[0].substr(0, eq), args[0].substr(eq + 1), error);
    };
    return step;
}

ExtraStep CloseAdsStep() {
    ExtraStep step;
    step.usage = "close-ads";
    step.check = [](const std::vector<std::string>& args, std::string& error) {
        if (args.empty()) return true;
        error = "expected 'close-ads'";
        return false;
    };
    step.run = [](DriverContext& ctx, const std::vector<std::string>&, std::string&) {
        pads::CloseOverlays();
        ctx.RunFrames(1);
        return true;
    };
    return step;
}

ExtraStep ExpectApartStep() {
    ExtraStep step;
    step.usage = "expect-ads-apart SECONDS [COUNT]";
    step.check = [](const std::vector<std::string>& args, std::string& error) {
        double s;
        long n;
        if ((args.size() == 1 || args.size() == 2) && ParseSeconds(args[0], s) &&
            (args.size() == 1 || ParseCount(args[1], n)))
            return true;
        error = "expected 'expect-ads-apart SECONDS [COUNT]'";
        return false;
    };
    step.run = [](DriverContext& ctx, const std::vector<std::string>& args, std::string& error) {
        double apart = 0.0;
        // Stays 0 when COUNT is left out, and the test on the number of ads then passes even with
        // none shown.
        long least = 0;
        ParseSeconds(args[0], apart);
        if (args.size() == 2) ParseCount(args[1], least);
        auto ads = pads::InstalledLocalAds().ads;
        if (!ads) {
            error = "no advertising platform is installed (start with 'startup')";
            return false;
        }
        long count = 0;
        const pads::LocalMobileAds::Shown* last = nullptr;
        char line[200];
        std::string when;
        for (const auto& shown : ads->shownAds()) {
            // Rewarded ads are neither counted nor remembered in last, so the gap is measured
            // between the ads on either side of them.
            if (shown.format == pads::AdsSettings::Format::Rewarded) continue;
            ++count;
            // With 30 asked, an ad closed at 100.0 and the next opened at 125.0 fail with a gap of
            // 25; a gap of exactly 30 passes.
            if (last && last->closed && shown.opened - *last->closed < apart) {
                std::snprintf(line, sizeof line,
                              "an %s ad opened at %.1f s, %.1f s after the last one closed (at %.1f s)",
                              Title(shown.format), shown.opened, shown.opened - *last->closed, *last->closed);
                error = line;
                return false;
            }
            // Only an ad with a successor is judged here: the latest one may still be open.
            if (last && !last->closed) {
                std::snprintf(line, sizeof line, "an %s ad opened at %.1f s over one still on show",
                              Title(shown.format), shown.opened);
                error = line;
                return false;
            }
            last = &shown;
            std::snprintf(line, sizeof line, "%s%s at %.1f s", when.empty() ? "" : ", ", Title(shown.format),
                          shown.opened);
            when += line;
        }
        if (count < least) {
            error = std::to_string(count) + " full-screen ads showed, expected at least " + std::to_string(least);
            return false;
        }
        // The buffer can be reused for the current time, as when holds its own copy of the text.
        std::snprintf(line, sizeof line, "%.1f", ads->Now());
        ctx.out() << "full-screen ads by " << line << " s: " << count << " (" << when << "), each at least " << args[0]
                  << " s after the last closed" << std::endl;
        return true;
    };
    return step;
}

}  // namespace

void RegisterAdsSteps() {
    RegisterDriverStep("ads", AdsSettingStep());
    RegisterDriverStep("close-ads", CloseAdsStep());
    RegisterDriverStep("expect-ads-apart", ExpectApartStep());
}

}  // namespace app
