#pragma once
#include <iosfwd>

#include "app/Options.h"

namespace app {

// Runs the program for a parsed command line and returns its exit status.
int RunGame(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace app
