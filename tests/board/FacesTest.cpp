// Face pictures per style and look, the masked look of a selection and the style switch.
#include <set>

#include "engine/Resources.h"
#include "engine/Texture.h"
#include "resources/TileLook.h"
#include "state/FaceStyles.h"
#include "tests/board/BoardFixture.h"

using namespace board_test;

namespace {

// Checks which material a tile's face and body slots hold as the style, the face and the selection
// change. Each case builds a scene, lays a wall of tiles with chosen faces, acts through board()
// or a message to the scripts, and reads material names back. One test needs no board: it loads
// the materials by path and compares their textures. The style lives in two places, the saved one
// in MenuScript and the board's own copy, so a case that starts in another style sets the saved
// one before BuildScene.
class FacesTest : public BoardFixture {};

// Style 0 is Mahjong, 1 is Fruit and 2 is Plant; look 0 is normal and 1 is masked. The picture is
// the full material path expected in the face slot.
struct FaceCase {
    int style;
    int look;
    int face;
    const char* picture;
};
// googletest finds this by argument-dependent lookup and prints the path in a failure instead of
// the raw bytes of the struct.
void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.picture; }

class FacePictureTest : public BoardFixture, public ::testing::WithParamInterface<FaceCase> {};

}  // namespace

TEST_P(FacePictureTest, TileWearsThePictureOfItsFaceStyleAndLook) {
    const FaceCase c = GetParam();
    menu::MenuScript::SelStyle = c.style;
    BuildScene();
    BuildWithFaces(Wall(3), {c.face, c.face, c.face});
    // The first argument is the selection slot and the second the cell, so this masks cell 1, the
    // one checked below.
    if (c.look == 1) board()->ShowMaskCube(0, 1);
    EXPECT_EQ(FaceMaterial(1), c.picture);
    // The body ignores the style: a Plant or Fruit tile still has the Mahjong folder's mjpng_xx,
    // and the look alone moves it between Mask and Normal.
    EXPECT_EQ(BodyMaterial(1),
              c.look == 1 ? "Cells/Material/Mask/Mahjong/mjpng_xx" : "Cells/Material/Normal/Mahjong/mjpng_xx");
}

// The picture number is not a fixed step from the face number: in Fruit, face 23 gives 16 (7 less)
// but face 38 gives 25 (13 less). Face 55 appears in two styles to show that the same face changes
// folder and name.
INSTANTIATE_TEST_SUITE_P(Pictures, FacePictureTest,
                         ::testing::Values(FaceCase{2, 0, 55, "Cells/Material/Normal/Plant/plmat_36"},
                                           FaceCase{1, 0, 38, "Cells/Material/Normal/Fruit/frpng_25"},
                                           FaceCase{1, 0, 23, "Cells/Material/Normal/Fruit/frpng_16"},
                                           FaceCase{1, 0, 40, "Cells/Material/Normal/Fruit/frpng_27"},
                                           FaceCase{2, 1, 53, "Cells/Material/Mask/Plant/plmat_34"},
                                           FaceCase{0, 1, 1, "Cells/Material/Mask/Mahjong/mjpng_w1"},
                                           FaceCase{0, 0, 17, "Cells/Material/Normal/Mahjong/mjpng_c1"},
                                           FaceCase{0, 0, 49, "Cells/Material/Normal/Mahjong/mjpng_ee"},
                                           FaceCase{0, 0, 55, "Cells/Material/Normal/Mahjong/mjpng_bb"}),
                         [](const auto& info) {
                             // Test names may hold just letters, digits and underscores and must
                             // be unique, so the name is built from the three numbers: {2, 0, 55}
                             // becomes Style2Look0Face55.
                             return "Style" + std::to_string(info.param.style) + "Look" +
                                    std::to_string(info.param.look) + "Face" + std::to_string(info.param.face);
                         });

// Every material is its own; a masked one shows its normal counterpart's very picture (one
// texture for both) with the selection drawn over it.
TEST_F(FacesTest, EveryMaterialIsItsOwnTileMaterialAndBothLooksShareTheFacePicture) {
    // Materials are told apart by address, so one object served under two paths would make the
    // count below too small.
    std::set<const engine::Material*> seen;
    std::set<std::string> files;
    for (int look = 0; look < 2; ++look) {
        // Pairs a path in this look with the same picture's path in look 0. The body has no style,
        // so it goes in once per look.
        std::vector<std::pair<std::string, std::string>> paths = {
            {board::MakeCube::BodyPath(look), board::MakeCube::BodyPath(0)}};
        for (int style = 0; style < state::kStyleCount; ++style)
            for (int face = 0; face < board::MakeCube::kFaceCount; ++face)
                paths.emplace_back(board::MakeCube::FacePicturePath(look, style, face),
                                   board::MakeCube::FacePicturePath(0, style, face));
        for (const auto& [path, normalPath] : paths) {
            auto m = engine::Resources::Load<engine::Material>(path);
            ASSERT_NE(m, nullptr) << path;
            EXPECT_EQ(m->customShader, resources::TileShader()) << path;
            ASSERT_NE(m->mainTexture, nullptr) << path;
            EXPECT_EQ(m->mainTexture->file, engine::Resources::AssetFile(normalPath + ".png")) << path;
            // Stricter than the file name check: two textures loaded from the same file would pass
            // that one and fail here.
            EXPECT_EQ(m->mainTexture, engine::Resources::Load<engine::Material>(normalPath)->mainTexture) << path;
            EXPECT_EQ(m->GetFloat("_Highlight"), look == 1 ? 1.0f : 0.0f) << path;
            seen.insert(m.get());
            files.insert(m->mainTexture->file);
        }
    }
    // One body plus 3 styles of 34 faces is 103 pictures; two looks make 206 materials, yet the
    // files stay at 103 because a masked material uses the normal file.
    EXPECT_EQ(seen.size(), 2u * (1 + 3 * 34));
    EXPECT_EQ(files.size(), 1u + 3 * 34);
}

TEST_F(FacesTest, StyleKeyCyclesThroughTheThreeStylesAndBack) {
    BuildScene();
    BuildWithFaces(Wall(3), {23, 23, 23});
    // In the order of the presses from style 0: the last entry is the starting picture again.
    const char* expected[] = {"Cells/Material/Normal/Fruit/frpng_16", "Cells/Material/Normal/Plant/plmat_16",
                              "Cells/Material/Normal/Mahjong/mjpng_c7"};
    EXPECT_EQ(FaceMaterial(0), "Cells/Material/Normal/Mahjong/mjpng_c7");
    for (int press = 0; press < 3; ++press) {
        scripts->SendMessage("ChangeAllcubeMaterial", 0);
        // Presses 0, 1 and 2 give styles 1, 2 and 0.
        EXPECT_EQ(board()->SelStyle, (press + 1) % 3);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(FaceMaterial(k), expected[press]) << "press " << press;
    }
    EXPECT_EQ(menu::MenuScript::SelStyle, 0) << "the switch must not write the saved selection";
}

TEST_F(FacesTest, SwitchSkipsRemovedTilesAndShowsSelectedOnesNormal) {
    BuildScene();
    BuildWithFaces(Wall(6), {3, 3, 3, 5, 5, 5});
    TapCell(0);
    Frames(1);
    TapCell(1);
    Frames(8);
    TapCell(2);  // a match: cells 0..2 shrink and keep their last look
    // Eight frames are about 0.13 s, short of the half second after which matched tiles are
    // destroyed, so cell 0 still has a face to read.
    Frames(8);
    TapCell(3);  // selected, masked
    ASSERT_TRUE(Masked(3));
    const std::string removedLook = FaceMaterial(0);
    scripts->SendMessage("ChangeAllcubeMaterial", 0);
    EXPECT_EQ(FaceMaterial(0), removedLook);
    // The switch gives the masked tile a normal picture but leaves the selection itself alone: the
    // count and MaskBack below still name cell 3.
    EXPECT_EQ(FaceMaterial(3), "Cells/Material/Normal/Fruit/frpng_05");
    EXPECT_EQ(FaceMaterial(4), "Cells/Material/Normal/Fruit/frpng_05");
    EXPECT_EQ(board::MakeCube::SeledCount, 1);
    EXPECT_EQ(board()->MaskBack[0], 3);
}

TEST_F(FacesTest, UnknownFaceIsLoggedAndKeepsTheTileAsItWas) {
    BuildScene();
    BuildWithFaces(Wall(3), {3, 3, 3});
    const std::string before = FaceMaterial(0);
    // Type is changed behind the board's back to a number that has no picture. Both material calls
    // must then leave the slot alone; they differ in whether they log.
    board()->Cells[0].Type = 16;
    board()->ChangeCubeMaterial(0, 1);
    EXPECT_TRUE(log->Contains("Error no Materials!16"));
    EXPECT_EQ(FaceMaterial(0), before);
    // Without this the line logged by the first call would still be found below.
    log->Clear();
    board()->ChangeMaskCubeMaterial(0, 1);  // says nothing
    EXPECT_FALSE(log->Contains("Error no Materials!16"));
    EXPECT_EQ(FaceMaterial(0), before);
}

TEST_F(FacesTest, StyleOutsideTheThreeLeavesTheFaceSlotEmpty) {
    BuildScene();
    BuildWithFaces(Wall(3), {3, 3, 3});
    board()->SelStyle = 7;
    // Unlike an unknown face, an unknown style does not keep the old picture: the face slot ends
    // up empty while the body is still set.
    board()->ChangeCubeMaterial(0, 0);
    EXPECT_EQ(FaceMaterial(0), "");
    EXPECT_EQ(BodyMaterial(0), "Cells/Material/Normal/Mahjong/mjpng_xx");
}

TEST_F(FacesTest, MaskAndUnmask) {
    BuildScene();
    BuildWithFaces(Wall(3), {3, 3, 3});
    board()->HideMaskCube();  // nothing masked: nothing changes
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(Masked(k));
    // Slot and cell differ on purpose: slot 0 takes cell 2 and slot 1 takes cell 0, so mixing up
    // the arguments would mask cell 1.
    board()->ShowMaskCube(0, 2);
    board()->ShowMaskCube(1, 0);
    EXPECT_TRUE(Masked(2));
    EXPECT_TRUE(Masked(0));
    EXPECT_FALSE(Masked(1));
    board()->HideMaskCube();
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(Masked(k));
    // An empty slot holds -1, because 0 is a real cell number.
    EXPECT_EQ(board()->MaskBack, (std::array<int32_t, 3>{-1, -1, -1}));
}
