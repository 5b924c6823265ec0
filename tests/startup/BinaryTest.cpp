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

int RunBinary(const std::string& args, std::string& output) {
    testing_support::ProgramRun run = testing_support::RunCommand(testing_support::GameBinary() + " " + args);
    output = run.output;
    return run.status;
}

}  // namespace

TEST(StartupBinary, FirstSceneThenStartThenMenuAfterTheWait) {
    if (!std::getenv("TRITILE_BINARY")) GTEST_SKIP() << "TRITILE_BINARY is not set";
    std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / ("tritile-startup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string script = (dir / "startup.script").string();
    {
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
    EXPECT_EQ(RunBinary("--headless --dt 0.016666667 --lang en_US --script " + script + " --data-dir " + dir.string(), output), 0)
        << output;
    std::filesystem::remove_all(dir);
}
