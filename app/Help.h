#pragma once
#include <string>

namespace app {

// What --help prints: the command line's text and the advertising platform's keys.
std::string FullHelpText();

// The manual page tritile(6), in man(7) markup, made from FullHelpText() so the two always say
// the same.
std::string ManPage(const std::string& help, const std::string& version);

}  // namespace app
