// Drawing of the tile pictures: the ivory face square and the face art on top. The selected
// ("masked") look is not a picture: the game's tile shader draws it over these.
#pragma once

#include "FaceTable.h"
#include "kit/Image.h"
#include "kit/Text.h"

namespace faces {

// Picture edge in pixels: sharp on a tile at the closest zoom (about 300 pixels across on a
// 1080-wide phone) while one style's faces stay under 7 MB of texture with their mip levels.
constexpr int kSize = 192;
constexpr int kSuper = 4;  // supersampling of the vector work

// The body of a tile (its sides).
bake::Image bodyPicture();
// A mahjong face from the Mahjong Tiles glyphs, coloured by suit; `index` (may be null) writes
// the corner indices of the suited faces and the winds.
bake::Image mahjongPicture(const bake::Font& symbols, const bake::Font* index, const Face& face);
// A face from a colour emoji.
bake::Image emojiPicture(const bake::Font& emoji, const Face& face);

}  // namespace faces
