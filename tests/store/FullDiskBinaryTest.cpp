// The real program under a file-size limit: it plays, tells the player, and the next run finds
// the store as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/RunProgram.h"
#include "tests/store/TempDir.h"

namespace {

using testing_support::ShellQuote;

TEST(FullDiskBinary, ALevelPlaysUnderAFileSizeLimitAndTheStoreSurvives) {
    const std::string binary = testing_support::GameBinary();
    if (binary.empty()) GTEST_SKIP() << "TRITILE_BINARY is not set";
    TempDir dir;
    const std::string data = dir.File("data");
    const std::string script = dir.File("level.script");
    std::ofstream(script) << "set MenuScript.SelChallenge 1\n"
                             "scene MainGame\n"
                             "autoplay\n"
                             "expect MakeCube.CardAmount 0\n"
                             "seconds 3\n"
                             "expect MenuScript.RecordRunMax 1\n"
                             "tree\n";
    auto run = [&](const std::string& prefix) {
        return testing_support::RunCommand(prefix + ShellQuote(binary) + " --headless --seed 3 --script " +
                                           ShellQuote(script) + " --data-dir " + ShellQuote(data));
    };
    auto first = run("");
    ASSERT_EQ(first.status, 0) << first.output;

    // `ulimit -f 0`: every write that would grow a file fails; the shell's own SIGXFSZ is
    // default, so the game must ignore it itself.
    auto limited = run("ulimit -f 0; exec ");
    EXPECT_EQ(limited.status, 0) << limited.output;
    EXPECT_NE(limited.output.find("autoplay mode=1 level=0"), std::string::npos) << limited.output;
    std::regex panel("\"name\":\"NoticePanel\",\"path\":\"PlayerNotice/NoticePanel\",\"active\":true");
    EXPECT_TRUE(std::regex_search(limited.output, panel)) << "the player is told";
    EXPECT_EQ(std::regex_search(limited.output, std::regex("\\[error\\].*\\n[^]*\\[error\\]")), false)
        << "one error line for the failing streak:\n"
        << limited.output;

    auto after = run("");
    EXPECT_EQ(after.status, 0) << after.output;
    EXPECT_EQ(after.output.find("damaged"), std::string::npos) << after.output;
    EXPECT_FALSE(std::regex_search(after.output, panel));
}

}  // namespace
