#include "LevelFixtures.h"
#include "levels/DealCheck.h"
#include "levels/LevelCheck.h"
#include "levels/LevelFormat.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using levelfix::Level;
using levelfix::Record;
using levelfix::Tile;

bool Mentions(const levels::LevelReport& report, const std::string& text) {
    return std::any_of(report.Problems.begin(), report.Problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

std::string Joined(const levels::LevelReport& report) {
    std::string all;
    for (const std::string& p : report.Problems) all += p + "\n";
    return all;
}

TEST(CheckLevel, AcceptsAnOpenTower) {
    const levels::LevelReport report = levels::CheckLevel(Level(levelfix::Tower(3)));
    EXPECT_EQ(report.TileCount, 36);
    EXPECT_TRUE(report.Ok()) << Joined(report);
}

// Each case breaks one rule of a valid 36-tile tower; the report must name it.
TEST(CheckLevel, FlagsEachBrokenRule) {
    const std::vector<Tile> tower = levelfix::Tower(3);
    const std::string good = Level(tower);
    auto withRecord = [&](int number, const std::string& record) {
        std::string s;
        for (int i = 0; i < static_cast<int>(tower.size()); ++i) {
            s += (i + 1 == number ? record : Record(i + 1, tower[static_cast<std::size_t>(i)])) + "*";
        }
        return s + "z";
    };
    std::vector<Tile> crowded = tower;
    crowded[20].X = crowded[19].X + 0.6;
    crowded[20].Y = crowded[19].Y;
    crowded[20].Z = crowded[19].Z;
    std::vector<Tile> sparse;
    for (int i = 0; i < 36; ++i) sparse.push_back({-10.0 + (i % 6) * 4.0, 1.0 + (i / 6) * 3.0, 0.0});

    struct Case {
        const char* Name;
        std::string Level;
        const char* Expect;
    };
    const Case cases[] = {
        {"x field too short", withRecord(5, "000,0005,1000,01000,10000,2700,0000,0000"),
         "record 5: x field \"1000\" is not 5 digits"},
        {"letter in a field", withRecord(7, "000,0007,10000,01a00,10000,2700,0000,0000"), "record 7: y field"},
        {"missing field", withRecord(9, "000,0009,10000,01000,10000,2700,0000"), "record 9: 7 fields, expected 8"},
        {"kind not 000", withRecord(2, "001,0002,10000,01000,10000,2700,0000,0000"), "record 2: kind is \"001\""},
        {"record number out of order", withRecord(4, "000,0003,10000,01000,10000,2700,0000,0000"),
         "record 4: record number reads \"0003\", expected 4"},
        {"x too far out", withRecord(6, "000,0006,11200,01000,10000,2700,0000,0000"), "record 6: x 11200 is outside"},
        {"y too low", withRecord(6, "000,0006,10000,00800,10000,2700,0000,0000"), "record 6: y 00800 is outside"},
        {"angle of 360.0", withRecord(8, "000,0008,10000,01000,10000,3600,0000,0000"), "record 8: x-rotation 3600"},
        {"count not a multiple of 3", Level(levelfix::Tower(3)).substr(42), "tile count 35 is not a multiple of 3"},
        {"count below 33", Level(levelfix::Tower(2)), "tile count 24 is outside 33..183"},
        {"no end marker", good.substr(0, good.size() - 1), "must end with \"*z\""},
        {"space inside", std::string(good).insert(10, " "), "unexpected character ' ' at offset 10"},
        {"tiles too close", Level(crowded), "records 20 and 21: centres 0.60 apart, closer than 1.50"},
        {"neighbours far apart", Level(sparse), "nearest neighbour 2.0 to 2.6 away"},
    };
    for (const Case& c : cases) {
        const levels::LevelReport report = levels::CheckLevel(c.Level, levels::LevelCheckOptions{false});
        EXPECT_TRUE(Mentions(report, c.Expect)) << c.Name << ":\n" << Joined(report);
    }
}

TEST(CheckLevel, FindsTilesHiddenInsideASolidBlock) {
    // 4 x 3 x 3: the two middle tiles of the core are walled in on every side.
    const std::vector<Tile> block = levelfix::Block(4, 3, 3);
    const levels::LevelReport report = levels::CheckLevel(Level(block));
    std::vector<int> interior;
    for (std::size_t i = 0; i < block.size(); ++i) {
        if (std::fabs(block[i].Y - 8.0) < 0.01 && std::fabs(block[i].Z) < 0.01 && std::fabs(block[i].X) < 2.0) {
            interior.push_back(static_cast<int>(i) + 1);
        }
    }
    ASSERT_EQ(interior.size(), 2u);
    EXPECT_EQ(report.HiddenRecords, interior);
    EXPECT_FALSE(report.Ok());
}

TEST(CheckLevel, ATileBehindANarrowSlitIsNotReachable) {
    // A closed box of 3 x 3 x 3 tiles 2.2 apart, around one more tile at the centre: the
    // slits between the wall tiles are 0.4 wide, too narrow to tap through.
    std::vector<Tile> box = levelfix::Block(3, 3, 3);
    Tile& centre = box[13];
    ASSERT_NEAR(centre.X, 0.0, 1e-9);
    ASSERT_NEAR(centre.Y, 8.0, 1e-9);
    ASSERT_NEAR(centre.Z, 0.0, 1e-9);
    box.push_back(centre);
    box.erase(box.begin() + 13);  // the centre tile last
    EXPECT_EQ(levels::FindHiddenTiles(levels::LevelTileBoxes(Level(box))), std::vector<int>{27});
}

TEST(CheckLevel, TheCameraCannotLookStraightUp) {
    // A chimney closed at the top, open below, with one tile hanging inside under the lid:
    // only a camera looking almost straight up could see it, and the rig tilts 45 degrees
    // at most that way.
    std::vector<Tile> chimney;
    for (int level = 0; level < 6; ++level) {
        for (int i = -1; i <= 1; ++i) {
            for (int k = -1; k <= 1; ++k) {
                if (i == 0 && k == 0) continue;
                chimney.push_back({i * 2.2, 2.0 + level * 2.2, k * 2.2});
            }
        }
    }
    for (int i = -1; i <= 1; ++i) {
        for (int k = -1; k <= 1; ++k) chimney.push_back({i * 2.2, 2.0 + 6 * 2.2, k * 2.2});  // the lid
    }
    chimney.push_back({0.0, 2.0 + 5 * 2.2, 0.0});  // the tile inside, walled in by the top ring
    EXPECT_EQ(levels::FindHiddenTiles(levels::LevelTileBoxes(Level(chimney))), std::vector<int>{58});
}

TEST(CheckLevel, EveryOpenTileOfAWallIsReachable) {
    // A single wall 6 x 6 facing the default camera: all 36 tiles in plain view.
    std::vector<Tile> wall;
    for (int i = 0; i < 36; ++i) wall.push_back({-5.5 + (i % 6) * 2.2, 2.5 + (i / 6) * 2.2, 0.0});
    EXPECT_TRUE(levels::FindHiddenTiles(levels::LevelTileBoxes(Level(wall))).empty());
}

// A damaged or runaway file: the report stays short, skips the search that only a level of
// legal size can afford, and shows stray bytes as codes instead of passing them to a terminal.
TEST(CheckLevel, ADamagedFileGetsAShortReport) {
    const std::vector<Tile> stacked(201, Tile{0.0, 8.0, 0.0});
    std::string level = Level(stacked);
    level.replace(9, 1, "\x1b[2J");  // into the x field of record 1
    const levels::LevelReport report = levels::CheckLevel(level);
    EXPECT_EQ(report.TileCount, 201);
    EXPECT_TRUE(report.ReachabilitySkipped);
    EXPECT_TRUE(report.HiddenRecords.empty());
    EXPECT_FALSE(report.Ok());
    EXPECT_TRUE(Mentions(report, "unexpected character '\\x1B' at offset 9")) << Joined(report);
    EXPECT_TRUE(Mentions(report, "record 1: x field \"\\x1B[2J0000\" is not 5 digits")) << Joined(report);
    // 200 decodable tiles on one spot: 19900 pairs, 20 of them named.
    EXPECT_TRUE(Mentions(report, "and 19880 more pairs of records closer than 1.50")) << Joined(report);
    EXPECT_LT(report.Problems.size(), 40u) << Joined(report);
    for (const std::string& p : report.Problems) EXPECT_EQ(p.find('\x1b'), std::string::npos) << p;

    // At the largest legal size the search still runs.
    const std::vector<Tile> largest(183, Tile{0.0, 8.0, 0.0});
    EXPECT_FALSE(levels::CheckLevel(Level(largest)).ReachabilitySkipped);
}

TEST(CheckLevel, SpacingOfManySpreadTilesIsFoundThroughTheGrid) {
    // Blocks of thousands of tiles, far too many for a level: 1.4 apart every tile is
    // too close to its neighbours, 2.2 apart every one has its nearest neighbour in the band,
    // which only a complete neighbour search shows.
    std::vector<Tile> sheet;
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 15; ++y)
            for (int z = 0; z < 15; ++z) sheet.push_back(Tile{-10.0 + 1.4 * x, 0.0 + 1.4 * y, -10.0 + 1.4 * z});
    levels::LevelReport report = levels::CheckLevel(Level(sheet), levels::LevelCheckOptions{false});
    EXPECT_TRUE(Mentions(report, "more pairs of records closer than 1.50")) << Joined(report);
    EXPECT_TRUE(Mentions(report, "only 0% of the tiles")) << Joined(report);
    std::vector<Tile> wide;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            for (int z = 0; z < 10; ++z) wide.push_back(Tile{-10.0 + 2.2 * x, 0.0 + 2.2 * y, -10.0 + 2.2 * z});
    report = levels::CheckLevel(Level(wide), levels::LevelCheckOptions{false});
    EXPECT_FALSE(Mentions(report, "closer than 1.50")) << Joined(report);
    EXPECT_FALSE(Mentions(report, "nearest neighbour")) << Joined(report);
}

TEST(FindOverlappingTiles, SeparatesTouchingFromInterpenetrating) {
    // Square neighbours 2.0 apart leave a gap. A cube turned 45 degrees reaches 1.27 out:
    // it clears a neighbour 2.2 away and cuts into one 2.1 away.
    std::vector<Tile> tiles = {
        {0, 8, 0},     {2.0, 8, 0}, {0, 8, 3.0, 270.0, 45.0, 0.0}, {2.2, 8, 3.0}, {0, 8, 6.0, 270.0, 45.0, 0.0},
        {-2.1, 8, 6.0}};
    const std::vector<std::pair<int, int>> pairs = levels::FindOverlappingTiles(levels::LevelTileBoxes(Level(tiles)));
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{5, 6}}));
}

TEST(LevelFile, ReadsALevelStringOrEditorLines) {
    std::string level, error;
    ASSERT_TRUE(levels::LevelStringFromFileText("\"000,0001,10000,01000,10000,2700,0000,0000*z\"\n", level, error));
    EXPECT_EQ(level, "000,0001,10000,01000,10000,2700,0000,0000*z");

    const std::string editor =
        "// saved by the editor\n"
        "\"000,0001,10000,01000,10000,2700,0000,0000*\"+\r\n"
        "\n"
        "/\"000,0009,10000,01000,10000,2700,0000,0000*\"+\n"
        "\"000,0002,10200,01000,10000,2700,0900,0000*\"+\n"
        "\"short\"+\n"
        "z\n";
    ASSERT_TRUE(levels::LevelStringFromFileText(editor, level, error));
    EXPECT_EQ(level, "000,0001,10000,01000,10000,2700,0000,0000*000,0002,10200,01000,10000,2700,0900,0000*z");

    EXPECT_FALSE(levels::LevelStringFromFileText(" \n\r\n", level, error));
    EXPECT_EQ(error, "the file is empty");
    EXPECT_FALSE(levels::LevelStringFromFileText("// only a comment\n\"x\"+\n", level, error));
    EXPECT_EQ(error, "the file holds no tile records");
}

class CheckLevelCommand : public ::testing::Test {
protected:
    std::filesystem::path dir_;
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tritile_levels_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    int Run(const std::string& path) {
        out_.str("");
        err_.str("");
        return levels::RunCheckLevelCommand(path, out_, err_);
    }
    std::ostringstream out_, err_;
};

TEST_F(CheckLevelCommand, ExitCodesAndMessages) {
    EXPECT_EQ(Run((dir_ / "missing.txt").string()), 2);
    EXPECT_NE(err_.str().find("does not exist"), std::string::npos) << err_.str();

    EXPECT_EQ(Run(Write("empty.txt", "")), 2);
    EXPECT_NE(err_.str().find("the file is empty"), std::string::npos) << err_.str();

    EXPECT_EQ(Run(dir_.string()), 2);
    EXPECT_NE(err_.str().find("is a directory"), std::string::npos) << err_.str();

    EXPECT_EQ(Run(Write("tower.txt", Level(levelfix::Tower(3)) + "\n")), 0) << out_.str();
    EXPECT_NE(out_.str().find("36 tiles"), std::string::npos);
    EXPECT_NE(out_.str().find(": OK"), std::string::npos);

    EXPECT_EQ(Run(Write("block.txt", Level(levelfix::Block(4, 3, 3)))), 1);
    EXPECT_NE(out_.str().find("no picking ray"), std::string::npos) << out_.str();

    // The editor's file of one tile: readable, but far from a whole level.
    EXPECT_EQ(Run(Write("mjdefs.txt", "\"000,0001,10000,01000,10000,2700,0000,0000*\"+\n")), 1);
    EXPECT_NE(out_.str().find("tile count 1 is not a multiple of 3"), std::string::npos) << out_.str();
}

TEST_F(CheckLevelCommand, AFileOfManyBrokenRecordsGetsABoundedReport) {
    // Every record breaks a rule: the report keeps the first problems and counts the rest, and
    // the command prints a page of them with the count.
    std::string text;
    for (int i = 0; i < 30000; ++i) text += "000,0001,1000,01000,10000,2700,0000,0000*";
    text += "z";
    const levels::LevelReport report = levels::CheckLevel(text);
    EXPECT_EQ(report.Problems.size(), levels::LevelReport::kProblemsKept);
    EXPECT_GT(report.ProblemsNotKept, 29000u);
    EXPECT_FALSE(report.Ok());
    EXPECT_EQ(Run(Write("broken.txt", text)), 1);
    const std::string out = out_.str();
    EXPECT_LT(std::count(out.begin(), out.end(), '\n'), 110) << out.substr(0, 2000);
    EXPECT_NE(out.find("more problems"), std::string::npos);
}

}  // namespace

TEST(DealFinishable, PlaysTheDealOutByLineOfSight) {
    using levelfix::Tile;
    const std::vector<Tile> tower = levelfix::Tower(1);
    const std::vector<int32_t> sets = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    EXPECT_TRUE(levels::DealFinishable(levels::LevelTileBoxes(Level(tower)), sets));
    // A face on four tiles leaves one that can never be matched.
    EXPECT_FALSE(levels::DealFinishable(levels::LevelTileBoxes(Level(tower)), {1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4}));
    EXPECT_FALSE(levels::DealFinishable(levels::LevelTileBoxes(Level(tower)), {1, 1, 1}));

    // The two walled-in tiles of the block are reached once the tiles round them are taken:
    // their face with one tile outside still plays out.
    const std::vector<Tile> block = levelfix::Block(4, 3, 3);
    std::vector<int32_t> faces(block.size());
    std::vector<size_t> interior, outside;
    for (size_t i = 0; i < block.size(); ++i) {
        const bool core =
            std::fabs(block[i].Y - 8.0) < 0.01 && std::fabs(block[i].Z) < 0.01 && std::fabs(block[i].X) < 2.0;
        (core ? interior : outside).push_back(i);
    }
    ASSERT_EQ(interior.size(), 2u);
    faces[interior[0]] = faces[interior[1]] = faces[outside[0]] = 100;
    for (size_t k = 1; k < outside.size(); ++k) faces[outside[k]] = static_cast<int32_t>((k - 1) / 3);
    EXPECT_TRUE(levels::DealFinishable(levels::LevelTileBoxes(Level(block)), faces));

    // Tiles standing on each other's spot are never reached first: no deal finishes.
    std::vector<Tile> stacked = tower;
    for (int i = 0; i < 3; ++i) stacked.push_back(tower[static_cast<size_t>(i)]);
    std::vector<int32_t> more = sets;
    more.insert(more.end(), {5, 5, 5});
    EXPECT_FALSE(levels::DealFinishable(levels::LevelTileBoxes(Level(stacked)), more));
}
