#pragma once

namespace engine {

// Size of the window (or of the headless frame), in pixels.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    static void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }
    static void SetDpi(float dpi) { dpi_ = dpi; }

private:
    static inline int width_ = 720;
    static inline int height_ = 1280;
    static inline float dpi_ = 160.0f;
};

}  // namespace engine
