// Settings and the browser's level survive a restart of the game: two runs of the real binary
// over one data directory, driven through the automation driver's taps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/RunProgram.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts the game binary twice over one data directory, so that only what the first run wrote to
// disk can reach the second. Each run gets a script of taps and expectations; a status of 0 means
// that it passed, and the printed output is kept for messages and searches. The directory is made
// anew for each test and removed afterwards.
class MenuPersistence : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("TRITILE_BINARY");
        if (!bin) GTEST_SKIP() << "TRITILE_BINARY is not set";
        binary = bin;
        // The process number keeps test programs running side by side out of each other's data.
        dir = testing::TempDir() + "tritile-menu-" + std::to_string(::getpid());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // The name is still empty when the test was skipped for want of a binary.
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    // Runs a script; returns the exit status and keeps what the game printed.
    int Run(const std::string& name, const std::string& script) {
        const std::string file = dir + "/" + name;
        // The unnamed stream closes at the end of this statement, so the script is complete on
        // disk before the game reads it.
        std::ofstream(file) << script;
        using testing_support::ShellQuote;
        testing_support::ProgramRun run =
            testing_support::RunCommand(ShellQuote(binary) + " --headless --seed 3 --data-dir " +
                                        ShellQuote(dir + "/data") + " --script " + ShellQuote(file));
        output = run.output;
        return run.status;
    }
    std::string binary, dir, output;
};

TEST_F(MenuPersistence, ChangedSettingsAndTheBrowsersLevelAreKeptAcrossRuns) {
    ASSERT_EQ(Run("first.txt", R"(scene Menu
seconds 1.5
tap-object Pb_Style
seconds 0.3
tap-object Pb_Sound
seconds 0.3
tap-object Pb_ChallengeA
seconds 1
tap-object Pb_Right
seconds 0.3
tap-object Pb_Home
seconds 0.5
expect MenuScript.SelStyle 1
scene Level
frames 2
tap-object Pb_Right
frames 10
tap-object Pb_Right
frames 10
tap-object Pb_Home
frames 2
expect scene Menu
)"),
              0)
        << output;

    // Style and sound are there after two frames, but the grid page is read only when the grid
    // opens, hence the tap before SelPage is checked.
    ASSERT_EQ(Run("second.txt", R"(scene Menu
frames 2
expect MenuScript.SelStyle 1
expect MenuScript.SelSound false
seconds 1.5
tap-object Pb_ChallengeA
frames 2
expect MenuScript.SelPage 1
scene Level
frames 2
)"),
              0)
        << output;
    EXPECT_NE(output.find("CreateAllCube 2 2"), std::string::npos) << "the browser opens on the level it was left on\n"
                                                                   << output;
}

TEST_F(MenuPersistence, SettingsChangedBeforeTheBackKeyAreKept) {
    ASSERT_EQ(Run("first.txt", R"(scene Menu
seconds 1.5
tap-object Pb_Style
seconds 0.3
tap-object Pb_Sound
seconds 0.3
expect MenuScript.SelStyle 1
expect MenuScript.SelSound false
key Escape
)"),
              0)
        << output;
    // The first run ended on the main page by the Back key, without opening another page that
    // might have saved the settings.
    ASSERT_EQ(Run("second.txt", R"(scene Menu
frames 2
expect MenuScript.SelStyle 1
expect MenuScript.SelSound false
)"),
              0)
        << output;
}

}  // namespace
