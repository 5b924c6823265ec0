// A change of colour for the parts of an emoji: faces alike in outline get main colours of
// their own.
#pragma once

#include "kit/Image.h"

namespace faces {

// Parts whose hue lies in [fromHue, toHue] (degrees, wrapping past 360) and that are not grey
// turn their hue by `turn` and scale their saturation and value.
struct Recolour {
    float fromHue = 0, toHue = 0, turn = 0, saturation = 1, value = 1;
    bool any() const { return turn != 0 || saturation != 1 || value != 1; }
};

void recolour(bake::Image& img, const Recolour& r);

}  // namespace faces
