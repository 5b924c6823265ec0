/*
 * Checks the level tables of the three modes against their catalogs, the level rules and a stored
 * digest. One table of expected figures drives the tests of rules, tile counts and variety, which
 * reach the strings through the mode lookup. Other tests pin the opening records, the choice of
 * table for a mode, and the printed listing. The expected figures and digests are exact, so a
 * deliberate change to a table has to be matched by a change here.
 */
#include "levels/LevelCatalog.h"
#include "levels/LevelCheck.h"
#include "levels/LevelTable0.h"
#include "levels/LevelTableC0.h"
#include "levels/LevelTableC1.h"
#include "levels/LevelTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numeric>
#include <set>
#include <sstream>

namespace {

struct TableCase {
    int Mode;
    const char* Name;
    // MinTiles and MaxTiles are the exact extremes, not loose limits: some level must reach each
    // of them. FirstTiles is the count of level 0, which need not be the smallest; in LevelTableC1
    // it is 69 against a minimum of 60.
    int Levels, MinTiles, MaxTiles, FirstTiles;
    const levels::LevelInfo* Catalog;
};

const TableCase kTables[] = {
    {levels::kModeEasy, "LevelTable0", 100, 51, 123, 51, levels::LevelCatalog::Table0},
    {levels::kModeChallengeA, "LevelTableC0", 208, 33, 120, 33, levels::LevelCatalog::TableC0},
    {levels::kModeChallengeB, "LevelTableC1", 304, 60, 183, 69, levels::LevelCatalog::TableC1},
};

// Tile count of each level, in table order, so an index into the result is also a level index.
std::vector<int> Counts(const TableCase& t) {
    std::vector<int> counts;
    const levels::LevelTableRef table = levels::LevelTableForMode(t.Mode);
    for (int i = 0; i < table.Count; ++i) counts.push_back(levels::LevelTileCount(table.TabDef0[i]));
    return counts;
}

TEST(LevelTables, EveryLevelKeepsEveryRuleAndEveryTileCanBeTapped) {
    for (const TableCase& t : kTables) {
        const levels::LevelTableRef table = levels::LevelTableForMode(t.Mode);
        // Stops the test if the count is off, before the loop walks the table.
        ASSERT_EQ(table.Count, t.Levels) << t.Name;
        for (int i = 0; i < table.Count; ++i) {
            const levels::LevelReport report = levels::CheckLevel(table.TabDef0[i]);
            std::ostringstream why;
            // Collects the broken rules and unreachable records into one message, so a single
            // failure names everything wrong with that level.
            for (const std::string& p : report.Problems) why << "\n  " << p;
            for (int r : report.HiddenRecords) why << "\n  record " << r << " cannot be reached";
            EXPECT_TRUE(report.Ok()) << t.Name << " level " << i << why.str();
            // Overlap is tested separately from the report, on the boxes built from the same level
            // string.
            EXPECT_TRUE(levels::FindOverlappingTiles(levels::LevelTileBoxes(table.TabDef0[i])).empty())
                << t.Name << " level " << i;
        }
    }
}

TEST(LevelTables, TileCountsSpanTheirRangeAndGrow) {
    for (const TableCase& t : kTables) {
        const std::vector<int> counts = Counts(t);
        EXPECT_EQ(counts.front(), t.FirstTiles) << t.Name;
        EXPECT_EQ(*std::min_element(counts.begin(), counts.end()), t.MinTiles) << t.Name;
        EXPECT_EQ(*std::max_element(counts.begin(), counts.end()), t.MaxTiles) << t.Name;
        // Growing overall: the mean of each run of 20 levels is at least the mean of the run
        // before (a little wobble allowed), and no level drops far below the largest so far.
        const std::size_t run = 20;
        // Starting from 0 lets the first run pass whatever its mean is.
        double previous = 0.0;
        // Only full runs of 20 are compared. With 208 levels that makes 10 runs, and the last 8
        // levels are left to the checks below.
        for (std::size_t start = 0; start + run <= counts.size(); start += run) {
            // The 0.0 start value makes the sum a double, so the division keeps its fraction.
            const double mean = std::accumulate(counts.begin() + static_cast<long>(start),
                                                counts.begin() + static_cast<long>(start + run), 0.0) /
                                run;
            EXPECT_GE(mean, previous - 1.0) << t.Name << " levels " << start << "..";
            previous = mean;
        }
        int largest = 0;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            // The level is compared with the largest before it, then added to it. After a level of
            // 120 tiles, 108 still passes and 107 fails.
            EXPECT_GE(counts[i], largest - 12) << t.Name << " level " << i;
            largest = std::max(largest, counts[i]);
        }
    }
    // The last levels of the hardest mode are the big ones.
    const std::vector<int> hardest = Counts(kTables[2]);
    // With 304 levels this covers indices 274 to 303.
    for (std::size_t i = hardest.size() - 30; i < hardest.size(); ++i) EXPECT_GE(hardest[i], 144) << "level " << i;
}

TEST(LevelTables, FirstLevelsOpenWithTheirKnownRecords) {
    struct Case {
        int Mode;
        const char* Records[3];
    };
    const Case cases[] = {
        {levels::kModeEasy,
         {"000,0001,10600,01000,10000,2700,0900,0000", "000,0002,10600,02472,10000,2700,0900,0000",
          "000,0003,10600,01036,10227,3420,0000,0900"}},
        {levels::kModeChallengeA,
         {"000,0001,10000,01000,10000,2700,0000,0000", "000,0002,10000,02600,10000,2700,0000,0000",
          "000,0003,10000,01800,10500,2700,1800,0000"}},
        {levels::kModeChallengeB,
         {"000,0001,10000,01000,10000,2700,1350,0000", "000,0002,09825,01039,10175,2880,1350,0000",
          "000,0003,09825,01039,09825,2880,0450,0000"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string_view> pieces = levels::SplitString(levels::LevelString(c.Mode, 0), '*');
        // Must stop the test when it fails, because the loop below indexes the pieces without a
        // bounds check.
        ASSERT_GE(pieces.size(), 4u);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(pieces[static_cast<std::size_t>(k)], c.Records[k]) << "mode " << c.Mode;
    }
    // Level 0 of the first challenge: 34 pieces, the last one the end marker.
    const std::vector<std::string_view> pieces =
        levels::SplitString(levels::LevelString(levels::kModeChallengeA, 0), '*');
    // 33 records, each ended by "*", plus the "z" after the last one make 34 pieces. The copy
    // below returns 33, the tiles without the marker.
    EXPECT_EQ(pieces.size(), 34u);
    EXPECT_EQ(pieces.back(), "z");
    EXPECT_EQ(levels::CopyLevelBuffer0(levels::kModeChallengeA, 0), 33);
}

TEST(LevelTables, ModeChoosesTheTable) {
    struct Case {
        int Mode;
        const char* Table;
        int Count;
    };
    // The modes are written as plain numbers, which also pins the values of the mode constants.
    // Modes outside 0 to 2 fall back to the easy table.
    const Case cases[] = {{0, "LevelTable0", 100},
                          {1, "LevelTableC0", 208},
                          {2, "LevelTableC1", 304},
                          {5, "LevelTable0", 100},
                          {-1, "LevelTable0", 100}};
    for (const Case& c : cases) {
        const levels::LevelTableRef table = levels::LevelTableForMode(c.Mode);
        EXPECT_STREQ(table.Name, c.Table) << "mode " << c.Mode;
        EXPECT_EQ(table.Count, c.Count) << "mode " << c.Mode;
    }
    // Compares where the tables are, not their text, so a lookup returning a copy with equal
    // strings would fail.
    EXPECT_EQ(levels::LevelTableForMode(1).TabDef0, levels::LevelTableC0::TabDef0);
    EXPECT_EQ(levels::LevelTableForMode(2).TabDef0, levels::LevelTableC1::TabDef0);
    EXPECT_EQ(levels::LevelTableForMode(7).TabDef0, levels::LevelTable0::TabDef0);
    EXPECT_EQ(levels::LevelString(2, 303), std::string_view(levels::LevelTableC1::TabDef0[303]));
    // Outside the table: no level rather than a read past its end.
    EXPECT_TRUE(levels::LevelString(0, 100).empty());
    EXPECT_TRUE(levels::LevelString(1, -1).empty());
    // Index 304 is one past the last level, 303, and copies no tiles.
    EXPECT_EQ(levels::CopyLevelBuffer0(2, 304), 0);
}

TEST(LevelTables, ManyFamiliesAndNoTwoLevelsAlike) {
    std::set<std::string> families;
    std::map<std::string, std::string> seen;  // shape, ignoring record order -> where
    for (const TableCase& t : kTables) {
        const levels::LevelTableRef table = levels::LevelTableForMode(t.Mode);
        std::set<std::string> inTable;
        for (int i = 0; i < table.Count; ++i) {
            // A null name has to stop the test here, as building a std::string from it is
            // undefined.
            ASSERT_NE(t.Catalog[i].Family, nullptr);
            families.insert(t.Catalog[i].Family);
            inTable.insert(t.Catalog[i].Family);
            // The same tiles listed in another order would be the same shape.
            std::vector<std::string> tiles;
            for (std::string_view piece : levels::SplitString(table.TabDef0[i], '*')) {
                // The first 9 characters, such as "000,0001,", hold the record number and are cut
                // off, so renumbered tiles still match. The length test also drops the "z" piece.
                if (piece.size() > 9) tiles.emplace_back(piece.substr(9));
            }
            std::sort(tiles.begin(), tiles.end());
            std::string key;
            for (const std::string& tile : tiles) key += tile + ";";
            const std::string where = std::string(t.Name) + " level " + std::to_string(i);
            // The map outlives the table loop, so a shape repeated in another mode is caught too.
            // When the key exists, emplace leaves the old entry alone and it->second names the
            // level seen first.
            const auto [it, fresh] = seen.emplace(key, where);
            EXPECT_TRUE(fresh) << where << " repeats " << it->second;
        }
        EXPECT_GE(inTable.size(), 20u) << t.Name;
    }
    // Counts the families of all tables together, while the check above holds for each table
    // alone.
    EXPECT_GE(families.size(), 20u);
}

TEST(LevelsCommand, PrintsTheModesTableOneLevelALine) {
    for (int mode : {0, 1, 2, 5}) {
        std::ostringstream out, err;
        EXPECT_EQ(levels::RunLevelsCommand(mode, out, err), 0);
        const levels::LevelTableRef table = levels::LevelTableForMode(mode);
        std::istringstream lines(out.str());
        std::string line;
        int n = 0;
        while (std::getline(lines, line)) {
            // Surplus output stops the test before it reads past the table; too few lines are
            // caught by the count after the loop.
            ASSERT_LT(n, table.Count);
            EXPECT_EQ(line, table.TabDef0[n]) << "mode " << mode << " line " << n;
            ++n;
        }
        EXPECT_EQ(n, table.Count) << "mode " << mode;
        EXPECT_TRUE(err.str().empty());
    }
}

// FNV-1a over every level string of the mode, each followed by a newline.
std::uint64_t TableDigest(int mode) {
    std::uint64_t h = 1469598103934665603ull;
    auto add = [&h](char c) {
        // Without the cast, a byte above 127 could be sign-extended where char is signed, and the
        // digest would depend on the platform.
        h ^= static_cast<unsigned char>(c);
        // Unsigned multiplication wraps modulo 2^64, which the hash relies on.
        h *= 1099511628211ull;
    };
    for (int i = 0; i < levels::LevelCount(mode); ++i) {
        for (char c : levels::LevelString(mode, i)) add(c);
        // The newline marks where a level ends, so moving characters from one level to the next
        // changes the digest.
        add('\n');
    }
    return h;
}

TEST(LevelTables, NoShapeChangesUnnoticed) {
    // Records are stored by mode and level index. A table whose shapes move, however good the
    // new ones are, hands each player's best scores and wins to other shapes. If that is meant,
    // say so in the change and set the digest here to the value the failure prints.
    const std::uint64_t kDigests[] = {0xeb9d23fdde0cb2fdull, 0x0e057e192482a07cull, 0x44344e573aa5496cull};
    // The mode indexes kDigests, so a new mode needs its own entry there. Unlike the shape
    // comparison above, the digest also changes when records are only reordered or renumbered.
    for (int mode = 0; mode < levels::kModeCount; ++mode) {
        char now[32];
        // Padding to 16 digits keeps a leading zero, as in the second digest, so the printed value
        // can be pasted in as it stands. It takes 21 characters and the terminator, which fits the
        // buffer.
        std::snprintf(now, sizeof now, "0x%016llxull", static_cast<unsigned long long>(TableDigest(mode)));
        EXPECT_EQ(TableDigest(mode), kDigests[mode])
            << levels::LevelTableForMode(mode).Name << " changed: its digest is now " << now;
    }
}

}  // namespace
