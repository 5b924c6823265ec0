#pragma once
#include <string>

namespace state {

// Names of every key the game keeps in the preference store, in one place so that the menu, the
// level browser and the play scene build the same texts. Numbers are written in plain decimal.
//
//   Mode letter P: "" Easy, "C" Challenge A, "D" Challenge B.   d: difficulty digit.   L: level index.
//   "SelStyle", "SelSound", "SelVolume", "SelMotion", "SelPage" + mode, "SelLevel" + d,
//   "RecordScore" + P + d + "_" + L, "RecordCount" + P + d + "_" + L,
//   "RecordRunMax" + P + d, "RunAllCount" + P
class RecordKeys {
public:
    static constexpr const char* kSelStyle = "SelStyle";
    static constexpr const char* kSelSound = "SelSound";    // 1 muted
    static constexpr const char* kSelVolume = "SelVolume";  // percent; see state/Choices.h
    static constexpr const char* kSelMotion = "SelMotion";  // 1 reduced motion

    // The letter the play scene uses: "C" for mode 1, "D" for mode 2, "" for anything else.
    static std::string PlayModeLetter(int selChallenge);
    // The letter the menu's grid uses: it shows only the challenge modes, so "D" for mode 2 and
    // "C" for anything else.
    static std::string MenuModeLetter(int selChallenge);

    static std::string SelPage(int selChallenge);
    static std::string SelLevel(int diff);
    static std::string RecordScore(const std::string& letter, int diff, int level);
    static std::string RecordCount(const std::string& letter, int diff, int level);
    static std::string RecordRunMax(const std::string& letter, int diff);
    static std::string RunAllCount(const std::string& letter);

    // Caps of the stored counters.
    static constexpr int kRecordCountStoreMax = 999999;  // wins per level in the store
    static constexpr int kRunAllCountMax = 10000;        // finished games per mode
};

}  // namespace state
