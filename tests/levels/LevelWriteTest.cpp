// Writing records and the editor's file, read back through the same library.
#include "levels/EditorFile.h"
#include "levels/LevelCheck.h"
#include "levels/LevelFormat.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

TEST(TileRecordWriting, NearestStepsReadBackAsWritten) {
    // Positions are written as hundredths after the offset is added: -3.996 becomes 9600.4 and is
    // stored as 09600. Angles are tenths brought into one turn, so -90 is stored as 2700 and 719.5
    // as 3595. 359.96 rounds up to 3600, a full turn, and is stored as 0000.
    struct Case {
        glm::dvec3 Pos, Euler;
        const char* Text;
    } cases[] = {
        {{0, 0, 0}, {270, 0, 0}, "000,0007,10000,01000,10000,2700,0000,0000"},
        {{-3.996, 8.0, 2.5}, {270, 90.04, 0}, "000,0007,09600,01800,10250,2700,0900,0000"},  // to the nearest step
        {{2.2, -1.28, -11.27}, {-90, 360, 719.5}, "000,0007,10220,00872,08873,2700,0000,3595"},
        {{0, 0, 0}, {359.96, 0.04, 0}, "000,0007,10000,01000,10000,0000,0000,0000"},  // never written as 3600
    };
    for (const Case& c : cases) {
        const std::string text = levels::TileRecordText(levels::NearestStoredTile(7, c.Pos, c.Euler));
        EXPECT_EQ(text, c.Text);
        const auto fields = levels::SplitString(text, ',');
        const glm::vec3 back = levels::StringToPosition(fields, 2) - levels::kLevelPositionOffset;
        // Rounding to hundredths moves a value by at most 0.005; the rest of the tolerance covers
        // float error.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(back[k], c.Pos[k], 0.0051) << c.Text;
    }
}

TEST(TileRecordReading, AWrittenRecordReadsBackAndAShortOneOnlyWhenAllowed) {
    const std::string text = levels::TileRecordText(levels::NearestStoredTile(3, {2.2, -1.0, 4.5}, {270, 90, 12.5}));
    // The "*" that ends a record in a level or an editor line is accepted on the last field.
    const std::optional<levels::TileRecord> tile = levels::ReadTileRecord(text + "*");
    ASSERT_TRUE(tile);
    EXPECT_NEAR(tile->Position.x, 2.2f, 1e-4f);
    EXPECT_NEAR(tile->Position.y, -1.0f, 1e-4f);
    EXPECT_NEAR(tile->Position.z, 4.5f, 1e-4f);
    // Angles can be compared exactly because these are whole tenths that float holds exactly.
    // Positions get a tolerance, since taking the offset off a float loses some digits.
    EXPECT_EQ(tile->Euler, glm::vec3(270.0f, 90.0f, 12.5f));
    // Cuts the text at its last comma, which leaves seven of the eight fields. By default such a
    // record is refused.
    const std::string shorter = text.substr(0, text.rfind(','));
    EXPECT_FALSE(levels::ReadTileRecord(shorter));
    // Lowering the required count by one admits the short record, and its missing z angle reads as
    // 0.
    const std::optional<levels::TileRecord> lenient = levels::ReadTileRecord(shorter, levels::kRecordFieldCount - 1);
    ASSERT_TRUE(lenient);
    EXPECT_EQ(lenient->Euler.z, 0.0f);
    EXPECT_FALSE(levels::ReadTileRecord(""));
}

TEST(TileRecordWriting, ValuesBeyondAFieldAreHeldAtItsEdge) {
    // StoredTile holds the whole-number steps that go into the text, so these values are out of
    // range for the fields themselves: four digits for the number and angles, five for positions.
    levels::StoredTile t;
    t.Number = 12345;
    t.X = -3;
    t.Y = 123456;
    t.RotX = 10000;
    // Clamping keeps the field widths fixed. X = -3 becomes 00000 rather than gaining a sign, and
    // 123456 becomes 99999 rather than a sixth digit.
    EXPECT_EQ(levels::TileRecordText(t), "000,9999,00000,99999,00000,9999,0000,0000");

    bool clamped = false;
    // These positions already include the offset. Were it added again, -50 would be stored as
    // 05000, not as the 00000 expected below. NaN ends up as 0 and must not reach an integer
    // conversion, which would be undefined.
    const levels::StoredTile edge = levels::EditorStoredTile(1, {-50.0f, 1e9f, std::nanf("")}, {0, 0, 0}, clamped);
    EXPECT_TRUE(clamped);
    EXPECT_EQ(levels::TileRecordText(edge), "000,0001,00000,99999,00000,0000,0000,0000");
    // Cleared so that a true left from the first call cannot decide the second check.
    clamped = false;
    // Ordinary rounding does not count as clamping, not even for 359.995, which lies within a
    // tenth of a full turn.
    levels::EditorStoredTile(1, {100.07f, 10.0f, 0.0f}, {269.99f, 359.995f, 0}, clamped);
    EXPECT_FALSE(clamped);
}

TEST(TileRecordWriting, ALevelIsItsRecordsEachEndedThenZ) {
    const std::vector<levels::StoredTile> tiles = {levels::NearestStoredTile(1, {0, 8, 0}, {270, 0, 0}),
                                                   levels::NearestStoredTile(2, {2.2, 8, 0}, {270, 0, 0})};
    const std::string level = levels::LevelText(tiles);
    EXPECT_EQ(level, levels::TileRecordText(tiles[0]) + "*" + levels::TileRecordText(tiles[1]) + "*z");
    EXPECT_EQ(levels::LevelTileCount(level), 2);
    // A level without tiles is still a valid string: just the end marker.
    EXPECT_EQ(levels::LevelText({}), "z");
}

// Gives each test an empty directory of its own and removes it afterwards, so files, links and
// pipes left by one test cannot affect the next.
class EditorFileTest : public ::testing::Test {
protected:
    std::filesystem::path dir_;
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's
        // directory.
        dir_ = std::filesystem::temp_directory_path() / ("tritile_editorfile_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    // remove_all deletes a symbolic link itself and does not follow it.
    void TearDown() override { std::filesystem::remove_all(dir_); }
};

TEST_F(EditorFileTest, WrittenFileReadsBackAsTheSameLevel) {
    std::vector<levels::StoredTile> tiles;
    for (int i = 0; i < 4; ++i)
        tiles.push_back(levels::NearestStoredTile(i + 1, {2.2 * i, 8, -2.2 * i}, {270, 30.0 * i, 0}));
    const std::string path = (dir_ / levels::kEditorFileName).string();
    std::string error;
    ASSERT_TRUE(levels::WriteEditorFile(path, tiles, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    std::string text;
    ASSERT_EQ(levels::ReadLevelFile(path, text), levels::LevelFileError::None);
    // Each line is a quoted record with its "*", followed by "+", in the form of a string being
    // joined in source code.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "\"" + levels::TileRecordText(tiles[0]) + "*\"+\n");
    // A byte order mark and a comment line in front must not be taken for records or spoil the
    // first one.
    const std::string withMark = "\xEF\xBB\xBF// a note\n" + text;
    const std::vector<std::string_view> records = levels::EditorRecordLines(withMark);
    ASSERT_EQ(records.size(), tiles.size());
    // The records are views that own no text, so withMark has to stay alive until this loop is
    // done.
    for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(records[i], levels::TileRecordText(tiles[i]) + "*");

    std::string level;
    ASSERT_TRUE(levels::LevelStringFromFileText(text, level, error)) << error;
    // The file text turns back into the full level string, end marker included.
    EXPECT_EQ(level, levels::LevelText(tiles));
}

TEST_F(EditorFileTest, AFailedWriteSaysSoAndLeavesWhatWasThere) {
    // A directory where the file should be cannot be replaced: it stays, with what it holds.
    const std::filesystem::path path = dir_ / levels::kEditorFileName;
    std::filesystem::create_directories(path / "inner");
    std::string error;
    EXPECT_FALSE(levels::WriteEditorFile(path.string(), {levels::NearestStoredTile(1, {}, {})}, error));
    // rfind with position 0 tests for a prefix. What follows the bracket is left open, because the
    // system's reason can differ between platforms.
    EXPECT_EQ(error.rfind("cannot write " + path.string() + " (", 0), 0u) << error;
    EXPECT_TRUE(std::filesystem::is_directory(path / "inner"));
    int left = 0;
    for (auto& e : std::filesystem::directory_iterator(dir_))
        left += e.path().string().find(".tmp") != std::string::npos;
    EXPECT_EQ(left, 0) << "nothing is left beside it";
}

TEST_F(EditorFileTest, PlantedLinksAndTemporaryNamesAreNotWrittenThrough) {
    const std::filesystem::path path = dir_ / levels::kEditorFileName;
    const std::filesystem::path outside = dir_ / "outside.txt";
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // links are made.
    std::ofstream(outside, std::ios::binary) << "precious";
    std::filesystem::create_symlink(outside, path);
    std::filesystem::create_symlink(outside, path.string() + ".tmp");  // the old fixed temporary name
    std::filesystem::create_directory(path.string() + ".tmp-dir");
    std::string error;
    // The write has to succeed although the target is a link and the names beside it are taken.
    ASSERT_TRUE(levels::WriteEditorFile(path.string(), {levels::NearestStoredTile(1, {}, {})}, error)) << error;
    std::string text;
    ASSERT_EQ(levels::ReadLevelFile(outside.string(), text), levels::LevelFileError::None);
    // Had the write followed either link, this file would now hold records.
    EXPECT_EQ(text, "precious");
    // The link itself was replaced by a regular file, which holds the one record written.
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    ASSERT_EQ(levels::ReadLevelFile(path.string(), text), levels::LevelFileError::None);
    EXPECT_EQ(levels::EditorRecordLines(text).size(), 1u);
}

TEST_F(EditorFileTest, ReadingSaysWhyItFailed) {
    // Starts with text in it, to show that a failed read empties the string instead of leaving old
    // content.
    std::string text = "stale";
    EXPECT_EQ(levels::ReadLevelFile((dir_ / "missing").string(), text), levels::LevelFileError::Missing);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(levels::ReadLevelFile(dir_.string(), text), levels::LevelFileError::Directory);
    // This device never reaches an end, so a read until end of file would not return. Systems
    // without it skip the check.
    if (std::filesystem::exists("/dev/zero")) {
        EXPECT_EQ(levels::ReadLevelFile("/dev/zero", text), levels::LevelFileError::NotAFile);
        EXPECT_TRUE(text.empty());
    }
    const std::string fifo = (dir_ / "fifo").string();
    // Opening a pipe for reading normally blocks until something opens it for writing, and here
    // nothing does. A regression would hang the test rather than fail it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(levels::ReadLevelFile(fifo, text), levels::LevelFileError::NotAFile)
        << "read without waiting for a writer";
    const std::string big = (dir_ / "big.txt").string();
    { std::ofstream(big, std::ios::binary) << std::string(levels::kMaxLevelFileBytes + 1, ' '); }
    // The file is one byte over the limit, the smallest size that must be refused.
    EXPECT_EQ(levels::ReadLevelFile(big, text), levels::LevelFileError::TooLarge);
    EXPECT_TRUE(text.empty());
}

}  // namespace
