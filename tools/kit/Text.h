// FreeType text and glyph rendering for the bakers.
#pragma once

#include <memory>
#include <string>

#include "kit/Image.h"

namespace bake {

std::u32string utf8to32(const std::string& s);

// One font face; the library handle is shared by all faces.
class Font {
public:
    // Throws std::runtime_error with the path when the file cannot be opened.
    explicit Font(const std::string& path, int faceIndex = 0);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const { return path_; }
    bool hasGlyph(char32_t cp) const;

    struct Glyph {
        Mask coverage;      // empty for blank glyphs
        int left = 0;       // bitmap offset from the pen position
        int top = 0;        // bitmap top above the baseline
        float advance = 0;  // pixels
    };
    // Monochrome (outline) glyph at a pixel size.
    Glyph glyph(char32_t cp, float pxSize) const;
    // Colour bitmap glyph of a colour font's first strike (premultiplied); throws when missing.
    Image colorGlyph(char32_t cp) const;

    struct LineMetrics {
        float ascent = 0, descent = 0, lineHeight = 0;  // descent is negative
    };
    LineMetrics metrics(float pxSize) const;
    float kerning(char32_t left, char32_t right, float pxSize) const;

    // A line of text as a mask; `baseline` receives the baseline row within the mask and
    // `width` the advance width. The mask is padded by `pad` pixels on every side.
    Mask line(const std::u32string& text, float pxSize, int pad, int* baseline, float* width,
              float tracking = 0.0f) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

enum class Align { Left, Center, Right };

// Renders `text` with its baseline at y, horizontally aligned to x.
Mask textMask(const Font& font, const std::string& utf8, float pxSize, int canvasW, int canvasH, float x, float y,
              Align align = Align::Center, float tracking = 0.0f);
// Draws a line of text straight onto a canvas (baseline at y), without a canvas-sized mask.
void drawText(Image& dst, const Font& font, const std::string& utf8, float pxSize, float x, float y, const Paint& paint,
              Align align = Align::Center, float tracking = 0.0f, float opacity = 1.0f);
// Largest size up to `maxPx` at which `utf8` fits in `maxWidth` pixels.
float fitSize(const Font& font, const std::string& utf8, float maxPx, float maxWidth, float tracking = 0.0f);
float textWidth(const Font& font, const std::string& utf8, float pxSize, float tracking = 0.0f);

}  // namespace bake
