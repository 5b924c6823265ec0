/*
 * Checks the software-renderer name test against driver strings, with hardware names and an empty
 * name as counter-examples, then runs the game's binary twice through a shell command. The first
 * run must finish a bench probe with status 0 and print its results, the second must refuse a
 * probe name it does not know.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/SdlWindow.h"
#include "tests/RunProgram.h"

namespace {

TEST(Msaa, SoftwareRenderersAreKnownByName) {
    for (const char* name :
         {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Google SwiftShader", "Software Rasterizer"})
        EXPECT_TRUE(platform::sdl::IsSoftwareRenderer(name)) << name;
    for (const char* name : {"Mali-G78", "AMD Radeon RX 6600 (radeonsi, navi23)", "Adreno (TM) 650", ""})
        EXPECT_FALSE(platform::sdl::IsSoftwareRenderer(name)) << name;
}

// The bench's quickest measure through the real binary: it runs offscreen and reports.
TEST(Bench, ClearProbeReportsAFrameTimeOffscreen) {
    const std::string bin = testing_support::GameBinary();
    if (bin.empty()) GTEST_SKIP() << "TRITILE_BINARY is not set";
    const std::string dir = testing::TempDir() + "tritile-bench-smoke";
    auto run =
        testing_support::RunCommand("SDL_VIDEODRIVER=offscreen " + testing_support::ShellQuote(bin) +
                                    " --bench-probe clear --msaa 0 --data-dir " + testing_support::ShellQuote(dir));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("probe: frame-ms "), std::string::npos) << run.output;
    // Matches the --msaa 0 of the command above.
    EXPECT_NE(run.output.find("probe: samples 0"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("probe-text: renderer "), std::string::npos) << run.output;

    // A wrong name must end the run with status 2 and be quoted back in the message, so that a
    // mistyped probe cannot pass for a measurement.
    run = testing_support::RunCommand(testing_support::ShellQuote(bin) + " --bench-probe nothing --data-dir " +
                                      testing_support::ShellQuote(dir));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("no bench probe named \"nothing\""), std::string::npos) << run.output;
}

}  // namespace
