// The play scene through the real program: the automation driver plays levels with taps and drags
// and the records land in the store on disk, where the next run finds them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/RunProgram.h"

namespace play_test {
namespace {

// Runs the built program as a separate process on small scripts and judges it by its exit status
// and printed text. Each test gets its own directory for the script and the data, so successive
// runs within a test share one store while tests do not see each other's records. The program's
// path comes from the environment, and without it the tests are skipped.
class BinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("TRITILE_BINARY");
        if (!bin) GTEST_SKIP() << "TRITILE_BINARY is not set";
        binary = bin;
        dir = testing::TempDir() + "tritile-play-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Process ids get reused, so a directory left by an interrupted run could otherwise supply
        // old records.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // TearDown runs after a skipped SetUp too, and then dir is still empty.
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    // Runs a script; returns the exit status, with everything printed in `output`.
    int Run(const std::string& script, std::string& output) {
        const std::string file = dir + "/script.txt";
        // The temporary stream is closed at the end of this statement, so the script is fully on
        // disk before the program starts.
        std::ofstream(file) << script;
        using testing_support::ShellQuote;
        testing_support::ProgramRun run =
            testing_support::RunCommand(ShellQuote(binary) + " --headless --seed 3 --script " + ShellQuote(file) +
                                        " --data-dir " + ShellQuote(dir + "/data"));
        output = run.output;
        return run.status;
    }

    std::string binary;
    std::string dir;
};

TEST_F(BinaryTest, AChallengeLevelPlayedToTheEndOpensTheNextOne) {
    std::string out;
    ASSERT_EQ(Run("set MenuScript.SelChallenge 1\n"
                  "scene MainGame\n"
                  "autoplay\n"
                  "expect MakeCube.CardAmount 0\n",
                  out),
              0)
        << out;
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(out, m, std::regex("autoplay mode=1 level=0 tiles=(\\d+) matches=(\\d+) score=(\\d+)")))
        << out;
    // The score is taken from the first run's output and not fixed here, so the second run is
    // checked against whatever was really played.
    const std::string score = m[3];
    EXPECT_EQ(std::stoi(m[1]), 3 * std::stoi(m[2]));
    EXPECT_NE(out.find("WriteRecord RecordScoreC0_0"), std::string::npos) << out;

    // A new run reads what the first one stored: the menu's grid shows the record and the frontier.
    ASSERT_EQ(Run("set MenuScript.SelChallenge 1\n"
                  "scene Menu\n"
                  "frames 2\n"
                  "expect MenuScript.RecordRunMax 1\n"
                  "expect MenuScript.RecordScore[0] " +
                      score +
                      "\n"
                      "expect MenuScript.RecordCount[0] 1\n"
                      "expect MenuScript.RecordScore[1] 0\n",
                  out),
              0)
        << out;
}

TEST_F(BinaryTest, NextOnTheLastLevelOfATableGoesToTheLevelBrowser) {
    std::string out;
    // Levels count from 0, so 207 is the table's last; with no level to follow, the selection goes
    // back to 0.
    ASSERT_EQ(Run("set MenuScript.SelChallenge 1\n"
                  "set MenuScript.SelLevel 207\n"
                  "set MenuScript.RecordRunMax 207\n"
                  "scene MainGame\n"
                  "autoplay\n"
                  "button PbNext\n"
                  "frames 2\n"
                  "expect scene Level\n"
                  "expect MenuScript.SelLevel 0\n",
                  out),
              0)
        << out;
    EXPECT_NE(out.find("autoplay mode=1 level=207"), std::string::npos) << out;
    EXPECT_NE(out.find("GUI Run to menu"), std::string::npos) << out;
}

// The two failures exit differently: a command that cannot work in the current scene gives 1, an
// argument out of range gives 2.
TEST_F(BinaryTest, AutoplayOutsideThePlaySceneSaysWhy) {
    std::string out;
    EXPECT_EQ(Run("scene Menu\nautoplay\n", out), 1) << out;
    EXPECT_NE(out.find("autoplay needs the play scene (scene MainGame)"), std::string::npos) << out;
    EXPECT_EQ(Run("autoplay all 5\n", out), 2) << out;
    EXPECT_NE(out.find("expected a mode 0, 1 or 2, got '5'"), std::string::npos) << out;
}

// The tiles line of the level kept in play, or "" while there is none.
std::string KeptTiles(const std::string& file) {
    std::ifstream in(file);
    std::string line, tiles, score, hints;
    while (std::getline(in, line)) {
        if (line.rfind("tiles ", 0) == 0) tiles = line;
        if (line.rfind("score ", 0) == 0) score = line;
        if (line.rfind("hints ", 0) == 0) hints = line;
    }
    return tiles.empty() ? "" : score + "|" + hints + "|" + tiles;
}

// A game killed in the middle of a level (SIGKILL: no chance to save anything more) comes back
// to it through Continue with the same tiles, faces, score and hints, and can finish it.
TEST_F(BinaryTest, AKilledGameContinuesItsLevel) {
    const std::string data = dir + "/data", kept = data + "/level-in-play.txt", first = dir + "/first.txt";
    std::ofstream(first) << "scene Menu\nseconds 1\ntap-object Pb_ChallengeA\nseconds 1.5\ntap-object Cell0\n"
                            "seconds 6\nautoplay matches 3\nbutton OnButtonHint\nseconds 1\n"
                            "seconds 1000000\n";  // still playing when it is killed
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::execl(binary.c_str(), binary.c_str(), "--headless", "--seed", "3", "--script", first.c_str(), "--data-dir",
                data.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string before;
    for (int i = 0; i < 600 && before.find("hints 2") == std::string::npos; ++i) {
        ::usleep(100 * 1000);
        before = KeptTiles(kept);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the first run ended before it was killed";
    ASSERT_NE(before.find("score 30|hints 2|tiles "), std::string::npos) << before;

    std::string out;
    ASSERT_EQ(Run("scene Menu\nseconds 1\ntap-object Pb_Continue\nseconds 7\nexpect scene MainGame\n"
                  "expect MakeCube.CardAmount 24\nexpect PlayScript.CurrentScore 30\nexpect PlayScript.HintCount 2\n",
                  out),
              0)
        << out;
    EXPECT_EQ(KeptTiles(kept), before) << "the board built again holds the same tiles and faces";
    ASSERT_EQ(Run("scene Menu\nseconds 1\ntap-object Pb_Continue\nseconds 7\nautoplay\n", out), 0) << out;
    EXPECT_NE(out.find("WriteRecord RecordScoreC0_0"), std::string::npos) << out;
    EXPECT_EQ(KeptTiles(kept), "") << "a finished level keeps nothing";
}

}  // namespace
}  // namespace play_test
