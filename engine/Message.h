#pragma once
#include <string>
#include <variant>

#include "engine/Math.h"

namespace engine {

// The one argument of a named message.
using MessageArg = std::variant<std::monostate, int, float, bool, std::string, Vector3>;

int ArgInt(const MessageArg& arg);
float ArgFloat(const MessageArg& arg);
bool ArgBool(const MessageArg& arg);
std::string ArgString(const MessageArg& arg);
Vector3 ArgVector(const MessageArg& arg);

}  // namespace engine
