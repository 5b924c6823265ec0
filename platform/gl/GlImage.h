#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform::gl {

// An 8-bit RGBA picture, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// One 8-bit channel, rows from the top: a glyph atlas's coverage.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};

// Any PNG (grey, grey+alpha, RGB, RGBA) as RGBA. With greyIsCoverage a grey picture without
// alpha is read as a coverage mask (white, the grey level as alpha), as glyph atlases are stored.
bool LoadImage(const std::string& path, Image& out, std::string* error = nullptr, bool greyIsCoverage = false);
// A PNG's coverage: the grey level of a grey picture, else its alpha.
bool LoadCoverage(const std::string& path, Coverage& out, std::string* error = nullptr);
// Scales to the given size (used to fit pictures into the layers of a texture array).
Image ResizeImage(const Image& in, int width, int height);
// `overlay` scaled into the square left when `inset` (a fraction of the side) is taken from every
// side of `base`, covering it there whatever its alpha, as a surface over the base would; the
// square's edge pixels mix the two by how much of them it covers.
Image Inlay(const Image& base, const Image& overlay, float inset);
// The next mip level: half the size in each direction (at least 1), made as a GPU's mipmap
// generation makes it (the mean of the 2x2 pixels each covers, for even sizes).
Image HalfSize(const Image& in);
Coverage HalfSize(const Coverage& in);
// The number of mip levels down to 1x1.
int MipLevels(int width, int height);
// Writes rows given from the top.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string* error = nullptr);

}  // namespace platform::gl
