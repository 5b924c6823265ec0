#include "platform/DataDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/store/TempDir.h"

using platform::DataDirEnv;
namespace fs = std::filesystem;

namespace {

TEST(DataDir, ChoosesFlagThenXdgThenHome) {
    struct Case {
        const char* flag;
        DataDirEnv env;
        const char* expected;
    };
    const Case cases[] = {
        {"/games/t", {"/xdg", "/home/p"}, "/games/t"},
        {"", {"/xdg", "/home/p"}, "/xdg/tritile"},
        {"", {"", "/home/p"}, "/home/p/.local/share/tritile"},
        {"", {"relative/xdg", "/home/p"}, "/home/p/.local/share/tritile"},  // relative XDG paths are invalid
        {"", {"", ""}, ""},
    };
    for (auto& c : cases) EXPECT_EQ(platform::ChooseDataDir(c.flag, c.env), c.expected) << c.flag << "|" << c.env.xdgDataHome;
}

TEST(DataDir, CreatesMissingDirectoriesAndNamesTheFiles) {
    TempDir tmp;
    auto result = platform::PrepareDataDir("", {tmp.File("xdg"), "/nonexistent-home"});
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.path, tmp.File("xdg/tritile"));
    EXPECT_TRUE(fs::is_directory(result.path));
    EXPECT_EQ(platform::PreferenceStorePath(result.path), tmp.File("xdg/tritile/prefs.sqlite3"));
    EXPECT_EQ(platform::LogFilePath(result.path), tmp.File("xdg/tritile/tritile.log"));
    EXPECT_EQ(std::distance(fs::directory_iterator(result.path), fs::directory_iterator()), 0)
        << "the write check leaves nothing behind";

    auto again = platform::PrepareDataDir(tmp.File("xdg/tritile/"), {});
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_EQ(again.path, result.path);
}

TEST(DataDir, UnusableDirectoryIsAClearError) {
    TempDir tmp;
    WriteFile(tmp.File("plain-file"), "x");
    // Root ignores permission bits, so use places no one can create.
    for (const std::string& bad : {std::string("/dev/null/x"), tmp.File("plain-file"), tmp.File("plain-file/sub")}) {
        auto result = platform::PrepareDataDir(bad, {});
        EXPECT_FALSE(result.ok()) << bad;
        EXPECT_TRUE(result.path.empty());
        EXPECT_NE(result.error.find(bad), std::string::npos) << result.error;
    }
    auto none = platform::PrepareDataDir("", {"", ""});
    EXPECT_FALSE(none.ok());
    EXPECT_NE(none.error.find("--data-dir"), std::string::npos) << none.error;
}

}  // namespace
