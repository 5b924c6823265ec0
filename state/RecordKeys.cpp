/*
 * Builds the key texts of the preference store by plain joining, with no range check on the
 * numbers. A mode number is turned into a letter first, and the record builders then put that
 * letter in as it is given.
 */
#include "state/RecordKeys.h"

namespace state {

std::string RecordKeys::PlayModeLetter(int selChallenge) {
    if (selChallenge == 1) return "C";
    if (selChallenge == 2) return "D";
    return "";
}

std::string RecordKeys::MenuModeLetter(int selChallenge) { return selChallenge == 2 ? "D" : "C"; }

std::string RecordKeys::SelPage(int selChallenge) { return "SelPage" + std::to_string(selChallenge); }

std::string RecordKeys::SelLevel(int diff) { return "SelLevel" + std::to_string(diff); }

std::string RecordKeys::RecordScore(const std::string& letter, int diff, int level) {
    // The underscore keeps the two numbers apart: without it difficulty 1 with level 23 and
    // difficulty 12 with level 3 would share one key.
    return "RecordScore" + letter + std::to_string(diff) + "_" + std::to_string(level);
}

std::string RecordKeys::RecordCount(const std::string& letter, int diff, int level) {
    return "RecordCount" + letter + std::to_string(diff) + "_" + std::to_string(level);
}

std::string RecordKeys::RecordRunMax(const std::string& letter, int diff) {
    return "RecordRunMax" + letter + std::to_string(diff);
}

std::string RecordKeys::RunAllCount(const std::string& letter) { return "RunAllCount" + letter; }

}  // namespace state
