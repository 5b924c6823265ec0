// The start-up timeline through the real binary and its automation driver.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/RunProgram.h"

namespace {

// Runs the real game executable, headless, on small text scripts and judges it by exit status and
// printed output. RunBinary joins the arguments to the binary's path, hands the output back
// through its reference and returns the status; each test writes its script into a directory of
// its own, which is also the data directory. The first test checks one timeline in a single run.
// The second makes several runs over the same data directory, so the consent answer one run stores
// is there for the next, and the order of its runs matters.
int RunBinary(const std::string& args, std::string& output) {
    testing_support::ProgramRun run = testing_support::RunCommand(testing_support::GameBinary() + " " + args);
    output = run.output;
    return run.status;
}

}  // namespace

TEST(StartupBinary, FirstSceneThenStartThenMenuAfterTheWait) {
    if (!std::getenv("TRITILE_BINARY")) GTEST_SKIP() << "TRITILE_BINARY is not set";
    std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("tritile-startup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string script = (dir / "startup.script").string();
    {
        // The inner block closes the stream, so the script is complete on disk before the binary
        // reads it. The 6.8 s leave "Start" just short of its 7 s wait, and the last 0.3 s pass
        // it.
        std::ofstream f(script);
        // Whatever the consent platform answers, an unanswered or failed flow keeps the full wait.
        f << "scene StartAtt\n"
             "frames 1\n"
             "expect scene StartAtt\n"
             "seconds 0.1\n"
             "expect scene Start\n"
             "expect StartScript.StartTimeOrg 7\n"
             "seconds 6.8\n"
             "expect scene Start\n"
             "seconds 0.3\n"
             "expect scene Menu\n"
             "expect StartScript.CallShowPrivacyFlag false\n";
    }
    std::string output;
    EXPECT_EQ(RunBinary("--headless --dt 0.016666667 --lang en_US --script " + script + " --data-dir " + dir.string(),
                        output),
              0)
        << output;
    std::filesystem::remove_all(dir);
}

TEST(StartupBinary, StartupStepAnswersTheFormOrSaysWhyItCannotGoOn) {
    if (!std::getenv("TRITILE_BINARY")) GTEST_SKIP() << "TRITILE_BINARY is not set";
    std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("tritile-startup-step-" + std::to_string(::getpid()));
    // A consent answer left by an earlier run would keep the form away, and the first run below
    // needs it asked.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto run = [&](const std::string& steps, std::string& output) {
        std::string script = (dir / "s.script").string();
        std::ofstream(script) << steps;
        return RunBinary("--headless --lang en_US --script " + script + " --data-dir " + dir.string(), output);
    };
    std::string output;
    EXPECT_EQ(run("startup\n", output), 1);
    EXPECT_NE(
        output.find("s.script:1: the consent form asks for an answer: write 'startup consent' or 'startup refuse'"),
        std::string::npos)
        << output;
    // Answered, the menu comes 1.01 s later and its requests are served.
    EXPECT_EQ(run("startup consent\nexpect scene Menu\nseconds 1\nexpect StartScript.BannerViewReloadFlag false\n"
                  "tap-object AdsOverlay/AdsBanner\n",
                  output),
              0)
        << output;
    // The answer is kept: the next start asks nothing.
    EXPECT_EQ(run("startup\nexpect scene Menu\n", output), 0) << output;
    // A card kept open across a scene step takes the taps meant for the new scene.
    const std::string acrossScene =
        "seconds 8\nbackground\nseconds 31\nforeground\nseconds 1\nscene Menu{}\nseconds 1\n"
        "tap-object Pb_ChallengeA\nseconds 1.5\nexpect MenuScript.SelChallenge 1\n";
    // Fills the {} in the scene step: "scene Menu" or "scene Menu keep-open". The 31 s in the
    // background pass the 30 s an app-open ad needs by default.
    auto with = [&](const std::string& word) {
        std::string s = acrossScene;
        return s.replace(s.find("{}"), 2, word);
    };
    EXPECT_EQ(run(with(""), output), 0) << output;
    EXPECT_EQ(run(with(" keep-open"), output), 1) << output;
    EXPECT_NE(output.find("expected MenuScript.SelChallenge = 1, got 0"), std::string::npos) << output;
    std::filesystem::remove_all(dir);
}
