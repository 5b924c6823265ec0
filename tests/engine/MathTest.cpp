#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include "engine/Math.h"
#include "levels/LevelFormat.h"
#include "levels/LevelTable0.h"
#include "levels/LevelTableC0.h"
#include "levels/LevelTableC1.h"

using engine::EulerToQuaternion;
using engine::QuaternionToEuler;
using engine::Vector3;

namespace {
bool SameRotation(const engine::Quaternion& a, const engine::Quaternion& b) {
    return std::fabs(std::fabs(glm::dot(a, b)) - 1.0f) < 1e-5f;
}
void ExpectAngles(Vector3 got, Vector3 want) {
    for (int i = 0; i < 3; ++i) {
        float d = std::fabs(got[i] - want[i]);
        EXPECT_TRUE(d < 0.01f || std::fabs(d - 360.0f) < 0.01f)
            << "axis " << i << ": got " << got[i] << " want " << want[i];
    }
}
}  // namespace

TEST(Euler, AppliesZThenXThenYAboutFixedAxes) {
    // z turns +x to +y; x then turns +y to +z; y then turns +z to +x.
    Vector3 v = EulerToQuaternion(Vector3(90, 90, 90)) * Vector3(1, 0, 0);
    EXPECT_NEAR(v.x, 1, 1e-5);
    EXPECT_NEAR(v.y, 0, 1e-5);
    EXPECT_NEAR(v.z, 0, 1e-5);
    // Left-handed, y up: a quarter turn about y takes forward (+z) to right (+x).
    Vector3 f = EulerToQuaternion(Vector3(0, 90, 0)) * Vector3(0, 0, 1);
    EXPECT_NEAR(f.x, 1, 1e-5);
    // A quarter turn about x takes up (+y) to forward (+z).
    Vector3 u = EulerToQuaternion(Vector3(90, 0, 0)) * Vector3(0, 1, 0);
    EXPECT_NEAR(u.z, 1, 1e-5);
}

TEST(Euler, ReadsBackAsWritten) {
    const Vector3 cases[] = {
        {0, 0, 0},   {270, 0, 0},  {270, 90, 0}, {270, 135, 0},  {288, 135, 0},  {342, 0, 90},      {90, 0, 0},
        {90, 45, 0}, {30, 60, 10}, {0, 180, 0},  {0, 0, 359.9f}, {45, 315, 270}, {359.9f, 0.1f, 0}, {0, 270, 90},
    };
    for (const Vector3& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z);
        ExpectAngles(QuaternionToEuler(EulerToQuaternion(c)), c);
    }
}

TEST(Euler, FoldsGimbalLockIntoYAndWrapsIntoRange) {
    struct Case {
        Vector3 written, read;
    } cases[] = {
        {{270, 0, 90}, {270, 90, 0}},  // at x = 270 a turn about z equals the same turn about y
        {{90, 0, 90}, {90, 270, 0}},   // at x = 90, the opposite turn
        {{-90, 0, 0}, {270, 0, 0}},   {{0, -45, 0}, {0, 315, 0}}, {{0, 720, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Vector3 got = QuaternionToEuler(EulerToQuaternion(c.written));
        SCOPED_TRACE(testing::Message() << c.written.x << "," << c.written.y << "," << c.written.z);
        ExpectAngles(got, c.read);
        EXPECT_TRUE(SameRotation(EulerToQuaternion(got), EulerToQuaternion(c.written)));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(got[i], 0.0f);
            EXPECT_LT(got[i], 360.0f);
        }
    }
}

// Every rotation the level tables use reads back in range as the same orientation, and exactly as
// written unless it is one of the forms the read-back rule folds.
TEST(Euler, EveryRotationOfTheLevelTablesReadsBack) {
    std::set<std::tuple<int, int, int>> seen;
    auto collect = [&](const char* const* table, int count) {
        for (int l = 0; l < count; ++l) {
            for (std::string_view record : levels::SplitString(table[l], '*')) {
                auto fields = levels::SplitString(record, ',');
                if (fields.size() < 8) continue;
                seen.insert({levels::Str2Int(fields[5]), levels::Str2Int(fields[6]), levels::Str2Int(fields[7])});
            }
        }
    };
    collect(levels::LevelTable0::TabDef0, levels::LevelTable0::Count);
    collect(levels::LevelTableC0::TabDef0, levels::LevelTableC0::Count);
    collect(levels::LevelTableC1::TabDef0, levels::LevelTableC1::Count);
    ASSERT_FALSE(seen.empty());
    for (auto [x, y, z] : seen) {
        Vector3 written(x * 0.1f, y * 0.1f, z * 0.1f);
        SCOPED_TRACE(testing::Message() << written.x << "," << written.y << "," << written.z);
        Vector3 got = QuaternionToEuler(EulerToQuaternion(written));
        EXPECT_TRUE(SameRotation(EulerToQuaternion(got), EulerToQuaternion(written)));
        bool gimbal = std::fabs(std::fabs(std::cos(written.x * engine::kDeg2Rad))) < 1e-4f;
        bool canonicalX = written.x <= 90.0f || written.x >= 270.0f;
        if (canonicalX && !(gimbal && written.z != 0.0f)) ExpectAngles(got, written);
    }
}
