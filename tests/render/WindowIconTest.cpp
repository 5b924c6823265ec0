#include <gtest/gtest.h>

#include <string>

#include "tests/render/RenderFixture.h"

namespace {

using WindowIconTest = render_test::RenderTest;

// The window shows the game's icon from the baked pictures; a missing picture is a reason,
// not a failure of the window.
TEST_F(WindowIconTest, TheBakedIconIsSetAndAMissingOneSaysWhy) {
    std::string error;
    EXPECT_TRUE(window.SetIcon(std::string(TRITILE_ASSET_DIR) + "/App/icon.png", &error)) << error;
    EXPECT_FALSE(window.SetIcon("/nonexistent/icon.png", &error));
    EXPECT_NE(error.find("/nonexistent/icon.png"), std::string::npos) << error;
}

}  // namespace
