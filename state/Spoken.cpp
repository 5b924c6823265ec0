#include "state/Spoken.h"

#include "engine/Application.h"
#include "state/FaceNames.h"

namespace state {

namespace {

enum class Tongue { English, Simplified, Traditional };

Tongue Current() {
    switch (engine::Application::systemLanguage()) {
        case engine::SystemLanguage::ChineseSimplified: return Tongue::Simplified;
        case engine::SystemLanguage::ChineseTraditional: return Tongue::Traditional;
        default: return Tongue::English;
    }
}

// English, Simplified, Traditional.
const char* Pick(const char* en, const char* hans, const char* hant) {
    switch (Current()) {
        case Tongue::Simplified: return hans;
        case Tongue::Traditional: return hant;
        default: return en;
    }
}

std::string WithLevel(const std::string& text, int level) {
    if (level <= 0) return text;
    return text + Pick(", level ", "，第", "，第") + std::to_string(level) + Pick("", "关", "關");
}

}  // namespace

std::string SceneSpoken(const std::string& scene, int level) {
    if (scene == "Start") return Pick("Tritile, starting", "Tritile，正在启动", "Tritile，正在啟動");
    if (scene == "Menu") return Pick("Menu", "主菜单", "主選單");
    if (scene == "Level") return WithLevel(Pick("Level browser", "选择关卡", "選擇關卡"), level);
    if (scene == "MainGame") return WithLevel(Pick("Playing", "游戏中", "遊戲中"), level);
    if (scene == "Sandbox") return Pick("Sandbox", "沙盒", "沙盒");
    return scene;
}

std::string PickedSpoken(int style, int faceIndex) { return FaceNameText(style, faceIndex); }

std::string MatchSpoken(int style, int faceIndex, int tilesLeft) {
    const std::string face = FaceNameText(style, faceIndex, NameForm::Several);
    if (face.empty()) return {};
    const std::string left = std::to_string(tilesLeft);
    switch (Current()) {
        case Tongue::Simplified: return "三个" + face + "已配对，还剩" + left + "块";
        case Tongue::Traditional: return "三個" + face + "已配對，還剩" + left + "塊";
        default: return "Three " + face + " matched, " + left + (tilesLeft == 1 ? " tile" : " tiles") + " left";
    }
}

std::string SoundSpoken(bool on, int volume) {
    if (!on) return Pick("Sound off", "声音关", "聲音關");
    return Pick("Sound on, ", "声音开，", "聲音開，") + std::to_string(volume) + Pick(" percent", "%", "%");
}

std::string ClearedSpoken(int score) {
    const std::string s = std::to_string(score);
    switch (Current()) {
        case Tongue::Simplified: return "过关！得分" + s;
        case Tongue::Traditional: return "過關！得分" + s;
        default: return "Level cleared, score " + s;
    }
}

}  // namespace state
