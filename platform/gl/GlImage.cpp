#include "platform/gl/GlImage.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/SafeFile.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WARNINGS
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform::gl {

namespace {

// The file's pixels in the channels it stores (free with stbi_image_free); null, with the
// decoder's reason in `error`, when it cannot be read.
unsigned char* Decode(const std::string& path, int& w, int& h, int& channels, std::string* error) {
    // Read whole through the bounded reader first: a FIFO or a device at an asset's name must
    // not hang or exhaust the start.
    engine::FileText file = engine::ReadFileCapped(path, engine::kMaxAssetBytes);
    if (!file.ok()) {
        if (error) *error = file.error.empty() ? "missing" : file.error;
        return nullptr;
    }
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.text.data()),
                                                static_cast<int>(file.text.size()), &w, &h, &channels, 0);
    if (!data && error) *error = std::string(stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
    return data;
}

// One axis of a level made as a GPU's linear blit makes it: each new pixel samples the old
// level at its own centre, so halving an even size means the two pixels it covers, and an odd
// size weighs its neighbours (3 pixels down to 1 take the middle one).
struct Tap {
    // Indices into the old level; both name the same pixel when there is no next one.
    int first, second;
    float weight;  // of the second
};

// Needs `from` of at least 1 and `to` no larger than `from`: then no position falls below 0 and
// weights stay from 0 up to 1.
std::vector<Tap> Taps(int from, int to) {
    std::vector<Tap> taps(static_cast<size_t>(to));
    for (int i = 0; i < to; ++i) {
        // From 5 to 2, the positions are 0.75 and 3.25: pixels 0 and 1 with weight 0.75, then 3
        // and 4 with weight 0.25.
        const float at = (static_cast<float>(i) + 0.5f) * static_cast<float>(from) / static_cast<float>(to) - 0.5f;
        const int first = std::clamp(static_cast<int>(std::floor(at)), 0, from - 1);
        taps[static_cast<size_t>(i)] = {first, std::min(first + 1, from - 1), at - static_cast<float>(first)};
    }
    return taps;
}

std::vector<uint8_t> Halve(const std::vector<uint8_t>& src, int w, int h, int channels, int& outW, int& outH) {
    // A side stops at 1 while the other goes on shrinking: 8x1 gives 4x1, then 2x1.
    outW = std::max(1, w / 2);
    outH = std::max(1, h / 2);
    const std::vector<Tap> xs = Taps(w, outW), ys = Taps(h, outH);
    std::vector<uint8_t> out(static_cast<size_t>(outW) * static_cast<size_t>(outH) * static_cast<size_t>(channels));
    const size_t c = static_cast<size_t>(channels), stride = static_cast<size_t>(w) * c;
    // Moves on one byte per channel, so the loops must stay in row, pixel, channel order.
    uint8_t* d = out.data();
    for (const Tap& y : ys) {
        const uint8_t* top = src.data() + static_cast<size_t>(y.first) * stride;
        const uint8_t* bottom = src.data() + static_cast<size_t>(y.second) * stride;
        for (const Tap& x : xs) {
            const size_t a = static_cast<size_t>(x.first) * c, b = static_cast<size_t>(x.second) * c;
            for (size_t k = 0; k < c; ++k) {
                // Mixes along x in both rows, then between the rows. The 0.5 added at the end
                // rounds, as the cast alone would cut off: 11.5 is stored as 12.
                const float upper =
                    static_cast<float>(top[a + k]) * (1.0f - x.weight) + static_cast<float>(top[b + k]) * x.weight;
                const float lower = static_cast<float>(bottom[a + k]) * (1.0f - x.weight) +
                                    static_cast<float>(bottom[b + k]) * x.weight;
                *d++ = static_cast<uint8_t>(upper * (1.0f - y.weight) + lower * y.weight + 0.5f);
            }
        }
    }
    return out;
}

}  // namespace

Image HalfSize(const Image& in) {
    Image out;
    out.rgba = Halve(in.rgba, in.width, in.height, 4, out.width, out.height);
    return out;
}

Coverage HalfSize(const Coverage& in) {
    Coverage out;
    out.alpha = Halve(in.alpha, in.width, in.height, 1, out.width, out.height);
    return out;
}

// Counts the full-size level too and rounds down as Halve does: 5x3, 2x1, 1x1 gives 3.
int MipLevels(int width, int height) {
    int levels = 1;
    for (int size = std::max(width, height); size > 1; size /= 2) ++levels;
    return levels;
}

// On failure `out` is left as it was.
bool LoadCoverage(const std::string& path, Coverage& out, std::string* error) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = Decode(path, w, h, channels, error);
    if (!data) return false;
    out.width = w;
    out.height = h;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    out.alpha.resize(n);
    // Grey alone is coverage; grey or colour with alpha keep it in the last channel; colour
    // without alpha is fully covered.
    const int from = channels == 1 ? 0 : channels == 2 ? 1 : channels == 4 ? 3 : -1;
    // With two channels, pixel 3 takes byte 3 * 2 + 1 = 7.
    for (size_t i = 0; i < n; ++i)
        out.alpha[i] = from < 0 ? 255 : data[i * static_cast<size_t>(channels) + static_cast<size_t>(from)];
    stbi_image_free(data);
    return true;
}

bool LoadImage(const std::string& path, Image& out, std::string* error, bool greyIsCoverage) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = Decode(path, w, h, channels, error);
    if (!data) return false;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char* s = data + i * static_cast<size_t>(channels);
        uint8_t* d = out.rgba.data() + i * 4;
        switch (channels) {
            case 1:
                // Grey 128 becomes white with alpha 128 here, but opaque mid-grey in the other
                // branch.
                if (greyIsCoverage) {
                    d[0] = d[1] = d[2] = 255;
                    d[3] = s[0];
                } else {
                    d[0] = d[1] = d[2] = s[0];
                    d[3] = 255;
                }
                break;
            case 2:
                d[0] = d[1] = d[2] = s[0];
                d[3] = s[1];
                break;
            case 3:
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                d[3] = 255;
                break;
            default: std::memcpy(d, s, 4); break;
        }
    }
    stbi_image_free(data);
    return true;
}

Image ResizeImage(const Image& in, int width, int height) {
    if (in.width == width && in.height == height) return in;
    Image out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Colours are averaged in linear light, and channel 3 is named as alpha so that it is not
    // treated as sRGB. The zero strides mean rows without padding.
    stbir_resize_uint8_srgb(in.rgba.data(), in.width, in.height, 0, out.rgba.data(), width, height, 0, 4, 3, 0);
    return out;
}

namespace {
// Bilinear, clamped at the edges; x and y in pixels, centres at .5.
void Sample(const Image& img, float x, float y, float out[4]) {
    x = std::clamp(x - 0.5f, 0.0f, static_cast<float>(img.width - 1));
    y = std::clamp(y - 0.5f, 0.0f, static_cast<float>(img.height - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, img.width - 1), y1 = std::min(y0 + 1, img.height - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&img](int px, int py, int c) {
        return static_cast<float>(img.rgba[(static_cast<size_t>(py) * static_cast<size_t>(img.width) + px) * 4 + c]);
    };
    for (int c = 0; c < 4; ++c) {
        const float top = at(x0, y0, c) + (at(x1, y0, c) - at(x0, y0, c)) * fx;
        const float bottom = at(x0, y1, c) + (at(x1, y1, c) - at(x0, y1, c)) * fx;
        out[c] = top + (bottom - top) * fy;
    }
}

// How much of the pixel [p, p + 1) lies in [from, to).
float Covered(float p, float from, float to) {
    return std::clamp(std::min(p + 1.0f, to) - std::max(p, from), 0.0f, 1.0f);
}
}  // namespace

Image Inlay(const Image& base, const Image& overlay, float inset) {
    Image out = base;
    if (overlay.width <= 0 || overlay.height <= 0 || base.width <= 0 || base.height <= 0) return out;
    inset = std::clamp(inset, 0.0f, 0.49f);
    const float w = static_cast<float>(base.width), h = static_cast<float>(base.height);
    const float x0 = inset * w, x1 = w - x0, y0 = inset * h, y1 = h - y0;
    const float sx = static_cast<float>(overlay.width) / (x1 - x0), sy = static_cast<float>(overlay.height) / (y1 - y0);
    for (int y = static_cast<int>(y0); y < base.height && static_cast<float>(y) < y1; ++y) {
        const float cy = Covered(static_cast<float>(y), y0, y1);
        for (int x = static_cast<int>(x0); x < base.width && static_cast<float>(x) < x1; ++x) {
            const float cover = cy * Covered(static_cast<float>(x), x0, x1);
            if (cover <= 0.0f) continue;
            float over[4];
            Sample(overlay, (static_cast<float>(x) + 0.5f - x0) * sx, (static_cast<float>(y) + 0.5f - y0) * sy, over);
            uint8_t* p = &out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(base.width) + x) * 4];
            for (int c = 0; c < 4; ++c)
                p[c] = static_cast<uint8_t>(std::lround(static_cast<float>(p[c]) + (over[c] - p[c]) * cover));
        }
    }
    return out;
}

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string* error) {
    std::string why;
    // Only a plain file is ever written: a FIFO would block, a device (/dev/full) would take
    // the picture and lose it; either is refused, and a link is replaced, not followed.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a plain file";
    } else {
        int bytes = 0;
        unsigned char* png = stbi_write_png_to_mem(rgba, width * 4, width, height, 4, &bytes);
        if (!png) {
            why = "cannot encode the picture";
        } else {
            // Every write and the sync are checked, so a full disk is an error, not an empty file.
            engine::WriteFileReplacing(path, std::string(reinterpret_cast<const char*>(png), bytes), why);
            STBIW_FREE(png);
        }
    }
    if (error) *error = why;
    return why.empty();
}

}  // namespace platform::gl
