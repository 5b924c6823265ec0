/*
 * Checks where the game keeps its progress, log and cache, and where it finds its assets. The
 * choosing functions take the flag and environment as plain values, so tables of cases can test
 * them without touching the process environment. The preparing functions go further and create the
 * chosen directory, returning either a path or an error text, and are run inside temporary
 * folders. One test starts the real program with its home and XDG variables pointed at such a
 * folder and inspects the files it leaves.
 */
#include "platform/AssetDir.h"
#include "platform/DataDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "tests/RunProgram.h"
#include "tests/store/TempDir.h"

using platform::DataDirEnv;
namespace fs = std::filesystem;

namespace {

// The first usable source wins. A directory named by the flag is taken exactly as given, while the
// XDG and home choices get the program's own folder added: "/xdg" becomes "/xdg/tritile". With no
// source at all the result is empty, which PrepareDataDir turns into an error.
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
    for (auto& c : cases)
        EXPECT_EQ(platform::ChooseDataDir(c.flag, c.env), c.expected) << c.flag << "|" << c.env.xdgDataHome;
}

TEST(DataDir, TheLogGoesToTheStateDirectoryUnlessTheDataDirectoryIsNamed) {
    struct Case {
        const char* flag;
        platform::StateDirEnv env;
        const char* expected;
    };
    // The flag is the same one that names the data directory, so naming it brings the log along.
    // Otherwise the state variable is used if it is absolute; the relative "state" is passed over
    // in favour of the home directory.
    const Case cases[] = {
        {"/games/t", {"/state", "/home/p"}, "/games/t"},
        {"", {"/state", "/home/p"}, "/state/tritile"},
        {"", {"", "/home/p"}, "/home/p/.local/state/tritile"},
        {"", {"state", "/home/p"}, "/home/p/.local/state/tritile"},
        {"", {"", ""}, ""},
    };
    for (auto& c : cases)
        EXPECT_EQ(platform::ChooseLogDir(c.flag, c.env), c.expected) << c.flag << "|" << c.env.xdgStateHome;
    TempDir tmp;
    auto made = platform::PrepareLogDir("", {tmp.File("state"), "/nonexistent-home"});
    ASSERT_TRUE(made.ok()) << made.error;
    EXPECT_EQ(platform::LogFilePath(made.path), tmp.File("state/tritile/tritile.log"));
    // A plain file stands where the state directory should be, so the folder below it cannot be
    // created whatever the user's permissions. The error has to name the full path that was tried,
    // not just the variable's value.
    WriteFile(tmp.File("plain-file"), "x");
    auto bad = platform::PrepareLogDir("", {tmp.File("plain-file"), ""});
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.error.find("log directory " + tmp.File("plain-file/tritile")), std::string::npos) << bad.error;
    EXPECT_FALSE(platform::PrepareLogDir("", {"", ""}).ok());
}

TEST(DataDir, CachedFilesGoToTheCacheDirectory) {
    struct Case {
        platform::CacheDirEnv env;
        const char* expected;
    };
    // There is no flag among the inputs here, so naming a data directory has no part in choosing
    // the cache. A relative cache path is ignored just as for the other two directories.
    const Case cases[] = {
        {{"/cache", "/home/p"}, "/cache/tritile"},
        {{"", "/home/p"}, "/home/p/.cache/tritile"},
        {{"cache", "/home/p"}, "/home/p/.cache/tritile"},
        {{"", ""}, ""},
    };
    for (auto& c : cases) EXPECT_EQ(platform::ChooseCacheDir(c.env), c.expected) << c.env.xdgCacheHome;
}

// The real game: progress in the data directory, the log with a time on each line in the state
// directory, or both in the one directory --data-dir names; an older data directory (with its
// log still in it) keeps its progress.
TEST(DataDirBinary, ProgressAndLogGoWhereTheyBelong) {
    const std::string bin = testing_support::GameBinary();
    if (bin.empty()) GTEST_SKIP() << "TRITILE_BINARY is not set";
    TempDir tmp;
    // These settings apply only to the child process. They keep its files inside the temporary
    // folder, away from the real user's progress, and the dummy audio driver lets it run without a
    // sound device.
    const std::string env = "env HOME=" + testing_support::ShellQuote(tmp.File("home")) +
                            " XDG_DATA_HOME=" + testing_support::ShellQuote(tmp.File("data")) +
                            " XDG_STATE_HOME=" + testing_support::ShellQuote(tmp.File("state")) +
                            " SDL_AUDIODRIVER=dummy ";
    // The consent answer is logged.
    WriteFile(tmp.File("start.script"), "startup consent\n");
    const std::string args = " --headless --script " + testing_support::ShellQuote(tmp.File("start.script"));
    // Sets up the older layout, a data directory that already holds a log, before the first run.
    // The program must put its progress in that same directory but write its log elsewhere.
    fs::create_directories(tmp.File("data/tritile"));
    WriteFile(tmp.File("data/tritile/tritile.log"), "[info] an older run\n");
    auto run = testing_support::RunCommand(env + testing_support::ShellQuote(bin) + args);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(tmp.File("data/tritile/prefs.sqlite3")));
    EXPECT_EQ(ReadFile(tmp.File("data/tritile/tritile.log")), "[info] an older run\n")
        << "an old log is left as it was";
    const std::string log = ReadFile(tmp.File("state/tritile/tritile.log"));
    // The twelve characters after the T fit a time with milliseconds, such as 12:34:56.789,
    // followed by Z and the level.
    EXPECT_TRUE(std::regex_search(log, std::regex("^20[0-9]{2}-[0-9]{2}-[0-9]{2}T[0-9:.]{12}Z \\[info\\] "))) << log;
    // The home fallbacks for both data and state lie under .local, so its absence shows that
    // neither was used.
    EXPECT_FALSE(fs::exists(tmp.File("home/.local"))) << "XDG variables are followed";

    // The XDG variables are still set for this second run, so the files landing in "one" show that
    // the flag overrides them. The state log is then compared with the text read after the first
    // run, to show nothing was appended.
    auto named = testing_support::RunCommand(env + testing_support::ShellQuote(bin) + args + " --data-dir " +
                                             testing_support::ShellQuote(tmp.File("one")));
    ASSERT_EQ(named.status, 0) << named.output;
    EXPECT_TRUE(fs::exists(tmp.File("one/prefs.sqlite3")));
    EXPECT_TRUE(fs::exists(tmp.File("one/tritile.log")));
    EXPECT_EQ(ReadFile(tmp.File("state/tritile/tritile.log")), log) << "--data-dir keeps its log to itself";
}

// The assets: TRITILE_ASSETS alone when set, else beside an installed program, else beside a
// build tree's program, else the install folder compiled in; a folder counts when it holds
// the manifest.
TEST(AssetDir, FoundFromTheProgramsOwnPlace) {
    TempDir tmp;
    // Makes a folder that counts as assets by putting a manifest in it, and returns its full path.
    // The "empty" folder below is created without one, so it exists but must be rejected.
    auto assets = [&](const std::string& dir) {
        fs::create_directories(tmp.File(dir));
        WriteFile(tmp.File(dir + "/manifest.json"), "{}");
        return tmp.File(dir);
    };
    const std::string installed = assets("prefix/share/tritile/assets");
    const std::string built = assets("build/assets");
    const std::string compiled = assets("usr/share/tritile/assets");
    fs::create_directories(tmp.File("empty"));
    // The search fields are, in order, the folder named by the environment, the program's path and
    // the compiled-in folder. For a program at prefix/bin/tritile the installed assets are at
    // prefix/share/tritile/assets; for build/tritile they are at build/assets.
    struct Case {
        platform::AssetDirSearch search;
        std::string found;  // empty: an error
    } cases[] = {
        {{"", tmp.File("prefix/bin/tritile"), compiled}, installed},
        {{"", tmp.File("build/tritile"), compiled}, built},
        {{"", tmp.File("elsewhere/tritile"), compiled}, compiled},
        {{built, tmp.File("prefix/bin/tritile"), compiled}, built},
        {{tmp.File("empty"), tmp.File("prefix/bin/tritile"), compiled}, ""},  // named, so only it
        {{"", tmp.File("elsewhere/tritile"), tmp.File("empty")}, ""},
        {{"", "", ""}, ""},
    };
    for (const Case& c : cases) {
        platform::AssetDirResult r = platform::FindAssetDir(c.search);
        EXPECT_EQ(r.path, c.found) << c.search.fromEnvironment << " | " << c.search.executable;
        EXPECT_EQ(r.ok(), !c.found.empty()) << r.error;
    }
    auto named = platform::FindAssetDir({tmp.File("empty"), "", ""});
    EXPECT_NE(named.error.find("TRITILE_ASSETS is " + tmp.File("empty")), std::string::npos) << named.error;
    // The message lists the places tried in order. For elsewhere/tritile the installed layout is
    // looked for one level above the program's folder, giving share/tritile/assets, and the build
    // layout right beside the program, giving elsewhere/assets.
    auto lost = platform::FindAssetDir({"", tmp.File("elsewhere/tritile"), tmp.File("empty")});
    EXPECT_NE(lost.error.find("looked in " + tmp.File("share/tritile/assets") + ", " + tmp.File("elsewhere/assets")),
              std::string::npos)
        << lost.error;
}

TEST(DataDir, CreatesMissingDirectoriesAndNamesTheFiles) {
    TempDir tmp;
    auto result = platform::PrepareDataDir("", {tmp.File("xdg"), "/nonexistent-home"});
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.path, tmp.File("xdg/tritile"));
    EXPECT_TRUE(fs::is_directory(result.path));
    EXPECT_EQ(platform::PreferenceStorePath(result.path), tmp.File("xdg/tritile/prefs.sqlite3"));
    EXPECT_EQ(platform::LogFilePath(result.path), tmp.File("xdg/tritile/tritile.log"));
    // Counts the directory's entries. Preparing the directory only makes it and tests that it can
    // be written; the preference store and log paths above are names, and neither file exists yet.
    EXPECT_EQ(std::distance(fs::directory_iterator(result.path), fs::directory_iterator()), 0)
        << "the write check leaves nothing behind";

    // A directory that already exists is accepted, and the trailing slash is dropped, so both ways
    // of naming it give the same path.
    auto again = platform::PrepareDataDir(tmp.File("xdg/tritile/"), {});
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_EQ(again.path, result.path);
}

TEST(DataDir, UnusableDirectoryIsAClearError) {
    TempDir tmp;
    WriteFile(tmp.File("plain-file"), "x");
    // Root ignores permission bits, so use places no one can create.
    for (const std::string& bad : {std::string("/dev/null/x"), tmp.File("plain-file"), tmp.File("plain-file/sub")}) {
        // Each of these fails because something that is not a directory is in the way: a device, a
        // file at the path itself, or a file as its parent. On failure the path stays empty and
        // the error names the directory asked for.
        auto result = platform::PrepareDataDir(bad, {});
        EXPECT_FALSE(result.ok()) << bad;
        EXPECT_TRUE(result.path.empty());
        EXPECT_NE(result.error.find(bad), std::string::npos) << result.error;
    }
    auto none = platform::PrepareDataDir("", {"", ""});
    EXPECT_FALSE(none.ok());
    // With neither flag nor environment there is no path to report, so the message points to the
    // flag that would supply one.
    EXPECT_NE(none.error.find("--data-dir"), std::string::npos) << none.error;
}

}  // namespace
