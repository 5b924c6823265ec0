/*
 * Turns ad errors and app states into text for log lines, with a fallback message when an error
 * has none.
 */
#include "engine/ads/AdTypes.h"

namespace engine::ads {

std::string AdError::ToString() const {
    std::string text = message.empty() ? std::string("Unknown error.") : message;
    text += " (code " + std::to_string(code);
    if (!domain.empty()) text += ", domain " + domain;
    return text + ")";
}

const char* AppStateName(AppState state) { return state == AppState::Foreground ? "Foreground" : "Background"; }

}  // namespace engine::ads
