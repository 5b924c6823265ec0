// The interface pictures the menu and the play scene load by name: present, drawn (not
// blank), and different where the game swaps one for another to show a change.
#include <gtest/gtest.h>

#include <algorithm>

#include "AssetSupport.h"

using namespace assets;

namespace {

// Share of pixels with some opacity.
float coverage(const Picture& p) {
    size_t n = 0;
    for (size_t i = 3; i < p.rgba.size(); i += 4) n += p.rgba[i] > 16 ? 1 : 0;
    return float(n) / float(p.rgba.size() / 4);
}

float pictureDifference(const std::string& a, const std::string& b, int side = 32) {
    Picture pa = loadPng(a + ".png"), pb = loadPng(b + ".png");
    EXPECT_GT(pa.w, 0) << a;
    EXPECT_GT(pb.w, 0) << b;
    if (pa.w == 0 || pb.w == 0) return 0;
    // Weigh colour by opacity so that transparent areas compare equal.
    auto premultiplied = [](Picture p) {
        for (size_t i = 0; i < p.rgba.size(); i += 4)
            for (int c = 0; c < 3; ++c) p.rgba[i + size_t(c)] = uint8_t(p.rgba[i + size_t(c)] * p.rgba[i + 3] / 255);
        return p;
    };
    return difference(thumbnail(premultiplied(pa), side), thumbnail(premultiplied(pb), side));
}

}  // namespace

TEST(Sprites, NamedPicturesArePresentAndDrawn) {
    const std::vector<std::string> names = {"Menu/title",
                                            "Menu/title_zh",
                                            "Menu/title_zh_hant",
                                            "Menu/help",
                                            "Menu/help_zh",
                                            "Menu/help_zh_hant",
                                            "Menu/pb_pattern1",
                                            "Menu/pb_pattern2",
                                            "Menu/pb_pattern3",
                                            "Menu/pb_sound_on",
                                            "Menu/pb_sound_off",
                                            "Menu/cell_frame",
                                            "Menu/cell_lock",
                                            "BonusScore/BonusAdd50",
                                            "BonusScore/BonusAdd100",
                                            "BonusScore/BonusAdd200",
                                            "BonusScore/BonusAdd300",
                                            "BonusScore/BonusAdd500",
                                            "Play/pb_hint",
                                            "Play/pb_reshuffle",
                                            "Play/pb_next",
                                            "Play/pb_play_again",
                                            "UI/pb_home",
                                            "UI/pb_close",
                                            "Level/pb_random",
                                            "UI/pb_left",
                                            "UI/pb_right",
                                            "UI/pb_fast_left",
                                            "UI/pb_fast_right",
                                            "UI/progress_back",
                                            "UI/progress_bar"};
    for (const std::string& n : names) {
        Picture p = loadPng(n + ".png");
        ASSERT_GT(p.w, 0) << n << " missing";
        float c = coverage(p);
        EXPECT_GT(c, 0.05f) << n << " is nearly empty";
        EXPECT_LT(c, 0.999f) << n << " has no transparent edge";
    }
}

TEST(Sprites, PicturesSwappedToShowAChangeDiffer) {
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"Menu/title", "Menu/title_zh"},
        {"Menu/help", "Menu/help_zh"},
        {"Menu/title_zh", "Menu/title_zh_hant"},
        {"Menu/pb_sound_on", "Menu/pb_sound_off"},
        {"Menu/pb_pattern1", "Menu/pb_pattern2"},
        {"Menu/pb_pattern2", "Menu/pb_pattern3"},
        {"Menu/pb_pattern1", "Menu/pb_pattern3"},
        {"UI/pb_left", "UI/pb_right"},
        {"UI/pb_fast_left", "UI/pb_fast_right"},
        {"BonusScore/BonusAdd50", "BonusScore/BonusAdd100"},
        {"BonusScore/BonusAdd200", "BonusScore/BonusAdd300"},
        {"BonusScore/BonusAdd300", "BonusScore/BonusAdd500"}};
    for (const auto& [a, b] : pairs) EXPECT_GT(pictureDifference(a, b), 3.0f) << a << " vs " << b;
    // The two Chinese help pages differ only in the strokes of their lines of text, so they are
    // told apart by the places that differ, not by the picture as a whole.
    {
        auto cells = [](const std::string& name) {
            Picture p = loadPng(name + ".png");
            for (size_t i = 0; i < p.rgba.size(); i += 4)
                for (int c = 0; c < 3; ++c)
                    p.rgba[i + size_t(c)] = uint8_t(p.rgba[i + size_t(c)] * p.rgba[i + 3] / 255);
            return thumbnail(p, 64);
        };
        EXPECT_GE(differingCells(cells("Menu/help_zh"), cells("Menu/help_zh_hant"), 24.0f), 20);
    }
}

// Tiles zoomed close pass behind the top bar: no part of its body lets them show through.
TEST(Sprites, TheTopBarIsOpaque) {
    Picture p = loadPng("Play/panel_hud.png");
    ASSERT_EQ(p.w, 1080);
    ASSERT_EQ(p.h, 220);
    // The body, less its rounded lower corners and the smoothed rim.
    int seeThrough = 0;
    for (int y = 0; y < 190; ++y)
        for (int x = 50; x < p.w - 50; ++x) seeThrough += p.at(x, y)[3] < 255;
    EXPECT_EQ(seeThrough, 0);
}

// The mode buttons' labels keep clear of the rim: the light label ink stays in the middle of the
// button, with room on both sides.
TEST(Sprites, ModeButtonLabelsKeepAMarginInsideTheButton) {
    for (const std::string name : {"Menu/pb_easy", "Menu/pb_challenge_a", "Menu/pb_challenge_b"}) {
        Picture p = loadPng(name + ".png");
        ASSERT_GT(p.w, 0) << name;
        int left = p.w, right = -1;
        for (int y = p.h / 4; y < p.h * 3 / 4; ++y)
            for (int x = 0; x < p.w; ++x) {
                const uint8_t* c = p.at(x, y);
                const int lo = std::min({c[0], c[1], c[2]}), hi = std::max({c[0], c[1], c[2]});
                if (c[3] > 200 && lo > 215 && hi - lo < 40) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        ASSERT_GE(right, 0) << name << " has no label";
        EXPECT_GE(left, p.w * 12 / 100) << name;
        EXPECT_LE(right, p.w * 88 / 100) << name;
    }
}
