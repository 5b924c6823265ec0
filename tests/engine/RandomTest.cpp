#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "engine/Random.h"

using engine::Random;

// The first draws of seed 1, worked out apart from this code (the generator's published
// recurrence and the same mapping, in exact integers). The browser build runs this test too: a
// deal must not depend on the standard library the game was built with.
TEST(Random, SeedOneGivesTheSameFirstDrawsOnEveryBuild) {
    Random::Seed(1);
    std::vector<int> faces;
    for (int i = 0; i < 8; ++i) faces.push_back(Random::Range(0, 34));
    EXPECT_EQ(faces, (std::vector<int>{4, 4, 15, 0, 11, 30, 16, 2}));

    Random::Seed(1);
    EXPECT_NEAR(Random::value(), 0.133876629702844, 1e-7);
    EXPECT_NEAR(Random::value(), 0.136407025838317, 1e-7);
    EXPECT_NEAR(Random::Range(10.0f, 20.0f), 14.512148768433855, 1e-5);

    // The widest span an int allows neither overflows nor leaves the range.
    Random::Seed(1);
    EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), -1572487842);
    EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), -1561619889);
}

TEST(Random, RangesHoldTheirBoundsAndEmptyRangesGiveTheLowEnd) {
    Random::Seed(7);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
    // Swapped float bounds still draw between them.
    for (int i = 0; i < 1000; ++i) {
        float f = Random::Range(2.0f, -2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, IntegersAreEvenlySpreadOverASmallRange) {
    // A modulo or a float product would tilt a range that does not divide 2^32 only slightly;
    // this catches the grosser faults: a bound never drawn, an end drawn twice as often.
    Random::Seed(3);
    std::array<int, 6> counts{};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        int r = Random::Range(-3, 3);
        ASSERT_GE(r, -3);
        ASSERT_LT(r, 3);
        ++counts[static_cast<size_t>(r + 3)];
    }
    for (int c : counts) EXPECT_NEAR(c, draws / 6, 400);
}
