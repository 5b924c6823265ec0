/*
 * Holds the one process-wide set of advertising settings and fills it from a JSON file or from
 * command-line texts. Both routes look a name up in the table that Keys() builds, where each entry
 * carries a setter that checks a JSON value and writes it straight into the live settings. A
 * file's values reach the setters as parsed, while a command-line text is first turned into JSON
 * by FromText according to the entry's kind. A setter returns an empty string on success and
 * otherwise the end of an error sentence, which the caller completes with the source or the key. A
 * refused value leaves its setting untouched, and values applied before it stay applied.
 */
#include "platform/ads/AdsSettings.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"
#include "engine/SafeFile.h"

namespace platform::ads {

using nlohmann::json;

namespace {

// Built on the first call and kept for the whole run. The setters in Keys() hold raw pointers into
// this object, so it may be overwritten but never replaced by another object.
AdsSettings& Live() {
    static AdsSettings settings;
    return settings;
}

// The size test comes first so that the loop can't index past the end of a short text.
bool AllDigits(const std::string& s, size_t from, size_t count) {
    if (s.size() < from + count) return false;
    for (size_t i = from; i < from + count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

// The prefix has 11 characters, so a valid id has 11 + 16 + 1 + 10 = 38: digits at 11 to 26, the
// separator at 27 and digits at 28 to 37. The length is compared first, which keeps the index of
// the separator within the text.
bool PublisherIdWith(const std::string& id, char separator) {
    static const std::string prefix = "ca-app-pub-";
    // prefix, 16 digits, separator, 10 digits
    return id.size() == prefix.size() + 16 + 1 + 10 && id.compare(0, prefix.size(), prefix) == 0 &&
           AllDigits(id, prefix.size(), 16) && id[prefix.size() + 16] == separator &&
           AllDigits(id, prefix.size() + 17, 10);
}

// Tells FromText how to read a command-line text. Integer is apart from Number because strtod
// yields a floating-point value, which the setter of a whole-number key refuses even when it has
// no fraction.
enum class Kind { Bool, Number, Integer, Text, Choice };

// One entry of the settings table. The kind matters to command-line texts alone; a value from a
// file goes directly to the setter, which must therefore check the type itself.
struct Key {
    Kind kind;
    std::string help;
    // Sets the value or returns what is wrong with it.
    std::function<std::string(const json&)> set;
};

// Matches the text exactly, case included, and lists the accepted names when nothing matches. The
// choices are copied into the returned function, so a temporary list may be passed, but the target
// is kept as a pointer and has to outlive it.
template <class E>
std::function<std::string(const json&)> ChoiceSetter(E* target, std::vector<std::pair<std::string, E>> choices) {
    return [target, choices](const json& v) -> std::string {
        std::string names;
        if (v.is_string()) {
            for (auto& [name, value] : choices)
                if (v.get<std::string>() == name) {
                    *target = value;
                    return "";
                }
        }
        for (auto& [name, value] : choices) names += (names.empty() ? "" : ", ") + name;
        return "must be one of " + names;
    };
}

// Lets ChoiceSetter check into a local value and fills the optional only on success. A refused
// text thus leaves the optional as it was, instead of setting it to a value-initialised choice.
template <class E>
std::function<std::string(const json&)> OptionalChoiceSetter(std::optional<E>* target,
                                                             std::vector<std::pair<std::string, E>> choices) {
    return [target, choices](const json& v) -> std::string {
        E value{};
        std::string why = ChoiceSetter(&value, choices)(v);
        if (why.empty()) *target = value;
        return why;
    };
}

std::function<std::string(const json&)> BoolSetter(bool* target) {
    return [target](const json& v) -> std::string {
        if (!v.is_boolean()) return "must be true or false";
        *target = v.get<bool>();
        return "";
    };
}

// Once assigned, the optional overrides the general setting even when it holds false. JSON null is
// refused like any other non-boolean, so no value given here clears the override again.
std::function<std::string(const json&)> OptionalBoolSetter(std::optional<bool>* target) {
    return [target](const json& v) -> std::string {
        if (!v.is_boolean()) return "must be true or false";
        *target = v.get<bool>();
        return "";
    };
}

// Accepts whole and fractional JSON numbers from 0 to max, both ends included. On failure `out` is
// not written, so callers may read it only when the returned text is empty.
std::string CheckSeconds(const json& v, double max, double& out) {
    if (!v.is_number()) return "must be a number of seconds";
    double d = v.get<double>();
    // The finite test is needed because NaN compares false with both limits and would otherwise
    // pass. Such values can arrive from the command line, where strtod accepts "nan" and "inf".
    if (!std::isfinite(d) || d < 0 || d > max)
        return "must be between 0 and " + std::to_string(static_cast<int>(max)) + " seconds";
    out = d;
    return "";
}

// The range is checked as a double and the value narrowed to float only afterwards.
std::function<std::string(const json&)> SecondsSetter(float* target, double max) {
    return [target, max](const json& v) -> std::string {
        double d;
        std::string why = CheckSeconds(v, max, d);
        if (why.empty()) *target = static_cast<float>(d);
        return why;
    };
}

std::function<std::string(const json&)> OptionalSecondsSetter(std::optional<float>* target, double max) {
    return [target, max](const json& v) -> std::string {
        double d;
        std::string why = CheckSeconds(v, max, d);
        if (why.empty()) *target = static_cast<float>(d);
        return why;
    };
}

// `app` chooses between the two id forms, which differ only in the separator: '~' for an
// application, '/' for an ad unit. An id of the other form is refused, so the two can't be swapped
// by mistake. An empty text skips the form check and is stored as it is.
std::function<std::string(const json&)> IdSetter(std::string* target, bool app) {
    return [target, app](const json& v) -> std::string {
        if (!v.is_string()) return "must be a text";
        std::string id = v.get<std::string>();
        if (!id.empty() && !(app ? IsAppId(id) : IsAdUnitId(id)))
            return app ? "must be an application id, ca-app-pub-<16 digits>~<10 digits>"
                       : "must be an ad unit id, ca-app-pub-<16 digits>/<10 digits>";
        *target = id;
        return "";
    };
}

// Keys() copies this table on its first call, so that call has to come after the globals here are
// initialised. The help text of "loadError" repeats these names by hand and must change with them.
const std::vector<std::pair<std::string, LoadError>> kLoadErrors = {
    {"none", LoadError::None},       {"internal", LoadError::Internal}, {"invalid-request", LoadError::InvalidRequest},
    {"network", LoadError::Network}, {"no-fill", LoadError::NoFill},    {"null-answer", LoadError::NullAnswer},
};
// The help texts of "updateError" and "formError" spell these names out again, so a new one
// belongs there too.
const std::vector<std::pair<std::string, ConsentError>> kConsentErrors = {
    {"none", ConsentError::None},       {"internal", ConsentError::Internal},
    {"network", ConsentError::Network}, {"invalid-operation", ConsentError::InvalidOperation},
    {"timeout", ConsentError::Timeout},
};

// Built against the live settings, whose address never changes.
const std::map<std::string, Key>& Keys() {
    // Built once, on the first call; later calls return the same map. ResetSettings does not
    // disturb it, because the setters point at the settings object and not at its values.
    static const std::map<std::string, Key> keys = [] {
        AdsSettings& s = Live();
        std::map<std::string, Key> k;
        k["appId"] = {Kind::Text, "application id (empty: the game's)", IdSetter(&s.identifiers.appId, true)};
        k["bannerId"] = {Kind::Text, "banner ad unit id", IdSetter(&s.identifiers.bannerUnitId, false)};
        k["interstitialId"] = {Kind::Text, "interstitial ad unit id",
                               IdSetter(&s.identifiers.interstitialUnitId, false)};
        k["appOpenId"] = {Kind::Text, "app-open ad unit id", IdSetter(&s.identifiers.appOpenUnitId, false)};
        k["rewardedId"] = {Kind::Text, "rewarded ad unit id", IdSetter(&s.identifiers.rewardedUnitId, false)};
        k["fill"] = {Kind::Bool, "true: loads get an ad; false: no fill", BoolSetter(&s.fill)};
        k["latency"] = {Kind::Number, "seconds from a load to its answer", SecondsSetter(&s.latency, 60)};
        k["loadError"] = {Kind::Choice, "none, internal, invalid-request, network, no-fill, null-answer",
                          ChoiceSetter(&s.loadError, kLoadErrors)};
        // Each format gets three dotted keys, such as "banner.fill". The setters take addresses
        // inside the live settings, not inside this local array, so they stay valid after it is
        // gone.
        const std::pair<const char*, FormatSettings*> formats[] = {{"banner", &s.banner},
                                                                   {"interstitial", &s.interstitial},
                                                                   {"appOpen", &s.appOpen},
                                                                   {"rewarded", &s.rewarded}};
        for (auto& [name, f] : formats) {
            std::string n = name;
            k[n + ".fill"] = {Kind::Bool, "fill for " + n + " loads", OptionalBoolSetter(&f->fill)};
            k[n + ".latency"] = {Kind::Number, "latency of " + n + " loads", OptionalSecondsSetter(&f->latency, 60)};
            k[n + ".loadError"] = {Kind::Choice, "load error of " + n + " loads",
                                   OptionalChoiceSetter(&f->loadError, kLoadErrors)};
        }
        k["showError"] = {Kind::Bool, "true: full-screen ads fail to show", BoolSetter(&s.showError)};
        k["inspectorError"] = {Kind::Bool, "true: the ad inspector fails to open", BoolSetter(&s.inspectorError)};
        k["network"] = {Kind::Bool, "false: every request fails as without a connection", BoolSetter(&s.network)};
        k["paidMicros"] = {Kind::Integer, "value of each paid event, micro-units", [&s](const json& v) -> std::string {
                               // JSON 5.0 is refused, being a floating-point number. A whole
                               // number above the int64_t range is refused as well: up to 64
                               // unsigned bits it turns negative in the conversion, and beyond
                               // that the parser stores it as floating point.
                               if (!v.is_number_integer() || v.get<int64_t>() < 0)
                                   return "must be a whole number, 0 or more";
                               s.paidMicros = v.get<int64_t>();
                               return "";
                           }};
        k["currency"] = {Kind::Text, "currency code of paid events", [&s](const json& v) -> std::string {
                             if (!v.is_string()) return "must be a text";
                             std::string c = v.get<std::string>();
                             // The length test alone refuses an empty text, for which the loop
                             // below never runs. The cast to unsigned char is needed because
                             // isupper is undefined for negative char values.
                             bool ok = c.size() == 3;
                             for (char ch : c) ok = ok && std::isupper(static_cast<unsigned char>(ch));
                             if (!ok) return "must be three capital letters, such as USD";
                             s.currency = c;
                             return "";
                         }};
        k["rewardAmount"] = {Kind::Number, "amount a rewarded ad grants", [&s](const json& v) -> std::string {
                                 // The type is tested before any get<double>(), which would throw
                                 // on a text or a boolean.
                                 if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
                                     return "must be a number, 0 or more";
                                 s.rewardAmount = v.get<double>();
                                 return "";
                             }};
        k["rewardType"] = {Kind::Text, "type of the reward", [&s](const json& v) -> std::string {
                               if (!v.is_string()) return "must be a text";
                               s.rewardType = v.get<std::string>();
                               return "";
                           }};
        k["expirySeconds"] = {Kind::Number, "age at which interstitial and rewarded ads can no longer show",
                              SecondsSetter(&s.expirySeconds, 1e7)};
        k["appOpenExpirySeconds"] = {Kind::Number, "age at which app-open ads can no longer show",
                                     SecondsSetter(&s.appOpenExpirySeconds, 1e7)};
        k["fullScreen.minInterval"] = {Kind::Number,
                                       "no interstitial or app-open ad within this many seconds of the last "
                                       "full-screen ad closing (default 180; 0: no cap)",
                                       SecondsSetter(&s.fullScreenMinInterval, 1e7)};
        k["appOpen.minBackground"] = {
            Kind::Number,
            "an app-open ad only after this many seconds in the background (default 30; 0: every "
            "return)",
            SecondsSetter(&s.appOpenMinBackground, 1e7)};
        k["consentRequired"] = {Kind::Bool, "true: the player is asked for consent", BoolSetter(&s.consentRequired)};
        k["consentLatency"] = {Kind::Number, "seconds for a consent update or form load",
                               SecondsSetter(&s.consentLatency, 60)};
        k["updateError"] = {Kind::Choice, "none, internal, network, invalid-operation, timeout",
                            ChoiceSetter(&s.updateError, kConsentErrors)};
        k["formError"] = {Kind::Choice, "none, internal, network, invalid-operation, timeout",
                          ChoiceSetter(&s.formError, kConsentErrors)};
        k["formAnswer"] = {Kind::Choice, "ask, consent, refuse",
                           ChoiceSetter(&s.formAnswer, std::vector<std::pair<std::string, FormAnswer>>{
                                                           {"ask", FormAnswer::Ask},
                                                           {"consent", FormAnswer::Consent},
                                                           {"refuse", FormAnswer::Refuse}})};
        k["adsAfterRefusal"] = {Kind::Bool,
                                "true: ads (non-personalised) may be requested after a refusal; false: none",
                                BoolSetter(&s.adsAfterRefusal)};
        k["privacyOptions"] = {Kind::Choice, "auto, unknown, not-required, required",
                               ChoiceSetter(&s.privacyOptions, std::vector<std::pair<std::string, PrivacyOptions>>{
                                                                   {"auto", PrivacyOptions::Auto},
                                                                   {"unknown", PrivacyOptions::Unknown},
                                                                   {"not-required", PrivacyOptions::NotRequired},
                                                                   {"required", PrivacyOptions::Required}})};
        return k;
    }();
    return keys;
}

// A command-line text as the JSON value its key expects; null when it is not one.
json FromText(Kind kind, const std::string& text) {
    // Null can serve as the "not one" mark because no kind yields it for a readable text: even the
    // word "null" given to a Text key becomes a JSON string.
    switch (kind) {
        case Kind::Bool: {
            std::string t;
            // Lower-cased first, so "On" and "TRUE" are taken too. Only the command line has these
            // spellings; in a file the value must be a JSON true or false.
            for (char c : text) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (t == "true" || t == "yes" || t == "on" || t == "1") return true;
            if (t == "false" || t == "no" || t == "off" || t == "0") return false;
            return nullptr;
        }
        case Kind::Number: {
            char* end = nullptr;
            double d = std::strtod(text.c_str(), &end);
            // The whole text has to be consumed: "1.5s" stops at the 's' and is refused. An empty
            // text needs its own test, since strtod then leaves `end` on the terminator as if all
            // had been read. Infinity, including an overflow such as "1e999", passes here and is
            // left to the setter's finite check.
            if (text.empty() || *end != '\0') return nullptr;
            return d;
        }
        case Kind::Integer: {
            char* end = nullptr;
            // strtoll sets errno on overflow but never clears it, so an ERANGE left by an earlier
            // call would make a good number look out of range.
            errno = 0;
            long long n = std::strtoll(text.c_str(), &end, 10);
            // Out of range reads as the nearest limit: refused, not taken as that limit.
            if (text.empty() || *end != '\0' || errno == ERANGE) return nullptr;
            return static_cast<int64_t>(n);
        }
        case Kind::Text:
        case Kind::Choice: return text;
    }
    return nullptr;
}

// Dotted names are left out of the loop and summed up by hand in the tail, which keeps the twelve
// per-format keys from filling the message. A new dotted key outside those groups must be added to
// that tail.
std::string KnownKeys() {
    std::string out;
    for (auto& [name, key] : Keys())
        if (name.find('.') == std::string::npos) out += (out.empty() ? "" : ", ") + name;
    return out +
           ", fullScreen.minInterval, appOpen.minBackground, and banner., interstitial., appOpen., rewarded. with "
           "fill, latency or loadError";
}

// Unknown keys of one file: a line each up to a cap, then one line with the count of the
// rest, and the list of known keys once, so a file of many wrong keys cannot flood the log.
struct UnknownKeys {
    static constexpr int kLogged = 20;
    int count = 0;
    void Report(const std::string& source, const std::string& name) {
        // The count goes on rising past the cap, because Finish works out the remainder from it:
        // 25 unknown keys give 20 lines here and "5 more" there.
        if (++count <= kLogged) engine::Log::Error(source + ": unknown setting \"" + name + "\", ignored");
    }
    // Call once, after the last key of the source; with no unknown keys it logs nothing.
    void Finish(const std::string& source) const {
        if (count == 0) return;
        if (count > kLogged) {
            engine::Log::Error(source + ": " + std::to_string(count - kLogged) + " more unknown settings, ignored");
        }
        engine::Log::Error(source + ": the known settings are " + KnownKeys());
    }
};

// Applies one key of the file; a log line when it is wrong.
bool ApplyJsonKey(const std::string& source, const std::string& name, const json& value, UnknownKeys& unknown) {
    auto& keys = Keys();
    auto it = keys.find(name);
    if (it == keys.end()) {
        unknown.Report(source, name);
        return false;
    }
    // The setter does both the check and the write, so nothing needs undoing when it returns a
    // reason.
    std::string why = it->second.set(value);
    if (!why.empty()) {
        engine::Log::Error(source + ": \"" + name + "\" " + why + "; keeping its default");
        return false;
    }
    return true;
}

}  // namespace

bool AdsSettings::FillFor(Format f) const {
    const FormatSettings* per[] = {&banner, &interstitial, &appOpen, &rewarded};
    return per[static_cast<int>(f)]->fill.value_or(fill);
}
float AdsSettings::LatencyFor(Format f) const {
    const FormatSettings* per[] = {&banner, &interstitial, &appOpen, &rewarded};
    return per[static_cast<int>(f)]->latency.value_or(latency);
}
// An override of "none" counts as set: with loadError "network" and banner.loadError "none",
// banner loads alone are spared the error.
LoadError AdsSettings::LoadErrorFor(Format f) const {
    const FormatSettings* per[] = {&banner, &interstitial, &appOpen, &rewarded};
    return per[static_cast<int>(f)]->loadError.value_or(loadError);
}

// Hands out the live object itself, so a caller's writes take effect at once and bypass the
// setters' checks.
AdsSettings& Settings() { return Live(); }

// Assigns over the existing object, which keeps both the setters' pointers and references obtained
// from Settings() valid.
void ResetSettings() { Live() = AdsSettings{}; }

std::string AdsSettingsPath(const std::string& dataDir) { return dataDir + "/ads.json"; }

// Lays the text's values over the current settings without resetting them first. False means that
// at least one key was unknown or refused, or that the text was no JSON object; the good keys of
// an object are applied either way.
bool LoadAdsSettingsText(const std::string& text, const std::string& source) {
    // With exceptions turned off, a syntax error gives a discarded value instead of throwing.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error(source + " is not a JSON object of settings; using the default advertising settings");
        return false;
    }
    bool ok = true;
    UnknownKeys unknown;
    for (auto& [name, value] : doc.items()) {
        // One level of nesting is joined with a dot, so {"banner": {"fill": false}} sets
        // "banner.fill" just as the flat key does. If both forms appear, the flat one wins,
        // because items come in name order and "banner" sorts before "banner.fill".
        if (value.is_object()) {
            // The call stands before `&& ok` on purpose: the other way round, the first wrong key
            // would short-circuit and leave all later keys unapplied.
            for (auto& [inner, v] : value.items()) ok = ApplyJsonKey(source, name + "." + inner, v, unknown) && ok;
        } else {
            ok = ApplyJsonKey(source, name, value, unknown) && ok;
        }
    }
    unknown.Finish(source);
    return ok;
}

// A missing file counts as success, while one that can't be read or exceeds the cap is logged and
// returns false with the settings unchanged.
bool LoadAdsSettings(const std::string& dataDir) {
    std::string path = AdsSettingsPath(dataDir);
    // A settings file is a few hundred bytes; a FIFO, a device or a huge file must not hold
    // up or exhaust every start.
    engine::FileText file = engine::ReadFileCapped(path, kMaxAdsSettingsBytes);
    if (file.status == engine::ReadStatus::Missing) return true;  // no file: the defaults
    if (!file.ok()) {
        engine::Log::Error(file.error + "; using the default advertising settings");
        return false;
    }
    return LoadAdsSettingsText(file.text, path);
}

// Takes the dotted form for nested keys, such as "banner.latency". `error` is written only when
// the result is false.
bool ApplyAdsOption(const std::string& key, const std::string& value, std::string& error) {
    auto& keys = Keys();
    auto it = keys.find(key);
    if (it == keys.end()) {
        error = "unknown advertising setting '" + key + "' (known: " + KnownKeys() + ")";
        return false;
    }
    json v = FromText(it->second.kind, value);
    if (v.is_null()) {
        // Passing null to the setter changes nothing and yields its complaint about the type. For
        // "latency" given as "abc" the message reads: advertising setting 'latency' must be a
        // number of seconds, not 'abc'.
        error = "advertising setting '" + key + "' " + it->second.set(json()) + ", not '" + value + "'";
        return false;
    }
    // A text can be of the right kind and still be refused: "90" for "latency" reads as a number
    // but lies above its limit of 60 seconds.
    std::string why = it->second.set(v);
    if (!why.empty()) {
        error = "advertising setting '" + key + "' " + why + ", not '" + value + "'";
        return false;
    }
    return true;
}

// Pairs each key with its help text, sorted by name because the table is an ordered map.
std::vector<std::pair<std::string, std::string>> AdsOptionKeys() {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& [name, key] : Keys()) out.emplace_back(name, key.help);
    return out;
}

// An empty id is not valid here; only IdSetter lets one through.
bool IsAdUnitId(const std::string& id) { return PublisherIdWith(id, '/'); }
bool IsAppId(const std::string& id) { return PublisherIdWith(id, '~'); }

}  // namespace platform::ads
