#include "engine/Application.h"

#include <algorithm>
#include <cctype>

#include "engine/World.h"

namespace engine {

int Application::targetFrameRate = 60;

SystemLanguage Application::LanguageFromLocale(const std::string& locale) {
    std::string l = locale;
    std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::replace(l.begin(), l.end(), '-', '_');
    if (l.empty() || l == "c" || l == "posix") return SystemLanguage::English;
    if (l.rfind("zh", 0) != 0) return l.rfind("en", 0) == 0 ? SystemLanguage::English : SystemLanguage::Other;
    auto has = [&](const char* part) { return l.find(part) != std::string::npos; };
    if (has("hant") || has("_tw") || has("_hk") || has("_mo")) return SystemLanguage::ChineseTraditional;
    return SystemLanguage::ChineseSimplified;
}

void Application::Quit() { World::Current().RequestQuit(); }

bool Application::isQuitting() { return World::Current().quitRequested(); }

}  // namespace engine
