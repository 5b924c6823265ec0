#pragma once
#include <array>

namespace state {

// The looks the player picks among for the tile faces (the menu's style button; the selection's
// SelStyle is an index into kFaceStyles). The game, the face and sprite bakers (tools/) and the
// build's list of baked pictures all read this one table: a new style is one row here and its
// pictures (the faces in tools/bakefaces, the menu button in tools/bakesprites). The build reads
// the rows as text, so keep each row's shape: FaceStyle{folder, title, menu picture, {faces}}, texts in quotes.
inline constexpr int kFaceCount = 34;

struct FaceStyle {
    const char* folder;       // of its pictures, below each look's folder (Cells/Material/Normal/Mahjong/)
    const char* title;        // as the menu's button and the bakers' contact sheet write it
    const char* menuPicture;  // the menu's style button while this style is chosen
    // Picture names by face index (the position of a face id in the board's face table); each is
    // the file name of the picture, without ".png". The fruit and plant sets have no pictures
    // numbered 24 and 33.
    std::array<const char*, kFaceCount> faces;
};

inline constexpr std::array kFaceStyles = {
    FaceStyle{"Mahjong", "Mahjong", "Menu/pb_pattern1", {"mjpng_w1", "mjpng_w2", "mjpng_w3", "mjpng_w4", "mjpng_w5",
                                                         "mjpng_w6", "mjpng_w7", "mjpng_w8", "mjpng_w9", "mjpng_c1",
                                                         "mjpng_c2", "mjpng_c3", "mjpng_c4", "mjpng_c5", "mjpng_c6",
                                                         "mjpng_c7", "mjpng_c8", "mjpng_c9", "mjpng_t1", "mjpng_t2",
                                                         "mjpng_t3", "mjpng_t4", "mjpng_t5", "mjpng_t6", "mjpng_t7",
                                                         "mjpng_t8", "mjpng_t9", "mjpng_ee", "mjpng_ss", "mjpng_ww",
                                                         "mjpng_nn", "mjpng_cc", "mjpng_ff", "mjpng_bb"}},
    FaceStyle{
        "Fruit", "Fruit", "Menu/pb_pattern2", {"frpng_01", "frpng_02", "frpng_03", "frpng_04", "frpng_05", "frpng_06",
                                               "frpng_07", "frpng_08", "frpng_09", "frpng_10", "frpng_11", "frpng_12",
                                               "frpng_13", "frpng_14", "frpng_15", "frpng_16", "frpng_17", "frpng_18",
                                               "frpng_19", "frpng_20", "frpng_21", "frpng_22", "frpng_23", "frpng_25",
                                               "frpng_26", "frpng_27", "frpng_28", "frpng_29", "frpng_30", "frpng_31",
                                               "frpng_32", "frpng_34", "frpng_35", "frpng_36"}},
    FaceStyle{
        "Plant", "Plants", "Menu/pb_pattern3", {"plmat_01", "plmat_02", "plmat_03", "plmat_04", "plmat_05", "plmat_06",
                                                "plmat_07", "plmat_08", "plmat_09", "plmat_10", "plmat_11", "plmat_12",
                                                "plmat_13", "plmat_14", "plmat_15", "plmat_16", "plmat_17", "plmat_18",
                                                "plmat_19", "plmat_20", "plmat_21", "plmat_22", "plmat_23", "plmat_25",
                                                "plmat_26", "plmat_27", "plmat_28", "plmat_29", "plmat_30", "plmat_31",
                                                "plmat_32", "plmat_34", "plmat_35", "plmat_36"}},
};
inline constexpr int kStyleCount = static_cast<int>(kFaceStyles.size());

// The style after `style` on the menu's button, round to the first.
constexpr int NextStyle(int style) { return style + 1 >= kStyleCount ? 0 : style + 1; }
// Whether a stored or given style is one of the table's.
constexpr bool IsStyle(int style) { return style >= 0 && style < kStyleCount; }

}  // namespace state
