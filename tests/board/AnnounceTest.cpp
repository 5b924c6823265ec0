// What a screen reader is told in play: the face of each tile picked, and each match with the
// tiles left, in the style and the language on show.
#include "engine/Announcer.h"
#include "engine/Application.h"
#include "tests/board/BoardFixture.h"

using namespace board_test;

namespace {

// Face ids 3, 5 and 7 are the faces at index 2, 4 and 6: pear, lemon and watermelon as fruit.
const std::vector<int> kFaces = {3, 3, 3, 5, 5, 5, 7, 7, 7};

class AnnounceTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        engine::Announcer::Reset();
        menu::MenuScript::SelStyle = 1;
        BuildScene();
        BuildWithFaces(Wall(9), kFaces);
        Seconds(5.0f);
    }
    void TearDown() override {
        engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
        engine::Announcer::Reset();
        BoardFixture::TearDown();
    }
    void Pick(int cell) {
        TapCell(cell);
        Frames(7);  // past the lock-out after a second tile or a match
    }
    static const std::string& Said() { return engine::Announcer::Last(); }
};

}  // namespace

TEST_F(AnnounceTest, EachPickSaysTheFaceAndAMatchSaysWhatIsLeft) {
    Pick(0);
    EXPECT_EQ(Said(), "pear");
    Pick(3);  // another face starts the selection again
    EXPECT_EQ(Said(), "lemon");
    Pick(4);
    EXPECT_EQ(Said(), "lemon");
    Pick(5);
    EXPECT_EQ(Said(), "Three lemons matched, 6 tiles left");
    Pick(6), Pick(7), Pick(8);
    Pick(0), Pick(1), Pick(2);
    EXPECT_EQ(Said(), "Three pears matched, 0 tiles left");
}

TEST_F(AnnounceTest, ChinesePlayersHearTheirOwnNames) {
    struct Case {
        engine::SystemLanguage language;
        int firstCell;
        const char* picked;
        const char* matched;
    };
    const Case cases[] = {
        {engine::SystemLanguage::ChineseTraditional, 6, "西瓜", "三個西瓜已配對，還剩6塊"},
        {engine::SystemLanguage::ChineseSimplified, 3, "柠檬", "三个柠檬已配对，还剩3块"},
    };
    for (const Case& c : cases) {
        engine::Application::SetSystemLanguage(c.language);
        Pick(c.firstCell);
        EXPECT_EQ(Said(), c.picked);
        Pick(c.firstCell + 1), Pick(c.firstCell + 2);
        EXPECT_EQ(Said(), c.matched);
    }
}
