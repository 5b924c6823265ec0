// The face style table: each row a look of its own, which the menu's button steps through.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "state/FaceStyles.h"

namespace {

// Titles need only be non-empty, while folders, buttons and pictures must be unique, because
// insert answers false in `second` for a text already held.
TEST(FaceStyles, EveryStyleHasItsOwnFolderButtonAndFaces) {
    std::set<std::string> folders, buttons, pictures;
    for (const state::FaceStyle& style : state::kFaceStyles) {
        EXPECT_TRUE(folders.insert(style.folder).second) << style.folder;
        EXPECT_TRUE(buttons.insert(style.menuPicture).second) << style.menuPicture;
        EXPECT_STRNE(style.title, "");
        // The strings are compared by text, not by pointer, and a repeat within one style makes
        // the set smaller than the array.
        std::set<std::string> faces(style.faces.begin(), style.faces.end());
        EXPECT_EQ(faces.size(), style.faces.size()) << style.folder << " shows one picture for two faces";
        for (const char* face : style.faces)
            EXPECT_TRUE(pictures.insert(face).second) << face << " is named by two styles";
    }
}

TEST(FaceStyles, TheButtonStepsThroughEveryStyleAndBack) {
    std::set<int> seen;
    int style = 0;
    for (int i = 0; i < state::kStyleCount; ++i) {
        EXPECT_TRUE(state::IsStyle(style));
        seen.insert(style);
        style = state::NextStyle(style);
    }
    // Ending on 0 alone would also pass for a shorter cycle, so the count of styles seen must
    // match too.
    EXPECT_EQ(style, 0);
    EXPECT_EQ(static_cast<int>(seen.size()), state::kStyleCount);
    EXPECT_FALSE(state::IsStyle(-1));
    EXPECT_FALSE(state::IsStyle(state::kStyleCount));
}

}  // namespace
