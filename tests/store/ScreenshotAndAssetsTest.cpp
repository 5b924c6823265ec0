// The picture the game writes and the assets it reads: a failed write is an error, and nothing
// but a plain file is ever written or read, so a FIFO or a device cannot hang the game.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/RunProgram.h"
#include "tests/store/TempDir.h"

namespace fs = std::filesystem;

namespace {

testing_support::ProgramRun Screenshot(const std::string& bin, const std::string& target, const std::string& env = "",
                                       const std::string& size = "90x160") {
    TempDir data;
    // `timeout` ends a run that blocks; its status 124 then fails the test instead of hanging it.
    return testing_support::RunCommand("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + env + " timeout 60 " +
                                       testing_support::ShellQuote(bin) + " --screenshot " +
                                       testing_support::ShellQuote(target) + " --scene Menu --frames 1 --size " + size +
                                       " --data-dir " + testing_support::ShellQuote(data.Path()));
}

TEST(ScreenshotWrite, AFailedWriteOrATargetThatIsNotAPlainFileIsAnError) {
    const std::string bin = testing_support::GameBinary();
    if (bin.empty()) GTEST_SKIP() << "TRITILE_BINARY is not set";
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("fifo.png").c_str(), 0600), 0);
    fs::create_directory(dir.File("folder.png"));
    for (const std::string& target :
         {std::string("/dev/full"), dir.File("fifo.png"), dir.File("folder.png"), dir.File("missing/shot.png")}) {
        SCOPED_TRACE(target);
        auto run = Screenshot(bin, target);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("cannot write " + target), std::string::npos) << run.output;
    }
    EXPECT_TRUE(fs::is_fifo(dir.File("fifo.png")));
    auto good = Screenshot(bin, dir.File("shot.png"));
    EXPECT_EQ(good.status, 0) << good.output;
    EXPECT_GT(fs::file_size(dir.File("shot.png")), 100u);
}

TEST(ScreenshotWrite, AFullDiskIsAnErrorNotAnEmptyFile) {
    const std::string bin = testing_support::GameBinary();
    if (bin.empty()) GTEST_SKIP() << "TRITILE_BINARY is not set";
    TempDir dir;
    if (geteuid() != 0 || ::mount("tmpfs", dir.Path().c_str(), "tmpfs", 0, "size=8k") != 0) {
        GTEST_SKIP() << "making a full disk needs root to mount a small filesystem";
    }
    auto run = Screenshot(bin, dir.File("shot.png"), "", "540x960");
    const bool left = fs::exists(dir.File("shot.png"));
    ::umount2(dir.Path().c_str(), MNT_DETACH);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("cannot write"), std::string::npos) << run.output;
    EXPECT_FALSE(left) << "a partial picture was left";
}

// A copy of the assets (links to the built ones) with a FIFO in place of one file.
TEST(AssetRead, AFifoAtAnAssetsNameDoesNotHangTheStart) {
    const std::string bin = testing_support::GameBinary();
    if (bin.empty()) GTEST_SKIP() << "TRITILE_BINARY is not set";
    const fs::path built = fs::path(bin).parent_path() / "assets";
    if (!fs::exists(built / "manifest.json")) GTEST_SKIP() << "no built assets beside the binary";
    for (const char* name : {"Fonts/ui.json", "Fonts/ui.png", "Sounds"}) {
        SCOPED_TRACE(name);
        TempDir assets, out;
        for (auto& e : fs::directory_iterator(built))
            fs::create_directory_symlink(e.path(), assets.File(e.path().filename()));
        const fs::path hostile = fs::path(assets.Path()) / name;
        const fs::path top = fs::path(assets.Path()) / fs::path(name).begin()->string();
        // The folder holding the hostile name is made real, its other files linked.
        fs::remove(top);
        fs::create_directory(top);
        if (top != hostile) {
            for (auto& e : fs::directory_iterator(built / top.filename()))
                fs::create_symlink(e.path(), top / e.path().filename());
            fs::remove(hostile);
        } else {
            fs::remove(top);
        }
        ASSERT_EQ(::mkfifo(hostile.c_str(), 0600), 0);
        auto run =
            Screenshot(bin, out.File("shot.png"), "TRITILE_ASSETS=" + testing_support::ShellQuote(assets.Path()));
        EXPECT_NE(run.status, 124) << "the start hung on a FIFO: " << run.output;
        EXPECT_NE(run.status, -1) << run.output;
    }
}

}  // namespace
