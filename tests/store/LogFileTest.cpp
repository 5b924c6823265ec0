/*
 * Sends lines through engine::Log while a platform::LogFile is open and reads them back from disk,
 * with the times cut off so that they can be compared. The open LogFile is what carries the lines
 * to the file: each fixture test opens one first, and lines logged after it is destroyed do not
 * arrive. The fixture gives each test its own directory and turns the log's stderr output off,
 * then on again afterwards. The cases cover appending, the form of the time, rotation by size, and
 * other things already sitting at the log's path or at its ".old" name.
 */
#include "platform/LogFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>

#include "engine/Log.h"
#include "tests/store/TempDir.h"

namespace {

// The log's text without the time at the start of each line; a line without a well-formed
// time is kept whole, so it shows in the comparison.
std::string WithoutTimes(const std::string& text) {
    // The time is 24 characters and a space, as in "2026-12-24T13:05:12.007Z ". The pattern is
    // anchored to the start, so a time inside the message stays.
    static const std::regex time("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}Z ");
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);)
        out += std::regex_replace(line, time, "", std::regex_constants::format_first_only) + "\n";
    return out;
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }
    void TearDown() override { engine::Log::SetStderr(true); }
    // Must stay declared before path, whose initializer uses it.
    TempDir dir;
    std::string path = dir.File("tritile.log");
};

TEST_F(LogFileTest, AppendsEachLineFlushedAndAcrossRuns) {
    std::string error;
    {
        auto file = platform::LogFile::Open(path, error);
        ASSERT_TRUE(file) << error;
        engine::Log::Info("Start");
        EXPECT_EQ(WithoutTimes(ReadFile(path)), "[info] Start\n") << "written before the next line, not at close";
        // The newline inside the message has to come out as a space, so that one message stays one
        // line with one time.
        engine::Log::Error("consent failed\nretrying");
    }
    engine::Log::Info("not written: the sink is gone");
    {
        auto file = platform::LogFile::Open(path, error);
        ASSERT_TRUE(file) << error;
        engine::Log::Info("WriteRecord RecordScore0_7");
    }
    // The second open appends to what the first left, and the line logged between the two is
    // absent.
    EXPECT_EQ(WithoutTimes(ReadFile(path)),
              "[info] Start\n[error] consent failed retrying\n[info] WriteRecord RecordScore0_7\n");
}

TEST(LogTimestamp, IsUtcToTheMillisecond) {
    using namespace std::chrono;
    const system_clock::time_point epoch{};
    EXPECT_EQ(platform::LogTimestamp(epoch), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(platform::LogTimestamp(epoch + seconds(1798117512) + milliseconds(7)), "2026-12-24T13:05:12.007Z");
    // One microsecond short of the next second, on a leap day: the fraction is cut to 999, not
    // rounded up into March 1.
    EXPECT_EQ(platform::LogTimestamp(epoch + seconds(951868799) + milliseconds(999) + microseconds(999)),
              "2000-02-29T23:59:59.999Z");
}

TEST_F(LogFileTest, LargeLogIsRotatedOnOpen) {
    // One byte past the cap, so the open itself has to rotate before anything is logged.
    WriteFile(path, std::string(platform::LogFile::kRotateBytes + 1, 'x'));
    std::string error;
    auto file = platform::LogFile::Open(path, error);
    ASSERT_TRUE(file) << error;
    engine::Log::Info("fresh");
    EXPECT_EQ(WithoutTimes(ReadFile(path)), "[info] fresh\n");
    EXPECT_EQ(std::filesystem::file_size(path + ".old"), static_cast<uintmax_t>(platform::LogFile::kRotateBytes + 1));
}

TEST_F(LogFileTest, LogIsRotatedOnceItPassesItsSizeDuringARun) {
    std::string error;
    auto file = platform::LogFile::Open(path, error);
    ASSERT_TRUE(file) << error;
    const std::string line(1000, 'y');
    // Each line takes 1033 bytes with its time, level and newline, so the loop writes a little
    // over three times the cap and forces rotation while the file stays open.
    for (long i = 0; i < 3 * platform::LogFile::kRotateBytes / 1000; ++i) engine::Log::Info(line);
    EXPECT_LE(std::filesystem::file_size(path), static_cast<uintmax_t>(platform::LogFile::kRotateBytes + 1024));
    EXPECT_LE(std::filesystem::file_size(path + ".old"),
              static_cast<uintmax_t>(platform::LogFile::kRotateBytes + 1024));
    // Logging must still reach the file at path after the rotations, not only the renamed one.
    engine::Log::Info("last");
    EXPECT_NE(ReadFile(path).find("[info] last\n"), std::string::npos);
}

TEST_F(LogFileTest, WhatIsNotItsOwnPlainFileIsMovedAsideNotFollowedOrWaitedOn) {
    TempDir elsewhere;
    const std::string outside = elsewhere.File("outside.txt");
    // Appending through either kind of live link would change outside.txt, and creating through
    // the dangling one would make "nowhere"; the checks below look for both.
    const std::vector<std::pair<const char*, std::function<void()>>> kinds = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"link", [&] { std::filesystem::create_symlink(outside, path); }},
        {"dangling link", [&] { std::filesystem::create_symlink(elsewhere.File("nowhere"), path); }},
        {"directory", [&] { std::filesystem::create_directory(path); }},
        {"hard link", [&] { std::filesystem::create_hard_link(outside, path); }},
    };
    for (auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        // Clears the log and the moved-aside entry of the previous kind, so that the count at the
        // end is for this kind alone. Links are removed, not their targets.
        for (auto& e : std::filesystem::directory_iterator(dir.Path())) std::filesystem::remove_all(e.path());
        WriteFile(outside, "keep");
        make();
        std::string error;
        auto file = platform::LogFile::Open(path, error);  // a FIFO would block here forever
        ASSERT_TRUE(file) << error;
        engine::Log::Info("fresh");
        file.reset();
        // The move is reported in the new log itself.
        EXPECT_NE(ReadFile(path).find("moved it to " + path + ".aside-"), std::string::npos) << ReadFile(path);
        EXPECT_NE(ReadFile(path).find("[info] fresh"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(elsewhere.File("nowhere")));
        EXPECT_EQ(ReadFile(outside), "keep");
        int aside = 0;
        for (auto& e : std::filesystem::directory_iterator(dir.Path()))
            aside += e.path().string().find(".aside-") != std::string::npos;
        EXPECT_EQ(aside, 1);
    }
}

// Whatever takes the old log's name, the log keeps to its cap.
TEST_F(LogFileTest, CapHoldsWhateverSitsAtTheOldName) {
    // A plain rename cannot replace a directory, while it does replace a file; the size of the
    // live log must hold in both cases.
    const std::vector<std::pair<const char*, std::function<void()>>> kinds = {
        {"non-empty directory", [&] { std::filesystem::create_directories(path + ".old/inner"); }},
        {"plain file", [&] { WriteFile(path + ".old", "older"); }},
    };
    for (auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        for (auto& e : std::filesystem::directory_iterator(dir.Path())) std::filesystem::remove_all(e.path());
        make();
        std::string error;
        auto file = platform::LogFile::Open(path, error);
        ASSERT_TRUE(file) << error;
        const std::string line(1000, 'y');
        for (long i = 0; i < 3 * platform::LogFile::kRotateBytes / 1000; ++i) engine::Log::Info(line);
        EXPECT_LE(std::filesystem::file_size(path), static_cast<uintmax_t>(platform::LogFile::kRotateBytes + 1024));
    }
}

TEST_F(LogFileTest, UnopenableFileIsAnError) {
    std::string error;
    // /dev/null is not a directory, so nothing can be created below it, even by root.
    auto file = platform::LogFile::Open("/dev/null/x/tritile.log", error);
    EXPECT_FALSE(file);
    EXPECT_NE(error.find("/dev/null/x/tritile.log"), std::string::npos) << error;
}

}  // namespace
