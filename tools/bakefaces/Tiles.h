// Drawing of the tile pictures: the ivory face square, the selected ("masked") look, and
// the face art on top.
#pragma once

#include "FaceTable.h"
#include "kit/Image.h"
#include "kit/Text.h"

namespace faces {

constexpr int kSize = 128;   // picture edge in pixels
constexpr int kSuper = 4;    // supersampling of the vector work

// The body of a tile (its sides), normal or masked.
bake::Image bodyPicture(bool masked);
// A mahjong face from the Mahjong Tiles glyphs, coloured by suit; `index` (may be null) writes
// the winds' corner letters.
bake::Image mahjongPicture(const bake::Font& symbols, const bake::Font* index, const Face& face, bool masked);
// A face from a colour emoji.
bake::Image emojiPicture(const bake::Font& emoji, const Face& face, bool masked);

}  // namespace faces
