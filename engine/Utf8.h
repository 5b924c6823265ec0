#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The one UTF-8 decoder of the game and its bake tools. Header-only so the tools can use it
// without linking the engine.
namespace engine {

// One step of decoding at s[i]: a well-formed sequence gives its code point and length; an
// ill-formed one gives ok = false and the length of its maximal ill-formed prefix (at least 1),
// the unit that a replacement character stands for. Overlong forms, surrogates (U+D800..DFFF)
// and values past U+10FFFF are ill-formed.
struct Utf8Step {
    char32_t codePoint = 0;
    size_t length = 1;
    bool ok = false;
};

inline Utf8Step DecodeUtf8At(std::string_view s, size_t i) {
    Utf8Step step;
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return {lead, 1, true};
    size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte; later ones are 80..BF
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0) lo = 0xA0;  // below: overlong
        if (lead == 0xED) hi = 0x9F;  // above: surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0) lo = 0x90;  // below: overlong
        if (lead == 0xF4) hi = 0x8F;  // above: past U+10FFFF
    } else {
        return step;  // a continuation byte, C0/C1 (always overlong) or F5..FF
    }
    char32_t cp = lead & (0x3F >> need);
    for (size_t k = 1; k <= need; ++k) {
        if (i + k >= s.size()) return {0, k, false};
        const unsigned char c = byte(i + k);
        if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return {0, k, false};
        cp = (cp << 6) | (c & 0x3F);
    }
    return {cp, need + 1, true};
}

// Decodes `s`, putting U+FFFD in place of each ill-formed part.
inline std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        Utf8Step step = DecodeUtf8At(s, i);
        out.push_back(step.ok ? step.codePoint : U'\uFFFD');
        i += step.length;
    }
    return out;
}

// Decodes `s` whole; false, with the offset of the first ill-formed byte, when it is not UTF-8.
inline bool DecodeUtf8Strict(std::string_view s, std::u32string& out, size_t* badOffset = nullptr) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        Utf8Step step = DecodeUtf8At(s, i);
        if (!step.ok) {
            if (badOffset) *badOffset = i;
            return false;
        }
        out.push_back(step.codePoint);
        i += step.length;
    }
    return true;
}

}  // namespace engine
