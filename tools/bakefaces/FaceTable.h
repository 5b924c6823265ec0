// What each face picture shows: the picture names per style, in face-index order, and the
// glyph drawn for each.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "state/FaceStyles.h"

#include "Recolour.h"

namespace faces {

struct Face {
    const char* name;  // picture name, also the file name
    char32_t glyph;    // Mahjong Tiles codepoint, or colour emoji
    const char* what;  // label on the contact sheet
    Recolour recolour = {};
};

constexpr int kFaceCount = state::kFaceCount;
// Face ids by face index.
constexpr std::array<int, kFaceCount> kFaceIds = {1,  2,  3,  4,  5,  6,  7,  8,  9,  17, 18, 19, 20, 21, 22, 23, 24,
                                                  25, 33, 34, 35, 36, 37, 38, 39, 40, 41, 49, 50, 51, 52, 53, 54, 55};

// Characters (wan) are U+1F007.., bamboos U+1F010.., circles U+1F019.., in the block that
// starts with the winds and dragons.
constexpr std::array<Face, kFaceCount> kMahjong = {{
    {"mjpng_w1", 0x1F007, "1 char"}, {"mjpng_w2", 0x1F008, "2 char"}, {"mjpng_w3", 0x1F009, "3 char"},
    {"mjpng_w4", 0x1F00A, "4 char"}, {"mjpng_w5", 0x1F00B, "5 char"}, {"mjpng_w6", 0x1F00C, "6 char"},
    {"mjpng_w7", 0x1F00D, "7 char"}, {"mjpng_w8", 0x1F00E, "8 char"}, {"mjpng_w9", 0x1F00F, "9 char"},
    {"mjpng_c1", 0x1F019, "1 dot"},  {"mjpng_c2", 0x1F01A, "2 dot"},  {"mjpng_c3", 0x1F01B, "3 dot"},
    {"mjpng_c4", 0x1F01C, "4 dot"},  {"mjpng_c5", 0x1F01D, "5 dot"},  {"mjpng_c6", 0x1F01E, "6 dot"},
    {"mjpng_c7", 0x1F01F, "7 dot"},  {"mjpng_c8", 0x1F020, "8 dot"},  {"mjpng_c9", 0x1F021, "9 dot"},
    {"mjpng_t1", 0x1F010, "1 bam"},  {"mjpng_t2", 0x1F011, "2 bam"},  {"mjpng_t3", 0x1F012, "3 bam"},
    {"mjpng_t4", 0x1F013, "4 bam"},  {"mjpng_t5", 0x1F014, "5 bam"},  {"mjpng_t6", 0x1F015, "6 bam"},
    {"mjpng_t7", 0x1F016, "7 bam"},  {"mjpng_t8", 0x1F017, "8 bam"},  {"mjpng_t9", 0x1F018, "9 bam"},
    {"mjpng_ee", 0x1F000, "east"},   {"mjpng_ss", 0x1F001, "south"},  {"mjpng_ww", 0x1F002, "west"},
    {"mjpng_nn", 0x1F003, "north"},  {"mjpng_cc", 0x1F004, "red"},    {"mjpng_ff", 0x1F005, "green"},
    {"mjpng_bb", 0x1F006, "white"},
}};

// Fruit, vegetables and fruity treats, chosen for distinct colours and outlines at phone size;
// a few recoloured where two were alike.
constexpr std::array<Face, kFaceCount> kFruit = {{
    {"frpng_01", 0x1F34E, "apple"},
    {"frpng_02", 0x1F367, "shaved ice", {300, 360, -130}},  // blue syrup, not milk-pink
    {"frpng_03", 0x1F350, "pear"},
    {"frpng_04", 0x1F348, "melon"},
    {"frpng_05", 0x1F34B, "lemon", {20, 70, 10}},  // greener than the corn
    {"frpng_06", 0x1F34C, "banana"},
    {"frpng_07", 0x1F349, "watermelon"},
    {"frpng_08", 0x1F347, "grapes"},
    {"frpng_09", 0x1FAD2, "olive"},
    {"frpng_10", 0x1FAD0, "blueberries"},
    {"frpng_11", 0x1F352, "cherries"},
    {"frpng_12", 0x1F361, "dango"},
    {"frpng_13", 0x1F36E, "custard", {25, 50, 12, 1, 1.05f}},  // yellower than the pie
    {"frpng_14", 0x1F34D, "pineapple"},
    {"frpng_15", 0x1F965, "coconut"},
    {"frpng_16", 0x1F95D, "kiwi", {45, 90, 40, 1.2f}},  // bright green, unlike the avocado
    {"frpng_17", 0x1F9CB, "bubble tea"},
    {"frpng_18", 0x1F951, "avocado"},
    {"frpng_19", 0x1F336, "chili"},
    {"frpng_20", 0x1F955, "carrot"},
    {"frpng_21", 0x1F9C3, "juice box"},
    {"frpng_22", 0x1F33D, "corn", {20, 55, -10, 1.1f}},  // golden
    {"frpng_23", 0x1FAD8, "beans"},
    {"frpng_25", 0x1F9C4, "garlic"},
    {"frpng_26", 0x1F36B, "chocolate"},
    {"frpng_27", 0x1F95B, "milk"},
    {"frpng_28", 0x1F360, "sweet potato"},
    {"frpng_29", 0x1F370, "shortcake"},
    {"frpng_30", 0x1F36D, "lollipop"},
    {"frpng_31", 0x1F379, "fruit punch"},
    {"frpng_32", 0x1F366, "ice cream"},
    {"frpng_34", 0x1F9C1, "cupcake"},
    {"frpng_35", 0x1F369, "doughnut"},
    {"frpng_36", 0x1F967, "pie", {15, 45, -12, 1.1f, 0.7f}},  // a darker bake
}};

// Flowers, trees and other plants; few plain green leaves, which look alike when small.
constexpr std::array<Face, kFaceCount> kPlant = {{
    {"plmat_01", 0x1F338, "blossom"},
    {"plmat_02", 0x1F339, "rose"},
    {"plmat_03", 0x1F33A, "hibiscus", {290, 360, -15, 1.2f, 0.8f}},  // deep magenta, not blossom pink
    {"plmat_04", 0x1F33B, "sunflower"},
    {"plmat_05", 0x1F346, "eggplant"},
    {"plmat_06", 0x1F337, "tulip", {300, 360, 70, 1.6f}},  // yellow
    {"plmat_07", 0x1FAB7, "lotus"},
    {"plmat_08", 0x1FABB, "hyacinth"},
    {"plmat_09", 0x1F490, "bouquet"},
    {"plmat_10", 0x1F940, "wilted rose", {330, 20, 15, 0.7f, 0.75f}},  // faded
    {"plmat_11", 0x1F352, "cherries"},
    {"plmat_12", 0x1FAD0, "blueberries"},
    {"plmat_13", 0x1F331, "seedling"},
    {"plmat_14", 0x1FAB4, "potted"},
    {"plmat_15", 0x1F332, "fir", {100, 160, 35, 1, 0.85f}},  // blue spruce
    {"plmat_16", 0x1F333, "tree"},
    {"plmat_17", 0x1F334, "palm"},
    {"plmat_18", 0x1F335, "cactus"},
    {"plmat_19", 0x1F33E, "rice"},
    {"plmat_20", 0x1F33F, "herb"},
    {"plmat_21", 0x1F955, "carrot"},
    {"plmat_22", 0x1F341, "maple"},
    {"plmat_23", 0x1F342, "fallen leaf", {0, 35, 28, 1.1f, 1.3f}},  // golden, not maple red
    {"plmat_25", 0x1F391, "pampas"},
    {"plmat_26", 0x1F38B, "tanabata"},
    {"plmat_27", 0x1F38D, "pine"},
    {"plmat_28", 0x1F34B, "lemon", {20, 70, 10}},  // greener than the corn
    {"plmat_29", 0x1FAB5, "wood"},
    {"plmat_30", 0x1FABA, "nest"},
    {"plmat_31", 0x1F344, "mushroom"},
    {"plmat_32", 0x1F353, "strawberry"},
    {"plmat_34", 0x1F383, "pumpkin"},
    {"plmat_35", 0x1FAD2, "olive"},
    {"plmat_36", 0x1F33D, "corn", {20, 55, -10, 1.1f}},  // golden
}};

struct Style {
    const char* folder;  // picture folder below the look's folder
    const std::array<Face, kFaceCount>* faces;
    bool mahjong;
};

// One for each row of the game's style table, in its order.
constexpr std::array<Style, state::kStyleCount> kStyles = {
    {{"Mahjong", &kMahjong, true}, {"Fruit", &kFruit, false}, {"Plant", &kPlant, false}}};

// The pictures drawn here are the ones the game's table names, style by style and face by face.
constexpr bool MatchesTheGamesStyles() {
    for (size_t s = 0; s < kStyles.size(); ++s) {
        const state::FaceStyle& game = state::kFaceStyles[s];
        if (!kStyles[s].folder || std::string_view(kStyles[s].folder) != game.folder) return false;
        for (size_t i = 0; i < size_t(kFaceCount); ++i)
            if (std::string_view((*kStyles[s].faces)[i].name) != game.faces[i]) return false;
    }
    return true;
}
static_assert(MatchesTheGamesStyles(), "each style of state/FaceStyles.h needs its faces drawn here, in its order");
// The pictures' folder: the selected look ("Mask") is drawn by the tile shader over them.
constexpr const char* kLook = "Normal";
constexpr const char* kBodyName = "mjpng_xx";

}  // namespace faces
