#pragma once
#include <GLES3/gl3.h>

#include <string>

#include "engine/render/ChangedArea.h"

namespace platform::gl {

// The last picture, kept off the screen so that a frame that changes a small part of it redraws
// only that part: what a window shows is gone from its back buffer once presented. It has the
// window's samples per pixel and depth precision, so what is drawn into it comes out as drawn on
// the screen; a multisampled one is resolved into the texture that one copy shows.
class KeptPicture {
public:
    KeptPicture() = default;
    ~KeptPicture();
    KeptPicture(const KeptPicture&) = delete;
    KeptPicture& operator=(const KeptPicture&) = delete;

    // Ready to draw into at this size (made or remade as needed, the window's framebuffer
    // bound); false when the driver refuses it.
    bool Prepare(int width, int height);
    // What a frame is drawn into.
    GLuint framebuffer() const { return samples_ > 0 ? multisampled_ : framebuffer_; }
    // After drawing `drawn` anew: the whole picture onto the window's framebuffer.
    void Show(const engine::render::PixelRect& drawn);
    // Frees the buffers (the copy program stays).
    void Release();
    bool Fits(int width, int height) const { return framebuffer_ && width == width_ && height == height_; }

private:
    GLuint program_ = 0;
    bool programFailed_ = false;
    GLuint vao_ = 0;
    GLuint framebuffer_ = 0, texture_ = 0;
    GLuint multisampled_ = 0, samplesColor_ = 0;  // with samples: drawn into, resolved into the texture
    GLuint depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace platform::gl
