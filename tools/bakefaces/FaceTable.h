// What each face picture shows: the picture names per style, in face-index order, and the
// glyph drawn for each. The faces' names are the game's (state/FaceNames.h).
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
    Recolour recolour = {};
};

constexpr int kFaceCount = state::kFaceCount;
// Face ids by face index.
constexpr std::array<int, kFaceCount> kFaceIds = {1,  2,  3,  4,  5,  6,  7,  8,  9,  17, 18, 19, 20, 21, 22, 23, 24,
                                                  25, 33, 34, 35, 36, 37, 38, 39, 40, 41, 49, 50, 51, 52, 53, 54, 55};

// Characters (wan) are U+1F007.., bamboos U+1F010.., circles U+1F019.., in the block that
// starts with the winds and dragons.
constexpr std::array<Face, kFaceCount> kMahjong = {{
    {"mjpng_w1", 0x1F007}, {"mjpng_w2", 0x1F008}, {"mjpng_w3", 0x1F009}, {"mjpng_w4", 0x1F00A}, {"mjpng_w5", 0x1F00B},
    {"mjpng_w6", 0x1F00C}, {"mjpng_w7", 0x1F00D}, {"mjpng_w8", 0x1F00E}, {"mjpng_w9", 0x1F00F}, {"mjpng_c1", 0x1F019},
    {"mjpng_c2", 0x1F01A}, {"mjpng_c3", 0x1F01B}, {"mjpng_c4", 0x1F01C}, {"mjpng_c5", 0x1F01D}, {"mjpng_c6", 0x1F01E},
    {"mjpng_c7", 0x1F01F}, {"mjpng_c8", 0x1F020}, {"mjpng_c9", 0x1F021}, {"mjpng_t1", 0x1F010}, {"mjpng_t2", 0x1F011},
    {"mjpng_t3", 0x1F012}, {"mjpng_t4", 0x1F013}, {"mjpng_t5", 0x1F014}, {"mjpng_t6", 0x1F015}, {"mjpng_t7", 0x1F016},
    {"mjpng_t8", 0x1F017}, {"mjpng_t9", 0x1F018}, {"mjpng_ee", 0x1F000}, {"mjpng_ss", 0x1F001}, {"mjpng_ww", 0x1F002},
    {"mjpng_nn", 0x1F003}, {"mjpng_cc", 0x1F004}, {"mjpng_ff", 0x1F005}, {"mjpng_bb", 0x1F006},
}};

// Fruit, vegetables and fruity treats, chosen for distinct colours and outlines at phone size;
// a few recoloured where two were alike.
constexpr std::array<Face, kFaceCount> kFruit = {{
    {"frpng_01", 0x1F34E},
    {"frpng_02", 0x1F367, {300, 360, -130}},  // blue syrup, not milk-pink
    {"frpng_03", 0x1F350},
    {"frpng_04", 0x1F348},
    {"frpng_05", 0x1F34B, {20, 70, 10}},  // greener than the corn
    {"frpng_06", 0x1F34C},
    {"frpng_07", 0x1F349},
    {"frpng_08", 0x1F347},
    {"frpng_09", 0x1FAD2},
    {"frpng_10", 0x1FAD0},
    {"frpng_11", 0x1F352},
    {"frpng_12", 0x1F361},
    {"frpng_13", 0x1F36E, {25, 50, 12, 1, 1.05f}},  // yellower than the pie
    {"frpng_14", 0x1F34D},
    {"frpng_15", 0x1F965},
    {"frpng_16", 0x1F95D, {45, 90, 40, 1.2f}},  // bright green, unlike the avocado
    {"frpng_17", 0x1F9CB},
    {"frpng_18", 0x1F951},
    {"frpng_19", 0x1F336},
    {"frpng_20", 0x1F955},
    {"frpng_21", 0x1F9C3},
    {"frpng_22", 0x1F33D, {20, 55, -10, 1.1f}},  // golden
    {"frpng_23", 0x1FAD8},
    {"frpng_25", 0x1F9C4},
    {"frpng_26", 0x1F36B},
    {"frpng_27", 0x1F95B},
    {"frpng_28", 0x1F360},
    {"frpng_29", 0x1F370},
    {"frpng_30", 0x1F36D},
    {"frpng_31", 0x1F379},
    {"frpng_32", 0x1F366},
    {"frpng_34", 0x1F9C1},
    {"frpng_35", 0x1F369},
    {"frpng_36", 0x1F967, {15, 45, -12, 1.1f, 0.7f}},  // a darker bake
}};

// Flowers, trees and other plants; few plain green leaves, which look alike when small.
constexpr std::array<Face, kFaceCount> kPlant = {{
    {"plmat_01", 0x1F338},
    {"plmat_02", 0x1F339},
    {"plmat_03", 0x1F33A, {290, 360, -15, 1.2f, 0.8f}},  // deep magenta, not blossom pink
    {"plmat_04", 0x1F33B},
    {"plmat_05", 0x1F346},
    {"plmat_06", 0x1F337, {300, 360, 70, 1.6f}},  // yellow
    {"plmat_07", 0x1FAB7},
    {"plmat_08", 0x1FABB},
    {"plmat_09", 0x1F490},
    {"plmat_10", 0x1F940, {330, 20, 15, 0.7f, 0.75f}},  // faded
    {"plmat_11", 0x1F352},
    {"plmat_12", 0x1FAD0},
    {"plmat_13", 0x1F331},
    {"plmat_14", 0x1FAB4},
    {"plmat_15", 0x1F332, {100, 160, 35, 1, 0.85f}},  // blue spruce
    {"plmat_16", 0x1F333},
    {"plmat_17", 0x1F334},
    {"plmat_18", 0x1F335},
    {"plmat_19", 0x1F33E},
    {"plmat_20", 0x1F33F},
    {"plmat_21", 0x1F955},
    {"plmat_22", 0x1F341},
    {"plmat_23", 0x1F342, {0, 35, 28, 1.1f, 1.3f}},  // golden, not maple red
    {"plmat_25", 0x1F391},
    {"plmat_26", 0x1F38B},
    {"plmat_27", 0x1F38D},
    {"plmat_28", 0x1F34B, {20, 70, 10}},  // greener than the corn
    {"plmat_29", 0x1FAB5},
    {"plmat_30", 0x1FABA},
    {"plmat_31", 0x1F344},
    {"plmat_32", 0x1F353},
    {"plmat_34", 0x1F383},
    {"plmat_35", 0x1FAD2},
    {"plmat_36", 0x1F33D, {20, 55, -10, 1.1f}},  // golden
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
