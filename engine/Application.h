#pragma once
#include <functional>
#include <string>

namespace engine {

enum class SystemLanguage { English, ChineseSimplified, ChineseTraditional, Chinese, Other };

// Facts about the running program and its device.
class Application {
public:
    static SystemLanguage systemLanguage() { return language_; }
    static void SetSystemLanguage(SystemLanguage l) { language_ = l; }
    // From a locale such as "zh_CN", "zh-Hant-TW", "en_US.UTF-8". A bare "zh" names no script
    // or region: the generic Chinese value.
    static SystemLanguage LanguageFromLocale(const std::string& locale);
    // The locale that names the language of messages: the first entry of LANGUAGE (a colon
    // list), else LC_ALL, else LC_MESSAGES, else LANG; empty when none is set. `getenv` reads
    // one variable (null when unset).
    static std::string LocaleFromEnvironment(const std::function<const char*(const char*)>& getenv);

    static void Quit();
    static bool isQuitting();

    // Where the game's data lives (store, log, editor file); set by the application at start.
    static const std::string& persistentDataPath() { return dataPath_; }
    static void SetPersistentDataPath(const std::string& p) { dataPath_ = p; }

    static int targetFrameRate;
    // Pictures per second at most (0: as many as frames); the game's steps still run at the
    // frame rate, so what moves per frame keeps its speed. Each scene starts without a cap.
    static int maxDrawRate;

private:
    static inline SystemLanguage language_ = SystemLanguage::English;
    static inline std::string dataPath_ = ".";
};

}  // namespace engine
