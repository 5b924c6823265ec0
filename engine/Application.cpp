/*
 * Picks a locale name from environment variables and maps such a name to a SystemLanguage; an
 * empty name maps to English. Quit requests go to the current World, which is also asked whether
 * one is pending.
 */
#include "engine/Application.h"

#include <algorithm>
#include <cctype>

#include "engine/World.h"

namespace engine {

int Application::targetFrameRate = 60;
int Application::maxDrawRate = 0;

SystemLanguage Application::LanguageFromLocale(const std::string& locale) {
    std::string l = locale;
    std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // With case and separators unified, "zh-Hant-TW" becomes "zh_hant_tw" and one set of
    // comparisons serves both spellings.
    std::replace(l.begin(), l.end(), '-', '_');
    l = l.substr(0, l.find_first_of(".@"));  // the encoding and modifier say nothing of the language
    if (l.empty() || l == "c" || l == "posix") return SystemLanguage::English;
    const std::string language = l.substr(0, l.find('_'));
    if (language != "zh") return language == "en" ? SystemLanguage::English : SystemLanguage::Other;
    if (language == l) return SystemLanguage::Chinese;
    // The added underscore lets a last part match like a middle one: "zh_tw_" contains "_tw_".
    // Only whole parts match.
    auto has = [&](const char* part) { return (l + "_").find(part) != std::string::npos; };
    if (has("_hant_") || has("_tw_") || has("_hk_") || has("_mo_")) return SystemLanguage::ChineseTraditional;
    return SystemLanguage::ChineseSimplified;
}

std::string Application::LocaleFromEnvironment(const std::function<const char*(const char*)>& getenv) {
    if (const char* list = getenv("LANGUAGE")) {
        std::string entries = list;
        for (size_t start = 0; start <= entries.size();) {
            size_t colon = std::min(entries.find(':', start), entries.size());
            // Empty entries are skipped, so ":de" gives "de"; a list of colons alone falls through
            // to the variables below.
            if (colon > start) return entries.substr(start, colon - start);
            start = colon + 1;
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = getenv(name);
        if (v && *v) return v;
    }
    return {};
}

void Application::Quit() { World::Current().RequestQuit(); }

bool Application::isQuitting() { return World::Current().quitRequested(); }

}  // namespace engine
