// The one palette of the game's art: warm jade green, ivory, gold accents, deep teal.
#pragma once

#include "kit/Image.h"

namespace bake::palette {

inline const Color ivoryLight = hex(0xFFFAEC);
inline const Color ivory = hex(0xF6EDD3);
inline const Color ivoryShade = hex(0xE2D3AC);
inline const Color jadeLight = hex(0x63C79E);
inline const Color jade = hex(0x2F9C76);
inline const Color jadeDark = hex(0x1D6B52);
inline const Color jadeDeep = hex(0x124A3A);
inline const Color goldLight = hex(0xFFE08A);
inline const Color gold = hex(0xF0B443);
inline const Color goldDark = hex(0xB9801F);
inline const Color orange = hex(0xFF8A1C);
inline const Color tealDeep = hex(0x0C3840);
inline const Color teal = hex(0x165A63);
inline const Color tealLight = hex(0x2C7F86);
inline const Color ink = hex(0x1C2630);
inline const Color white = hex(0xFFFFFF);
inline const Color shadow = hex(0x06181C);
// Suit colours of the mahjong faces.
inline const Color suitRed = hex(0xC7261F);
inline const Color suitGreen = hex(0x12804A);
inline const Color suitBlue = hex(0x1B4FA8);
inline const Color suitInk = hex(0x16202B);

}  // namespace bake::palette
