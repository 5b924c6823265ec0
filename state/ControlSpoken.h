#pragma once
#include <string>

namespace state {

// The spoken names of the game's buttons by their object names, in the game's language; empty
// for an object that is not one of them (engine::ControlNames then reads its label).
std::string ControlSpoken(const std::string& objectName);

}  // namespace state
