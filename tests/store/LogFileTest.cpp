#include "platform/LogFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Log.h"
#include "tests/store/TempDir.h"

namespace {

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStderr(false); }
    void TearDown() override { engine::Log::SetStderr(true); }
    TempDir dir;
    std::string path = dir.File("tritile.log");
};

TEST_F(LogFileTest, AppendsEachLineFlushedAndAcrossRuns) {
    std::string error;
    {
        auto file = platform::LogFile::Open(path, error);
        ASSERT_TRUE(file) << error;
        engine::Log::Info("Start");
        EXPECT_EQ(ReadFile(path), "[info] Start\n") << "written before the next line, not at close";
        engine::Log::Error("consent failed\nretrying");
    }
    engine::Log::Info("not written: the sink is gone");
    {
        auto file = platform::LogFile::Open(path, error);
        ASSERT_TRUE(file) << error;
        engine::Log::Info("WriteRecord RecordScore0_7");
    }
    EXPECT_EQ(ReadFile(path), "[info] Start\n[error] consent failed retrying\n[info] WriteRecord RecordScore0_7\n");
}

TEST_F(LogFileTest, LargeLogIsRotatedOnOpen) {
    WriteFile(path, std::string(platform::LogFile::kRotateBytes + 1, 'x'));
    std::string error;
    auto file = platform::LogFile::Open(path, error);
    ASSERT_TRUE(file) << error;
    engine::Log::Info("fresh");
    EXPECT_EQ(ReadFile(path), "[info] fresh\n");
    EXPECT_EQ(std::filesystem::file_size(path + ".old"), static_cast<uintmax_t>(platform::LogFile::kRotateBytes + 1));
}

TEST_F(LogFileTest, UnopenableFileIsAnError) {
    std::string error;
    auto file = platform::LogFile::Open("/dev/null/x/tritile.log", error);
    EXPECT_FALSE(file);
    EXPECT_NE(error.find("/dev/null/x/tritile.log"), std::string::npos) << error;
}

}  // namespace
