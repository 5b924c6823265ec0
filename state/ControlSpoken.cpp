/*
 * Turns a button's object name into its spoken name: a walk down a fixed table finds the row, and
 * InGameLanguage picks among its three texts.
 */
#include "state/ControlSpoken.h"

#include <array>

#include "state/Spoken.h"

namespace state {

namespace {

// Rows are filled by position and all four members are plain text pointers, so two swapped texts
// still compile and the wrong one is spoken.
struct ControlName {
    const char* object;
    const char* english;
    const char* simplified;
    const char* traditional;
};

// The array counts its own rows, so a button is added with one line. The match is exact, which is
// why Pb_Home and PbHome each need a row.
constexpr std::array kControlNames = {
    ControlName{"Pb_Easy", "Easy", "简单", "簡單"},
    ControlName{"Pb_ChallengeA", "Challenge A", "挑战A", "挑戰A"},
    ControlName{"Pb_ChallengeB", "Challenge B", "挑战B", "挑戰B"},
    ControlName{"Pb_Continue", "Continue", "继续", "繼續"},
    ControlName{"Pb_Help", "Help", "帮助", "說明"},
    ControlName{"Pb_Style", "Tile style", "图案风格", "圖案風格"},
    ControlName{"Pb_Sound", "Sound on or off", "声音开关", "聲音開關"},
    ControlName{"Pb_Privacy", "Privacy options", "隐私选项", "隱私選項"},
    ControlName{"Pb_Home", "Home", "主页", "主頁"},
    ControlName{"PbHome", "Home", "主页", "主頁"},
    ControlName{"Pb_Left", "Previous", "上一个", "上一個"},
    ControlName{"Pb_Right", "Next", "下一个", "下一個"},
    ControlName{"Pb_FastLeft", "Back 20", "后退20", "後退20"},
    ControlName{"Pb_FastRight", "Forward 20", "前进20", "前進20"},
    ControlName{"Pb_Random", "Random level", "随机关卡", "隨機關卡"},
    ControlName{"Pb_Close", "Close", "关闭", "關閉"},
    ControlName{"PbHint", "Hint", "提示", "提示"},
    ControlName{"PbReshuffle", "Reshuffle", "重新洗牌", "重新洗牌"},
    ControlName{"PbNext", "Next level", "下一关", "下一關"},
    ControlName{"PbPlay", "Play again", "再玩一次", "再玩一次"},
};

}  // namespace

std::string ControlSpoken(const std::string& objectName) {
    for (const ControlName& c : kControlNames)
        if (objectName == c.object) return InGameLanguage(c.english, c.simplified, c.traditional);
    return {};
}

}  // namespace state
