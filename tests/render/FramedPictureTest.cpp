#include <gtest/gtest.h>

#include "platform/gl/GlImage.h"

namespace {

using platform::gl::Image;

Image Filled(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    Image img;
    img.width = width;
    img.height = height;
    for (int i = 0; i < width * height; ++i) img.rgba.insert(img.rgba.end(), {r, g, b, a});
    return img;
}

const uint8_t* At(const Image& img, int x, int y) { return &img.rgba[static_cast<size_t>(y * img.width + x) * 4]; }

// A tile's side is one picture: the face scaled into the body's inner square, covering it there
// whatever its alpha (as the face surface drawn over the body did), its edge pixels mixed by how
// much of them the square covers, and its own left and top kept where they were.
TEST(FramedPictureTest, ThePictureCoversTheInnerSquareWithMixedEdgesAndKeepsItsOrientation) {
    const Image frame = Filled(10, 10, 200, 200, 200, 255);
    // Left half red, right half green; transparent, which must not let the frame through.
    Image picture = Filled(4, 4, 250, 0, 0, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 2; x < 4; ++x)
            picture.rgba[static_cast<size_t>(y * 4 + x) * 4 + 1] = 250,
                                                              picture.rgba[static_cast<size_t>(y * 4 + x) * 4] = 0;
    // The square spans pixels 2.5 to 7.5.
    const Image out = platform::gl::Inlay(frame, picture, 0.25f);
    ASSERT_EQ(out.width, 10);
    ASSERT_EQ(out.height, 10);
    struct Case {
        int x, y;
        uint8_t r, g, b;
        const char* what;
    } cases[] = {
        {0, 0, 200, 200, 200, "the frame's corner"},
        {1, 5, 200, 200, 200, "the frame left of the square"},
        {3, 4, 250, 0, 0, "the picture's left half"},
        {6, 4, 0, 250, 0, "the picture's right half"},
        {2, 4, 225, 100, 100, "half covered: frame and picture mixed"},
        {3, 7, 225, 100, 100, "half covered below"},
        {8, 8, 200, 200, 200, "past the square"},
    };
    for (const Case& c : cases) {
        const uint8_t* p = At(out, c.x, c.y);
        EXPECT_NEAR(p[0], c.r, 2) << c.what;
        EXPECT_NEAR(p[1], c.g, 2) << c.what;
        EXPECT_NEAR(p[2], c.b, 2) << c.what;
    }
}

TEST(FramedPictureTest, AnEmptyPictureLeavesTheFrame) {
    const Image frame = Filled(8, 8, 10, 20, 30, 255);
    const Image out = platform::gl::Inlay(frame, Image{}, 0.1f);
    EXPECT_EQ(out.rgba, frame.rgba);
}

}  // namespace
