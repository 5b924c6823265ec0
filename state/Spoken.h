#pragma once
// The texts said to a screen reader's player, in the game's language. The scenes call these
// and hand the text to engine::Announcer.
#include <string>

namespace state {

// The text of the game's language among its three: English, Simplified or Traditional Chinese.
const char* InGameLanguage(const char* english, const char* simplified, const char* traditional);

// The scene just shown, by its scene name ("Menu", "Level", "MainGame" ...); `level` counts from
// 1 where the scene shows a level, 0 where it does not.
std::string SceneSpoken(const std::string& scene, int level = 0);
// A tile picked: its face's name.
std::string PickedSpoken(int style, int faceIndex);
// Three tiles matched: "Three cherries matched, 30 tiles left".
std::string MatchSpoken(int style, int faceIndex, int tilesLeft);
// The sound button's new state: "Sound on, 40 percent" or "Sound off".
std::string SoundSpoken(bool on, int volume);
// The level cleared, with its score.
std::string ClearedSpoken(int score);

}  // namespace state
