// The system language: which locale variable speaks, and what its value means.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/Application.h"
#include "tests/RunProgram.h"

namespace {

using engine::SystemLanguage;

// Checks how the system language is chosen, first in the functions and then in the real binary.
// LocaleFromEnvironment picks one locale string, in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG,
// and LanguageFromLocale turns it into a language. The table feeds both from a made-up
// environment, so the machine's own settings have no influence. The binary test then starts the
// program with the variables set and lets a script check the Chinese flag, headless and in a
// window.
TEST(Language, TheFirstLocaleVariableSetSpeaksInTheUsualOrder) {
    // An empty value is passed over like an unset one: with LC_ALL empty, LC_MESSAGES=fr_FR
    // decides and LANG=zh_CN is not reached. A region outweighs a script, so zh_Hans_HK is
    // Traditional. The language code must match as a whole, so zhx_TW is Other.
    struct Case {
        std::map<std::string, std::string> env;
        SystemLanguage language;
    } cases[] = {
        {{}, SystemLanguage::English},
        {{{"LANG", "en_US.UTF-8"}}, SystemLanguage::English},
        {{{"LC_ALL", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}}, SystemLanguage::ChineseSimplified},
        {{{"LANGUAGE", "zh_CN:en"}}, SystemLanguage::ChineseSimplified},
        {{{"LANGUAGE", "zh_TW:zh_CN"}, {"LC_ALL", "en_US.UTF-8"}}, SystemLanguage::ChineseTraditional},
        {{{"LANGUAGE", "en:zh_CN"}, {"LANG", "zh_CN.UTF-8"}}, SystemLanguage::English},
        {{{"LANGUAGE", ":zh_HK"}}, SystemLanguage::ChineseTraditional},  // an empty entry is skipped
        {{{"LANGUAGE", ""}, {"LANG", "zh_SG.UTF-8"}}, SystemLanguage::ChineseSimplified},
        {{{"LC_MESSAGES", "zh_MO"}, {"LANG", "en_GB"}}, SystemLanguage::ChineseTraditional},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "zh_CN"}}, SystemLanguage::Other},
        {{{"LC_ALL", "C"}, {"LANG", "zh_CN.UTF-8"}}, SystemLanguage::English},
        {{{"LANG", "zh"}}, SystemLanguage::Chinese},  // no region, no script: generic Chinese
        {{{"LANGUAGE", "zh"}}, SystemLanguage::Chinese},
        {{{"LANG", "zh.UTF-8"}}, SystemLanguage::Chinese},
        {{{"LANG", "zh_CN.GB18030@stroke"}}, SystemLanguage::ChineseSimplified},
        {{{"LANG", "zh-Hant"}}, SystemLanguage::ChineseTraditional},
        {{{"LANG", "zh_Hans_HK"}}, SystemLanguage::ChineseTraditional},
        {{{"LANG", "zh-Hans"}}, SystemLanguage::ChineseSimplified},
        {{{"LANG", "zhx_TW"}}, SystemLanguage::Other},
        {{{"LANG", "POSIX"}}, SystemLanguage::English},
    };
    for (const Case& c : cases) {
        std::string where;
        // Collects the variables of the row for the failure message, since the rows have no names.
        for (auto& [k, v] : c.env) where += k + "=" + v + " ";
        // Stands in for getenv and returns null for a name not in the row, which differs from an
        // empty value. The returned pointer refers to the string in the row's map, which outlives
        // the call.
        std::string locale = engine::Application::LocaleFromEnvironment([&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        // The message shows the locale picked in between, so a failure can be traced to the choice
        // of variable or to the reading of its value.
        EXPECT_EQ(engine::Application::LanguageFromLocale(locale), c.language) << where << "-> '" << locale << "'";
    }
}

// The real binary takes the language from the environment the same way headless and in a
// window, and --lang wins over it.
TEST(LanguageBinary, HeadlessAndWindowAlikeFollowTheEnvironment) {
    const std::string bin = testing_support::GameBinary();
    // An empty path means that there is no binary to run, so the test is skipped and does not
    // fail.
    if (bin.empty()) GTEST_SKIP() << "TRITILE_BINARY is not set";
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / ("tritile-language-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The expectation sits in the script, so the exit status alone tells whether the flag was
    // right.
    auto script = [&](const char* name, bool zh) {
        std::string path = (dir / name).string();
        std::ofstream(path) << "scene Start\nframes 2\nexpect StartScript.LangZhFlag " << (zh ? "true" : "false")
                            << "\n";
        return path;
    };
    // These must stay alive through the loop, because the rows below refer to them and hold no
    // copies.
    const std::string zh = script("zh.script", true), notZh = script("en.script", false);
    // LANG=zh expects the flag to be false: generic Chinese, without region or script, does not
    // set it. The last two rows check that --lang wins in both directions and in both spellings,
    // with a space and with an equals sign.
    struct Case {
        const char* env;
        const char* extra;
        const std::string& script;
    } cases[] = {
        {"LC_ALL=zh_CN.UTF-8 LANG=en_US.UTF-8", "", zh},
        {"LANGUAGE=zh_TW:en LANG=en_US.UTF-8", "", zh},
        {"LANG=zh", "", notZh},
        {"LANG=zh_CN.UTF-8", "--lang en_US", notZh},
        {"LANG=en_US.UTF-8", "--lang=zh_HK", zh},
    };
    const std::string data = testing_support::ShellQuote((dir / "data").string());
    const std::string shot = testing_support::ShellQuote((dir / "shot.png").string());
    for (const Case& c : cases) {
        // The -u options remove the locale variables of the test's own environment before the row
        // sets its own; a leftover LC_ALL would outrank LANG. The SDL drivers let the windowed run
        // work without a display or sound device.
        const std::string env = std::string("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG ") + c.env +
                                " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ";
        const std::string args = std::string(" ") + c.extra + " --seed 1 --data-dir " + data + " --script " +
                                 testing_support::ShellQuote(c.script);
        // Values that contain paths are quoted because the whole line goes to a shell.
        auto headless = testing_support::RunCommand(env + testing_support::ShellQuote(bin) + args + " --headless");
        EXPECT_EQ(headless.status, 0) << c.env << " " << c.extra << " headless:\n" << headless.output;
        // The same script and options without --headless. The screenshot and the small size go
        // with the windowed run.
        auto window = testing_support::RunCommand(env + testing_support::ShellQuote(bin) + args + " --screenshot " +
                                                  shot + " --size 180x320");
        EXPECT_EQ(window.status, 0) << c.env << " " << c.extra << " window:\n" << window.output;
    }
    fs::remove_all(dir);
}

}  // namespace
