#pragma once
#include <string>

namespace app {

// Answers a question about what the game shows, as JSON, for tests that drive the game from
// outside (the browser page's tests):
//   "state"       {"scene", "width", "height", "fields": every shared field}
//   "where NAME"  {"x", "y"}: the middle of a button (by name or operation) or of an object's
//                 collider through the main camera, in pixels from the bottom-left
//   "tiles"       [{"name", "face", "x", "y", "selected"}]: the tiles a press at their middle
//                 would pick
// Unknown questions and missing objects give {"error"}.
std::string Probe(const std::string& request);

}  // namespace app
