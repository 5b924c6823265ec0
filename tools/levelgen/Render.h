#pragma once

#include <string>
#include <vector>

namespace levelgen {

// Draws each level string into a cell of a grid and writes the grid as a PNG, seen from
// heading `yaw` and tilt `tilt` (degrees) like the play camera. The picture side of every
// tile is drawn orange, the other sides green.
bool RenderSheet(const std::string& path, const std::vector<std::string>& levels, int columns, int cell, float yaw,
                 float tilt);

}  // namespace levelgen
