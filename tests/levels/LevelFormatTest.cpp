/*
 * Checks how level text is decoded: digits to integers, fields to positions and angles, separators
 * to pieces, and angles to a rotation matrix. The cases follow the order of decoding, since a
 * level is split at "*", a record at ",", and the fields are then scaled. Each test calls the
 * library directly and shares no state with the others.
 */
#include "levels/LevelCheck.h"
#include "levels/LevelFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

TEST(Str2Int, ReadsOnlyTheDigits) {
    struct Case {
        const char* Field;
        int Value;
    };
    const Case cases[] = {
        {"09600", 9600},
        {"00872", 872},
        {"0000*", 0},  // the last field of an editor line keeps its "*"
        {"12a3", 123},
        {"-150", 150},  // no sign: a minus is just another character
        {"", 0},
        {"z", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},  // one past the largest int saturates
        {"99999999999999999999", INT_MAX},
        {"1234567890123", INT_MAX},
    };
    // The quoted field is printed on failure because several cases share the same expected value.
    for (const Case& c : cases) EXPECT_EQ(levels::Str2Int(c.Field), c.Value) << '"' << c.Field << '"';
}

TEST(RecordDecoding, PositionsAndAnglesOfAField) {
    const std::vector<std::string_view> fields = levels::SplitString("000,0001,09600,00872,10227,2700,0900,3599", ',');
    ASSERT_EQ(fields.size(), 8u);
    // Position fields count hundredths and include the offset: 09600 reads as 96.00, and taking
    // off 100 gives -4.00. The y offset is 10, so 00872 becomes 8.72 - 10 = -1.28.
    const glm::vec3 p = levels::StringToPosition(fields, 2) - levels::kLevelPositionOffset;
    EXPECT_NEAR(p.x, -4.00f, 1e-4f);
    EXPECT_NEAR(p.y, -1.28f, 1e-4f);
    EXPECT_NEAR(p.z, 2.27f, 1e-4f);
    // Angles are tenths of a degree with no offset, so 3599 is 359.9.
    const glm::vec3 r = levels::StringToRotate(fields, 5);
    EXPECT_NEAR(r.x, 270.0f, 1e-4f);
    EXPECT_NEAR(r.y, 90.0f, 1e-4f);
    EXPECT_NEAR(r.z, 359.9f, 1e-3f);

    // Owned strings must decode like views. These fields hold exactly the offset, so the position
    // comes out as zero.
    const std::vector<std::string> owned = {"000", "0001", "10000", "01000", "10000", "0000", "0000", "0000*"};
    EXPECT_EQ(levels::StringToPosition(owned, 2) - levels::kLevelPositionOffset, glm::vec3(0.0f));
    EXPECT_EQ(levels::StringToRotate(owned, 5), glm::vec3(0.0f));
}

TEST(RecordDecoding, MissingFieldsReadAsZero) {
    const std::vector<std::string_view> fields = levels::SplitString("000,0001,10600", ',');
    // The offset is left in here, so the two missing fields show as plain 0.
    EXPECT_EQ(levels::StringToPosition(fields, 2), glm::vec3(106.0f, 0.0f, 0.0f));
    EXPECT_EQ(levels::StringToRotate(fields, 5), glm::vec3(0.0f));
}

TEST(LevelSplit, PiecesAndTileCount) {
    EXPECT_EQ(levels::SplitString("a*b*z", '*'), (std::vector<std::string_view>{"a", "b", "z"}));
    EXPECT_EQ(levels::SplitString("", '*'), (std::vector<std::string_view>{""}));
    // Empty pieces are kept: n separators give n + 1 pieces, even at the end of the text.
    EXPECT_EQ(levels::SplitString("a**", '*'), (std::vector<std::string_view>{"a", "", ""}));
    EXPECT_EQ(levels::LevelTileCount("r*r*z"), 2);
    EXPECT_EQ(levels::LevelTileCount("z"), 0);
    EXPECT_EQ(levels::LevelTileCount(""), 0);
}

TEST(TileRotation, TurnsAboutZThenXThenY) {
    // The upright tile: picture side (local +y) toward the default camera (-z).
    const glm::mat3 upright = levels::TileRotation({270.0f, 0.0f, 0.0f});
    const glm::vec3 face = upright * glm::vec3(0, 1, 0);
    EXPECT_NEAR(face.x, 0.0f, 1e-6f);
    EXPECT_NEAR(face.y, 0.0f, 1e-6f);
    EXPECT_NEAR(face.z, -1.0f, 1e-6f);

    // Against the product of single turns about the fixed axes, z first.
    auto turn = [](float deg, int axis) {
        const float r = deg * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
        glm::mat3 m(1.0f);
        const int a = (axis + 1) % 3, b = (axis + 2) % 3;
        // glm indexes column first, so m[a][b] is column a, row b. For axis 2 this sends +x toward
        // +y by a positive angle.
        m[a][a] = c;
        m[b][b] = c;
        m[a][b] = s;
        m[b][a] = -s;
        return m;
    };
    const glm::vec3 angles(342.0f, 37.5f, 90.0f);
    // The rightmost factor acts on a vector first, so z is written last. These turns do not
    // commute, and another order would give a different matrix.
    const glm::mat3 expected = turn(angles.y, 1) * turn(angles.x, 0) * turn(angles.z, 2);
    const glm::mat3 got = levels::TileRotation(angles);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) EXPECT_NEAR(got[c][r], expected[c][r], 1e-5f) << c << "," << r;
}

}  // namespace
