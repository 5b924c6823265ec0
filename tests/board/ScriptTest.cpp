// The board end to end: the game binary, headless, follows a script that builds level 0 of each
// table and makes a match by tapping the tiles through the camera.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/RunProgram.h"

namespace {

using testing_support::ProgramRun;
using testing_support::ShellQuote;

class BoardScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* binary = std::getenv("TRITILE_BINARY");
        // Skipping here leaves dir_ empty, and TearDown still runs after a skipped SetUp.
        if (!binary || !std::filesystem::exists(binary)) GTEST_SKIP() << "TRITILE_BINARY is not set to the game binary";
        binary_ = binary;
        std::string tmpl = (std::filesystem::temp_directory_path() / "tritile-board-script-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in tmpl itself, so dir_ takes the text only
        // after the call has succeeded.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

    ProgramRun RunScript(const std::string& script) {
        return testing_support::RunCommand(ShellQuote(binary_) + " --headless --seed 1 --data-dir " + ShellQuote(dir_) +
                                           " --script " + ShellQuote(script));
    }

    // Finds the script beside this source file, so the source tree must still be there at the path
    // the compiler was given.
    static std::string ScriptPath() {
        return (std::filesystem::path(__FILE__).parent_path() / "BoardMatch.script").string();
    }

    std::string binary_;
    std::string dir_;
};

}  // namespace

TEST_F(BoardScriptTest, EachTableBuildsAndMatchesThroughTaps) {
    const ProgramRun run = RunScript(ScriptPath());
    EXPECT_EQ(run.status, 0) << run.output;
    size_t builds = 0;
    // Counts the builds of level 0, one for each of three tables; moving on by one character from
    // a hit is enough because the text cannot overlap itself.
    for (size_t at = run.output.find("Start0  0"); at != std::string::npos; at = run.output.find("Start0  0", at + 1))
        ++builds;
    EXPECT_EQ(builds, 3u) << run.output;
}

TEST_F(BoardScriptTest, WrongExpectationFailsTheRun) {
    // The same script with one expectation off by a set: the run must say so.
    std::ifstream in(ScriptPath());
    std::stringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    const std::string good = "expect MakeCube.CardAmount 30";
    const size_t at = script.find(good);
    // Without this stop, replace would throw on npos once the script's wording changes.
    ASSERT_NE(at, std::string::npos);
    script.replace(at, good.size(), "expect MakeCube.CardAmount 27");
    const std::string path = dir_ + "/wrong.script";
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before the game reads it.
    std::ofstream(path) << script;
    const ProgramRun run = RunScript(path);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("MakeCube.CardAmount"), std::string::npos) << run.output;
}
