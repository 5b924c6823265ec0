// The level preview builder.
#include "levels/LevelFormat.h"
#include "levels/LevelTable0.h"
#include "menu/QuickShowProc.h"
#include "tests/menu/MenuFixture.h"

namespace menu_tests {
namespace {

// Drives the preview builder in two ways: a CreateLevel message that builds a whole level from the
// easy table, and direct calls that place one record in a numbered slot. Tiles are counted as
// children of mast, while CardAmount is the builder's own count. SetUp creates mast and the
// builder and runs one frame before any test sends a message.
class Preview : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        mast = engine::GameObject::Create("MjMastObj");
        builder = engine::GameObject::Create("L1 Camera")->AddComponent<menu::QuickShowProc>();
        Frames(1);
    }
    int Tiles() const { return mast->transform()->childCount(); }
    engine::GameObject* mast = nullptr;
    menu::QuickShowProc* builder = nullptr;
};

TEST_F(Preview, BuildsOneTilePerRecordOfTheEasyTable) {
    for (int level : {0, 57, 99}) {
        const int records = levels::LevelTileCount(levels::LevelTable0::TabDef0[level]);
        builder->gameObject()->SendMessage("CreateLevel", level);
        EXPECT_EQ(builder->CardAmount, records) << level;
        // CardAmount is right as soon as the message returns, but the tiles of the level before
        // are counted out only after a frame has passed.
        Frames(1);
        EXPECT_EQ(Tiles(), records) << "the previous preview is gone";
    }
}

TEST_F(Preview, NegativeLevelKeepsThePreviewAndRemoveCubeIsIgnored) {
    builder->gameObject()->SendMessage("CreateLevel", 3);
    Frames(1);
    const int before = Tiles();
    // Without tiles to begin with, the comparisons below would hold even if the negative level had
    // cleared the preview.
    ASSERT_GT(before, 0);
    builder->gameObject()->SendMessage("CreateLevel", -1);
    builder->gameObject()->SendMessage("RemoveCube", 0);
    Frames(1);
    EXPECT_EQ(Tiles(), before);
    EXPECT_EQ(builder->CardAmount, before);
}

TEST_F(Preview, LevelOutsideTheTablePlacesNothing) {
    // Count is the first index past the end of the table.
    builder->gameObject()->SendMessage("CreateLevel", levels::LevelTable0::Count);
    EXPECT_EQ(builder->CardAmount, 0);
}

TEST_F(Preview, RecordPlacesATileAtItsPositionAndTurn) {
    // Positions are hundredths with an offset: 10600 gives (10600 - 10000) / 100 = 6 for x, and y
    // subtracts 1000 instead. Angles are tenths of a degree, so 2700 is 270.
    ASSERT_TRUE(builder->DemoLoadCardFromFile(mast, 4, "0001,0017,10600,01000,10000,2700,0900,0000"));
    engine::GameObject* tile = builder->childCubeObj[4].Get();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->transform()->parent(), mast->transform());
    const engine::Vector3 p = tile->transform()->localPosition();
    EXPECT_NEAR(p.x, 6.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    const engine::Vector3 e = tile->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 270.0f, 1e-3f);
    EXPECT_NEAR(e.y, 90.0f, 1e-3f);
    EXPECT_NEAR(e.z, 0.0f, 1e-3f);
    EXPECT_TRUE(log->Contains("DemoLoadCardFromFile MjCube/CubeBox0"));
}

TEST_F(Preview, FieldsAreReadByTheirDigitsAlone) {
    ASSERT_TRUE(builder->DemoLoadCardFromFile(mast, 0, "1,2,-10250,01a00,9950.0,+900,0,0"));
    const engine::Vector3 p = builder->childCubeObj[0]->transform()->localPosition();
    EXPECT_NEAR(p.x, 2.5f, 1e-4f);
    // Dropping the letter leaves 0100, and (100 - 1000) / 100 is -9.
    EXPECT_NEAR(p.y, -9.0f, 1e-4f);
    EXPECT_NEAR(p.z, 895.0f, 1e-3f);  // "9950.0" reads as 99500
    EXPECT_NEAR(builder->childCubeObj[0]->transform()->eulerAngles().x, 90.0f, 1e-3f);
    EXPECT_EQ(menu::QuickShowProc::Str2Int("0150"), 150);
    EXPECT_EQ(menu::QuickShowProc::Str2Int("-12"), 12);
}

TEST_F(Preview, ShortRecordsPlaceNothing) {
    EXPECT_FALSE(builder->DemoLoadCardFromFile(mast, 0, "z"));
    EXPECT_FALSE(builder->DemoLoadCardFromFile(mast, 0, "1,2,3,4,5,6"));
    EXPECT_TRUE(builder->DemoLoadCardFromFile(mast, 0, "1,2,10000,01000,10000,0,0")) << "seven fields are enough";
    // One tile in total also shows that the two refused records left nothing behind.
    EXPECT_EQ(Tiles(), 1);
}

}  // namespace
}  // namespace menu_tests
