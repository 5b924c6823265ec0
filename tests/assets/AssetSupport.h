// Helpers for the baked-asset tests: where the assets are, the names the game asks for,
// and small readers for PNG and WAV files.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <stb_image.h>

namespace assets {

inline std::filesystem::path root() { return std::filesystem::path(TRITILE_ASSET_DIR); }
inline std::filesystem::path path(const std::string& rel) { return root() / rel; }

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};

// Empty picture (w == 0) when the file is missing or not an image.
inline Picture loadPng(const std::string& rel) {
    Picture p;
    int n = 0;
    unsigned char* data = stbi_load(path(rel).string().c_str(), &p.w, &p.h, &n, 4);
    if (!data) {
        p.w = p.h = 0;
        return p;
    }
    p.rgba.assign(data, data + size_t(p.w) * size_t(p.h) * 4);
    stbi_image_free(data);
    return p;
}

// Box-filtered reduction to n x n, RGB only, as a coarse "what a player sees from afar".
inline std::vector<float> thumbnail(const Picture& p, int n) {
    std::vector<float> out(size_t(n) * size_t(n) * 3, 0.0f);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            int tx = x * n / p.w, ty = y * n / p.h;
            for (int c = 0; c < 3; ++c) out[(size_t(ty) * size_t(n) + size_t(tx)) * 3 + size_t(c)] += p.at(x, y)[c];
        }
    float k = float(n * n) / float(p.w * p.h);
    for (float& v : out) v *= k;
    return out;
}

// Mean absolute difference per channel (0..255) of two thumbnails.
inline float difference(const std::vector<float>& a, const std::vector<float>& b) {
    double s = 0;
    for (size_t i = 0; i < a.size(); ++i) s += std::abs(double(a[i]) - double(b[i]));
    return float(s / double(a.size()));
}

// Number of thumbnail cells whose colour differs by at least `levels` (mean over RGB):
// a local measure, so a small but plain difference (one more stroke) still counts.
inline int differingCells(const std::vector<float>& a, const std::vector<float>& b, float levels) {
    int n = 0;
    for (size_t i = 0; i + 2 < a.size(); i += 3) {
        float d = (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2])) / 3.0f;
        if (d >= levels) ++n;
    }
    return n;
}

// The picture names the board asks for, by face index, per style folder.
inline std::vector<std::string> faceNames(const std::string& folder) {
    std::vector<std::string> out;
    if (folder == "Mahjong") {
        for (char suit : {'w', 'c', 't'})
            for (int i = 1; i <= 9; ++i) out.push_back(std::string("mjpng_") + suit + char('0' + i));
        for (const char* h : {"ee", "ss", "ww", "nn", "cc", "ff", "bb"}) out.push_back(std::string("mjpng_") + h);
        return out;
    }
    const std::string prefix = folder == "Fruit" ? "frpng_" : "plmat_";
    for (int i = 1; i <= 36; ++i) {
        if (i == 24 || i == 33) continue;  // numbers the tables skip
        char buf[8];
        std::snprintf(buf, sizeof buf, "%02d", i);
        out.push_back(prefix + buf);
    }
    return out;
}

inline const std::vector<std::string>& styleFolders() {
    static const std::vector<std::string> f = {"Mahjong", "Fruit", "Plant"};
    return f;
}
// The folders holding pictures: the selected look ("Mask") has materials but no pictures of its
// own, the tile shader draws it over the normal ones.
inline const std::vector<std::string>& lookFolders() {
    static const std::vector<std::string> f = {"Normal"};
    return f;
}

inline std::string facePath(const std::string& look, const std::string& style, const std::string& name) {
    return "Cells/Material/" + look + "/" + style + "/" + name + ".png";
}

struct Wav {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

inline std::vector<uint8_t> readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + p.string());
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads a RIFF/WAVE file chunk by chunk; throws on anything malformed.
inline Wav parseWav(const std::vector<uint8_t>& b) {
    auto u32 = [&](size_t o) {
        if (o + 4 > b.size()) throw std::runtime_error("truncated WAV");
        return uint32_t(b[o]) | uint32_t(b[o + 1]) << 8 | uint32_t(b[o + 2]) << 16 | uint32_t(b[o + 3]) << 24;
    };
    auto u16 = [&](size_t o) {
        if (o + 2 > b.size()) throw std::runtime_error("truncated WAV");
        return uint16_t(b[o] | b[o + 1] << 8);
    };
    auto tag = [&](size_t o, const char* t) { return o + 4 <= b.size() && std::equal(t, t + 4, b.begin() + long(o)); };
    if (!tag(0, "RIFF") || !tag(8, "WAVE")) throw std::runtime_error("not a RIFF/WAVE file");
    if (u32(4) + 8 != b.size()) throw std::runtime_error("RIFF size does not match the file size");
    Wav w;
    bool haveFmt = false, haveData = false;
    for (size_t o = 12; o + 8 <= b.size();) {
        uint32_t len = u32(o + 4);
        if (o + 8 + len > b.size()) throw std::runtime_error("chunk runs past the end");
        if (tag(o, "fmt ")) {
            w.format = u16(o + 8);
            w.channels = u16(o + 10);
            w.rate = u32(o + 12);
            w.bits = u16(o + 22);
            if (u32(o + 16) != w.rate * w.channels * w.bits / 8) throw std::runtime_error("byte rate inconsistent");
            haveFmt = true;
        } else if (tag(o, "data")) {
            if (len % 2) throw std::runtime_error("odd data size");
            for (size_t i = 0; i < len; i += 2) w.samples.push_back(int16_t(u16(o + 8 + i)));
            haveData = true;
        }
        o += 8 + len + (len & 1);
    }
    if (!haveFmt || !haveData) throw std::runtime_error("missing fmt or data chunk");
    return w;
}

}  // namespace assets
