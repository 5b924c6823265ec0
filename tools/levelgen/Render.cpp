// Contact sheets of level shapes for looking at them: a tiny z-buffered rasteriser, the
// picture side of every tile drawn in a warmer colour than the other sides.
#include "Render.h"

#include "levels/LevelCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace levelgen {

namespace {

// One canvas serves the whole sheet, with three colour bytes and one depth value per pixel. Every
// byte starts at 40, a dark grey background, and every depth at 1e30, so the first surface drawn
// at a pixel passes the depth test.
struct Image {
    int W, H;
    std::vector<unsigned char> Rgb;
    std::vector<float> Depth;
    Image(int w, int h)
        : W(w), H(h), Rgb(static_cast<std::size_t>(w * h * 3), 40), Depth(static_cast<std::size_t>(w * h), 1e30f) {}
};

// Corners come in cell-local pixels with the view depth in z; ox and oy move the result to the
// cell's place in the sheet. The bounding box is clamped to 0..size-1, so a shape too large for
// its cell is cut off there instead of spilling into a neighbour.
void FillTriangle(Image& img, int ox, int oy, int size, const std::array<glm::vec3, 3>& v, const glm::vec3& colour) {
    const float minX = std::max(0.0f, std::floor(std::min({v[0].x, v[1].x, v[2].x})));
    const float maxX = std::min(static_cast<float>(size - 1), std::ceil(std::max({v[0].x, v[1].x, v[2].x})));
    const float minY = std::max(0.0f, std::floor(std::min({v[0].y, v[1].y, v[2].y})));
    const float maxY = std::min(static_cast<float>(size - 1), std::ceil(std::max({v[0].y, v[1].y, v[2].y})));
    const float area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
    // A triangle seen edge-on has almost no area, and the weights below divide by it.
    if (std::fabs(area) < 1e-6f) return;
    for (float y = minY; y <= maxY; y += 1.0f) {
        for (float x = minX; x <= maxX; x += 1.0f) {
            const float px = x + 0.5f, py = y + 0.5f;
            // Weights of the corners at the pixel's centre. Dividing by the signed area makes them
            // positive inside for either winding. For corners (0,0), (4,0), (0,4) the area is 16,
            // and pixel (1,1), sampled at (1.5,1.5), gets 0.25, 0.375 and 0.375.
            const float w0 = ((v[1].x - px) * (v[2].y - py) - (v[2].x - px) * (v[1].y - py)) / area;
            const float w1 = ((v[2].x - px) * (v[0].y - py) - (v[0].x - px) * (v[2].y - py)) / area;
            const float w2 = 1.0f - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            const float z = w0 * v[0].z + w1 * v[1].z + w2 * v[2].z;
            const int ix = ox + static_cast<int>(x), iy = oy + static_cast<int>(y);
            const std::size_t at = static_cast<std::size_t>(iy * img.W + ix);
            // Smaller z is nearer; on a tie the surface drawn first stays.
            if (z >= img.Depth[at]) continue;
            img.Depth[at] = z;
            for (int c = 0; c < 3; ++c)
                img.Rgb[at * 3 + static_cast<std::size_t>(c)] =
                    static_cast<unsigned char>(std::clamp(colour[c], 0.0f, 255.0f));
        }
    }
}

void DrawLevel(Image& img, int ox, int oy, int size, const std::string& level, float yawDeg, float tiltDeg) {
    const std::vector<levels::TileBox> tiles = levels::LevelTileBoxes(level);
    const float yaw = yawDeg * 3.14159265f / 180.0f, tilt = tiltDeg * 3.14159265f / 180.0f;
    const glm::vec3 pivot(0, 8, 0);
    // With yaw and tilt 0 this is (0, 0, -1): the camera stands on the -z side with +x to its
    // right. Tilt has to stay short of 90 degrees either way, since there the view runs parallel
    // to the vertical and the cross product for right vanishes.
    const glm::vec3 toCam(-std::cos(tilt) * std::sin(yaw), std::sin(tilt), -std::cos(tilt) * std::cos(yaw));
    const float dist = 60.0f;
    const glm::vec3 cam = pivot + toCam * dist;
    const glm::vec3 fwd = -toCam;
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), fwd));
    const glm::vec3 up = glm::cross(fwd, right);
    // At the pivot, 60 units away, one unit covers 2.6 / 60 of the cell, so about 23 units fit
    // across it whatever the cell size.
    const float focal = size * 2.6f;
    const glm::vec3 light = glm::normalize(glm::vec3(0.4f, 0.8f, -0.5f));
    // Screen y is subtracted because image rows run downward. The returned z is the distance along
    // the view direction, which FillTriangle uses as depth. Nothing is clipped, so points have to
    // lie in front of the camera.
    auto project = [&](const glm::vec3& p) {
        const glm::vec3 d = p - cam;
        const float z = glm::dot(d, fwd);
        return glm::vec3(size * 0.5f + focal * glm::dot(d, right) / z, size * 0.5f - focal * glm::dot(d, up) / z, z);
    };
    for (const levels::TileBox& t : tiles) {
        for (int k = 0; k < 3; ++k) {
            for (int sgn = -1; sgn <= 1; sgn += 2) {
                const glm::vec3 n = t.Axes[k] * static_cast<float>(sgn);
                // Skips faces turned away from the camera, measured from the face's own centre
                // because the view is in perspective.
                if (glm::dot(n, cam - (t.Centre + n * 0.9f)) <= 0.0f) continue;
                const glm::vec3 u = t.Axes[(k + 1) % 3] * 0.9f, w = t.Axes[(k + 2) % 3] * 0.9f;
                const glm::vec3 c = t.Centre + n * 0.9f;
                const std::array<glm::vec3, 4> q = {project(c - u - w), project(c + u - w), project(c + u + w),
                                                    project(c - u + w)};
                const float shade = 0.45f + 0.55f * std::max(0.0f, glm::dot(n, light));
                // The tile's local +Y is its picture side, the same axis that EulerFacing builds
                // from its normal.
                const bool picture = (k == 1 && sgn == 1);
                const glm::vec3 base = picture ? glm::vec3(235, 170, 70) : glm::vec3(120, 190, 170);
                FillTriangle(img, ox, oy, size, {q[0], q[1], q[2]}, base * shade);
                FillTriangle(img, ox, oy, size, {q[0], q[2], q[3]}, base * shade);
            }
        }
    }
}

}  // namespace

bool RenderSheet(const std::string& path, const std::vector<std::string>& levels, int columns, int cell, float yaw,
                 float tilt) {
    // Rounds up, so 7 levels in 4 columns take 2 rows; columns must be at least 1. An empty list
    // still gives one blank row.
    const int rows = (static_cast<int>(levels.size()) + columns - 1) / columns;
    Image img(columns * cell, std::max(1, rows) * cell);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const int cx = static_cast<int>(i) % columns, cy = static_cast<int>(i) / columns;
        DrawLevel(img, cx * cell, cy * cell, cell, levels[i], yaw, tilt);
        // A thin frame between cells.
        for (int x = 0; x < cell; ++x) {
            // Painted after the level, so the frame covers the cell's top pixel row and, below,
            // its left column.
            const std::size_t at = static_cast<std::size_t>((cy * cell) * img.W + cx * cell + x) * 3;
            img.Rgb[at] = img.Rgb[at + 1] = img.Rgb[at + 2] = 90;
        }
        for (int y = 0; y < cell; ++y) {
            const std::size_t at = static_cast<std::size_t>((cy * cell + y) * img.W + cx * cell) * 3;
            img.Rgb[at] = img.Rgb[at + 1] = img.Rgb[at + 2] = 90;
        }
    }
    return stbi_write_png(path.c_str(), img.W, img.H, 3, img.Rgb.data(), img.W * 3) != 0;
}

}  // namespace levelgen
