// The level kept in play: its text read back as written, every damaged form refused with a
// reason, and the file dropped with one log line when it is damaged or no longer fits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "board/MakeCube.h"
#include "state/SavedLevel.h"
#include "tests/TestWorld.h"

namespace {

// A level that keeps every rule the damaged forms below break one at a time. The digest 4000000000
// is above 2147483647, so it must be read as unsigned; cell 50 is the last of 51; style 2 is the
// highest accepted; and faces 17 and 55 are on three tiles each.
state::SavedLevel Sample() {
    state::SavedLevel l;
    l.mode = 1;
    l.level = 12;
    l.tileCount = 51;
    l.shape = 4000000000u;
    l.score = 370;
    l.hints = 2;
    l.reshuffles = 1;
    l.style = 2;
    l.series = 4;
    l.sinceMatch = 1.25f;
    l.tiles = {{0, 17}, {3, 17}, {50, 17}, {7, 55}, {8, 55}, {9, 55}};
    return l;
}

// The sample's text with one line replaced (or, with an empty replacement, removed).
std::string With(const std::string& key, const std::string& line) {
    // `key` must be a line after the first one. A key that is not there gives npos, and npos + 1
    // wraps to 0, so the first line would be replaced instead.
    std::string text = state::SavedLevelText(Sample());
    const size_t at = text.find("\n" + key + " ");
    const size_t end = text.find('\n', at + 1);
    // The range starts after the newline before the key and takes in the line's own newline. In
    // "\nmode 1\n" `at` is 0 and `end` is 7, so the 7 characters "mode 1\n" go.
    return text.replace(at + 1, end - at, line.empty() ? "" : line + "\n");
}

TEST(SavedLevel, ReadsBackWhatWasWritten) {
    const state::SavedLevel l = Sample();
    std::string why;
    const std::optional<state::SavedLevel> read = state::ReadSavedLevel(state::SavedLevelText(l), why);
    ASSERT_TRUE(read) << why;
    EXPECT_EQ(*read, l);
}

TEST(SavedLevel, EveryDamagedFormIsRefusedWithItsReason) {
    const std::string good = state::SavedLevelText(Sample());
    // Each text differs from the good one in one respect, save the empty text and the last two
    // tile lists, so the reason can be tied to its cause. The cut text keeps the newline before
    // "series" and so ends on a whole line. In the tile lists, 51 is one past the last cell, 10 is
    // no face id, and two spaces in a row make an empty tile.
    const struct {
        std::string text, reason;
    } cases[] = {
        {"", "does not begin"},
        {good.substr(0, good.find("\nseries") + 1), "no line 'series'"},  // cut short
        {"tritile level in play 2" + good.substr(good.find('\n')), "does not begin"},
        {With("mode", "mode 3"), "'mode' value '3'"},
        {With("level", "level -1"), "'level' value '-1'"},
        {With("shape", "shape 51"), "holds 1 values, not 2"},
        {With("shape", "shape 0 7"), "'shape' value '0'"},
        {With("score", "score 12x"), "'score' value '12x'"},
        {With("score", "score 99999999999"), "'score' value"},
        {With("hints", "hints 100"), "'hints' value '100'"},
        {With("style", "style 3"), "'style' value '3'"},
        {With("series", "series 4 -5"), "'series' value '-5'"},
        {With("hints", ""), "no line 'hints'"},
        {good + "hints 2\n", "comes twice"},
        {good + "colour 3\n", "no meaning here"},
        {With("tiles", "tiles 0:17 3:17 51:17 7:55 8:55 9:55"), "tile '51:17'"},
        {With("tiles", "tiles 0:17 3:17 3:17 7:55 8:55 9:55"), "cell 3 comes twice"},
        {With("tiles", "tiles 0:17 3:17 50:10 7:55 8:55 9:55"), "tile '50:10'"},
        {With("tiles", "tiles 0:17 3:17 50:17 7:55 8:55"), "face 55 is on 2 tiles"},
        {With("tiles", "tiles 0:17 3:17 50:17 7 8:55 9:55"), "tile '7'"},
        {With("tiles", "tiles 0:17  3:17 50:17"), "tile ''"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(state::ReadSavedLevel(c.text, why)) << c.text;
        // Only a fragment is looked for, but it names the line or value at fault, so a refusal for
        // some other reason fails the case.
        EXPECT_NE(why.find(c.reason), std::string::npos) << "why: " << why << "\nwanted: " << c.reason;
    }
}

TEST(SavedLevel, TheFaceIdsAreThoseOfTheDeal) {
    std::set<int> known;
    for (int id = -5; id < 100; ++id)
        if (state::IsFaceId(id)) known.insert(id);
    // Sets ignore order and repeats, and the table's last entry is left out. The scan runs from -5
    // to 99, so an id in the table beyond that span would fail here too.
    EXPECT_EQ(known, std::set<int>(board::MakeCube::TabDefInit.begin(), board::MakeCube::TabDefInit.end() - 1));
}

TEST(SavedLevel, FitsOnlyTheShapeItWasSavedFrom) {
    state::SavedLevel l = Sample();
    const std::string shape = "a shape string";
    l.shape = state::ShapeDigest(shape);
    std::string why;
    EXPECT_TRUE(state::FitsShape(l, shape, 51, why)) << why;
    EXPECT_FALSE(state::FitsShape(l, shape + "*", 51, why));
    // The digest still matches here, so the refusal comes from the tile count alone.
    EXPECT_FALSE(state::FitsShape(l, shape, 54, why));
    // Level 12 is reported as 13: the stored number counts from 0 and the message from 1, while
    // the mode is given as stored.
    EXPECT_EQ(why, "level 13 of mode 1 is no longer the level it was saved from");
}

class LevelInPlayFile : public testing_support::TestWorld {};

TEST_F(LevelInPlayFile, KeptWholeAndDroppedWithOneLineWhenDamagedOrRefused) {
    // The caller's check answers with a reason to refuse the level; an empty string means that it
    // fits.
    const auto fits = [](const state::SavedLevel&) { return std::string(); };
    EXPECT_FALSE(state::LevelInPlay::Load(fits)) << "nothing kept yet";
    EXPECT_TRUE(log->Lines().empty());

    ASSERT_TRUE(state::LevelInPlay::Save(Sample()));
    ASSERT_TRUE(state::LevelInPlay::Load(fits));
    // A second load gives the same level, since a load that succeeds leaves the file in place.
    EXPECT_EQ(*state::LevelInPlay::Load(fits), Sample());

    // Refused by the caller (its table changed): gone, with the caller's reason.
    EXPECT_FALSE(state::LevelInPlay::Load([](const state::SavedLevel&) { return std::string("it changed"); }));
    EXPECT_EQ(log->Texts(), std::vector<std::string>{"Saved level dropped: it changed"});
    EXPECT_FALSE(std::filesystem::exists(state::LevelInPlay::Path()));

    log->Clear();
    // Written past Save so that the damage is met on reading. The temporary stream closes at the
    // end of the statement, before Load opens the file.
    std::ofstream(state::LevelInPlay::Path()) << With("hints", "hints lots");
    EXPECT_FALSE(state::LevelInPlay::Load(fits));
    ASSERT_EQ(log->Lines().size(), 1u);
    EXPECT_NE(log->Texts()[0].find("Saved level dropped: 'hints' value 'lots'"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(state::LevelInPlay::Path()));

    // Clearing what is not there says nothing.
    log->Clear();
    state::LevelInPlay::Clear();
    EXPECT_TRUE(log->Lines().empty());
}

}  // namespace
