/*
 * Puts together the spoken sentences from fixed pieces, numbers and face names. InGameLanguage
 * picks each fixed piece by the system language at the time of the call, and the functions that
 * say a number place it between two such pieces, because the wording around it differs by
 * language.
 */
#include "state/Spoken.h"

#include "engine/Application.h"
#include "state/FaceNames.h"

namespace state {

const char* InGameLanguage(const char* english, const char* simplified, const char* traditional) {
    switch (engine::Application::systemLanguage()) {
        case engine::SystemLanguage::ChineseSimplified: return simplified;
        case engine::SystemLanguage::ChineseTraditional: return traditional;
        // Every other system language gets English. The result is one of the pointers passed in,
        // not a copy.
        default: return english;
    }
}

namespace {

std::string WithLevel(const std::string& text, int level) {
    if (level <= 0) return text;
    // Level 5 adds ", level 5" in English and "，第5关" in Simplified Chinese, so the closing piece
    // is empty only in English.
    return text + InGameLanguage(", level ", "，第", "，第") + std::to_string(level) + InGameLanguage("", "关", "關");
}

}  // namespace

std::string SceneSpoken(const std::string& scene, int level) {
    if (scene == "Start") return InGameLanguage("Tritile, starting", "Tritile，正在启动", "Tritile，正在啟動");
    if (scene == "Menu") return InGameLanguage("Menu", "主菜单", "主選單");
    if (scene == "Level") return WithLevel(InGameLanguage("Level browser", "选择关卡", "選擇關卡"), level);
    if (scene == "MainGame") return WithLevel(InGameLanguage("Playing", "游戏中", "遊戲中"), level);
    if (scene == "Sandbox") return InGameLanguage("Sandbox", "沙盒", "沙盒");
    // An unlisted scene is spoken by its raw name.
    return scene;
}

std::string PickedSpoken(int style, int faceIndex) { return FaceNameText(style, faceIndex); }

std::string MatchSpoken(int style, int faceIndex, int tilesLeft) {
    const std::string face = FaceNameText(style, faceIndex, NameForm::Several);
    // Without a face name the result is empty, rather than a sentence with a gap in it.
    if (face.empty()) return {};
    const std::string left = std::to_string(tilesLeft);
    // Only a count of 1 takes the singular; 0 gives "0 tiles left".
    return InGameLanguage("Three ", "三个", "三個") + face +
           InGameLanguage(" matched, ", "已配对，还剩", "已配對，還剩") + left +
           InGameLanguage(tilesLeft == 1 ? " tile left" : " tiles left", "块", "塊");
}

std::string SoundSpoken(bool on, int volume) {
    if (!on) return InGameLanguage("Sound off", "声音关", "聲音關");
    return InGameLanguage("Sound on, ", "声音开，", "聲音開，") + std::to_string(volume) +
           InGameLanguage(" percent", "%", "%");
}

std::string ClearedSpoken(int score) {
    return InGameLanguage("Level cleared, score ", "过关！得分", "過關！得分") + std::to_string(score);
}

}  // namespace state
