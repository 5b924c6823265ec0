/*
 * Reads a message argument as the type a receiver wants, testing the variant's alternatives in
 * turn and answering zero, false, an empty string or a zero vector when none converts.
 */
#include "engine/Message.h"

#include <cstdlib>

namespace engine {

int ArgInt(const MessageArg& arg) {
    if (auto* i = std::get_if<int>(&arg)) return *i;
    // The cast truncates toward zero: 2.9 gives 2, -2.9 gives -2.
    if (auto* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&arg)) return *b ? 1 : 0;
    // Parsing stops at the first non-digit: "12abc" gives 12, and "abc" gives 0.
    if (auto* s = std::get_if<std::string>(&arg)) return static_cast<int>(std::strtol(s->c_str(), nullptr, 10));
    return 0;
}

float ArgFloat(const MessageArg& arg) {
    if (auto* f = std::get_if<float>(&arg)) return *f;
    if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
    return 0.0f;
}

bool ArgBool(const MessageArg& arg) {
    if (auto* b = std::get_if<bool>(&arg)) return *b;
    return ArgInt(arg) != 0;
}

std::string ArgString(const MessageArg& arg) {
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    if (auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
    return {};
}

Vector3 ArgVector(const MessageArg& arg) {
    if (auto* v = std::get_if<Vector3>(&arg)) return *v;
    return Vector3(0.0f);
}

}  // namespace engine
