// Saved progress and settings: keys, repairs on reading, the unlock rule, and the moments at
// which the menu and the browser write.
#include "levels/LevelTables.h"
#include "state/RecordKeys.h"
#include "tests/menu/MenuFixture.h"

namespace menu_tests {
namespace {

// Checks saved progress from both ends: values put straight into the store are read back through
// MenuScript's static fields, and results written by PlayScript are read the same way. The Read
// methods copy from the store into those statics, so a test must call them again after changing
// the store or SelChallenge. SelChallenge picks which mode's keys are used, and it has to be set
// before reading or writing. Out-of-range values are repaired in the statics during the copy.
class Records : public MenuFixture {};

TEST_F(Records, KeysAreBuiltFromModeDifficultyAndLevel) {
    // A score key is the prefix, the mode letter, the difficulty, an underscore and the level.
    // Mode 0 has an empty letter in the play scene, so nothing stands between prefix and
    // difficulty.
    EXPECT_EQ(state::RecordKeys::RecordScore(state::RecordKeys::PlayModeLetter(0), 0, 7), "RecordScore0_7");
    EXPECT_EQ(state::RecordKeys::RecordScore(state::RecordKeys::PlayModeLetter(1), 0, 12), "RecordScoreC0_12");
    EXPECT_EQ(state::RecordKeys::RecordCount(state::RecordKeys::PlayModeLetter(2), 0, 0), "RecordCountD0_0");
    EXPECT_EQ(state::RecordKeys::RecordRunMax(state::RecordKeys::PlayModeLetter(1), 0), "RecordRunMaxC0");
    EXPECT_EQ(state::RecordKeys::RunAllCount(state::RecordKeys::PlayModeLetter(2)), "RunAllCountD");
    EXPECT_EQ(state::RecordKeys::SelPage(2), "SelPage2");
    EXPECT_EQ(state::RecordKeys::SelLevel(0), "SelLevel0");
    // The play scene has no letter for a number that is no mode; the menu's grid always has one.
    EXPECT_EQ(state::RecordKeys::PlayModeLetter(7), "");
    // The menu maps mode 0 to C as well, so for that mode its keys differ from those of the play
    // scene.
    EXPECT_EQ(state::RecordKeys::MenuModeLetter(0), "C");
    EXPECT_EQ(state::RecordKeys::MenuModeLetter(1), "C");
    EXPECT_EQ(state::RecordKeys::MenuModeLetter(2), "D");
}

TEST_F(Records, SharedLevelCountsAreTheTables) {
    // The menu's grid pages, the browser and the final panel read these; the board builds from
    // the tables. They must tell one story, or a grid would offer levels no table has.
    menu::MenuScript::ResetStatics();
    EXPECT_EQ(menu::MenuScript::MaxLevel[0], levels::LevelCount(levels::kModeEasy));
    EXPECT_EQ(menu::MenuScript::MaxLevelC[1], levels::LevelCount(levels::kModeChallengeA));
    EXPECT_EQ(menu::MenuScript::MaxLevelC[2], levels::LevelCount(levels::kModeChallengeB));
}

TEST_F(Records, EmptyStoreReadsDefaults) {
    // The statics start with values other than the defaults, so the checks below prove that
    // reading overwrote them.
    menu::MenuScript::SelStyle = 2;
    menu::MenuScript::SelSound = false;
    menu::MenuScript::RecordRunMax = 40;
    menu::MenuScript::SelChallenge = 1;
    menu::MenuScript::ReadSetting();
    menu::MenuScript::ReadRecord();
    menu::MenuScript::ReadLevelSetting();
    EXPECT_EQ(menu::MenuScript::SelStyle, 0);
    EXPECT_TRUE(menu::MenuScript::SelSound);
    EXPECT_EQ(menu::MenuScript::RecordRunMax, 0);
    EXPECT_EQ(menu::MenuScript::SelPage, 0);
    EXPECT_TRUE(store->Values().empty()) << "reading writes nothing";
}

TEST_F(Records, StoredSettingsAreRepairedOnReading) {
    struct Case {
        int style, sound;
        int wantStyle;
        // Styles 0 to 2 are kept and others become 0. Sound is stored inverted: exactly 1 means
        // off, and anything else, such as 2 or -5, reads as on.
        bool wantSound;
    } cases[] = {{1, 0, 1, true}, {2, 1, 2, false}, {3, 2, 0, true}, {-1, -5, 0, true}, {2147483647, 1, 0, false}};
    for (const Case& c : cases) {
        store->SetInt("SelStyle", c.style);
        store->SetInt("SelSound", c.sound);
        menu::MenuScript::ReadSetting();
        EXPECT_EQ(menu::MenuScript::SelStyle, c.wantStyle) << "stored style " << c.style;
        EXPECT_EQ(menu::MenuScript::SelSound, c.wantSound) << "stored sound " << c.sound;
    }
}

TEST_F(Records, MenuReadsTheGridRecordsOfTheChosenChallengeMode) {
    store->SetInt("RecordRunMaxC0", 3);
    store->SetInt("RecordScoreC0_0", 120);
    store->SetInt("RecordCountC0_0", 1500);
    store->SetInt("RecordScoreC0_1", -4);
    // Index 309 is the last of the 310 that are read.
    store->SetInt("RecordCountC0_309", 7);
    store->SetInt("RecordRunMaxD0", -9);
    store->SetInt("RecordScoreD0_0", 55);

    for (int mode : {0, 1}) {
        menu::MenuScript::SelChallenge = mode;
        menu::MenuScript::ReadRecord();
        EXPECT_EQ(menu::MenuScript::RecordRunMax, 3) << "mode " << mode << " reads the C keys";
        EXPECT_EQ(menu::MenuScript::RecordScore[0], 120);
        EXPECT_EQ(menu::MenuScript::RecordCount[0], 999) << "win counts of 1000 or more show as 999";
        EXPECT_EQ(menu::MenuScript::RecordScore[1], 0) << "scores below 1 read as none";
        EXPECT_EQ(menu::MenuScript::RecordCount[309], 7) << "310 indexes are read";
    }
    menu::MenuScript::SelChallenge = 2;
    menu::MenuScript::ReadRecord();
    EXPECT_EQ(menu::MenuScript::RecordRunMax, 0) << "a negative frontier reads as 0";
    EXPECT_EQ(menu::MenuScript::RecordScore[0], 55);
    // No count is stored for D, so this entry must fall from the 999 left by the C pass to 0.
    // Reading replaces old entries even where the store has no key.
    EXPECT_EQ(menu::MenuScript::RecordCount[0], 0);
}

TEST_F(Records, GridPageIsReadPerModeAndOnlyNegativeValuesAreRepaired) {
    store->SetInt("SelPage1", 4);
    store->SetInt("SelPage2", -3);
    menu::MenuScript::SelChallenge = 1;
    menu::MenuScript::ReadLevelSetting();
    EXPECT_EQ(menu::MenuScript::SelPage, 4);
    menu::MenuScript::SelChallenge = 2;
    menu::MenuScript::ReadLevelSetting();
    EXPECT_EQ(menu::MenuScript::SelPage, 0);
    store->SetInt("SelPage2", 77);
    menu::MenuScript::ReadLevelSetting();
    EXPECT_EQ(menu::MenuScript::SelPage, 77) << "no upper bound on reading; the grid guards its own use";
}

// The menu's grid reads what the play scene writes when a level is completed.
class UnlockRule : public MenuFixture {
protected:
    // The play scene's record writer, without a play scene around it.
    void Finish(int mode, int level, int score) {
        engine::GameObject* holder = engine::GameObject::Create("RecordWriter");
        // The object has to be inactive before the component is added, or PlayScript would run its
        // creation step in a world without a play scene.
        holder->SetActive(false);  // no creation step: only the record operations are used
        auto* play = holder->AddComponent<play::PlayScript>();
        // WriteRecord takes no mode argument, so the mode reaches it through this static.
        menu::MenuScript::SelChallenge = mode;
        play->WriteRecord(0, level, score);
        engine::World::Current().Destroy(holder);
    }
    bool Open(int mode, int level) {
        menu::MenuScript::SelChallenge = mode;
        // Reading afresh makes the answer depend on what was stored, not on statics left by an
        // earlier call.
        menu::MenuScript::ReadRecord();
        // The frontier itself is open: with RecordRunMax at 0, level 0 can be played and level 1
        // cannot.
        return level <= menu::MenuScript::RecordRunMax;
    }
};

TEST_F(UnlockRule, FreshStoreOpensOnlyTheFirstLevelOfEachChallengeMode) {
    for (int mode : {1, 2}) {
        EXPECT_TRUE(Open(mode, 0)) << "mode " << mode;
        EXPECT_FALSE(Open(mode, 1)) << "mode " << mode;
    }
}

TEST_F(UnlockRule, BeatingTheFrontierOpensTheNextLevelOnly) {
    ASSERT_TRUE(Open(1, 0));
    Finish(1, 0, 7);
    EXPECT_TRUE(Open(1, 1));
    EXPECT_EQ(StoredValue("RecordRunMaxC0"), 1);
    // These arrays hold what the last Open call read, here mode 1. The checks must come before
    // Open(2, 1), which reloads them from the D keys.
    EXPECT_EQ(menu::MenuScript::RecordScore[0], 7);
    EXPECT_EQ(menu::MenuScript::RecordCount[0], 1);
    EXPECT_FALSE(Open(1, 2));
    EXPECT_FALSE(Open(2, 1)) << "each challenge mode has its own frontier";

    Finish(1, 1, 4);
    EXPECT_FALSE(Open(1, 2)) << "a final score below 5 is no win";
    // Five is the lowest winning score. Level 1 is the frontier at this point, so the win moves it
    // to 2.
    Finish(1, 1, 5);
    EXPECT_TRUE(Open(1, 2));
}

}  // namespace
}  // namespace menu_tests
