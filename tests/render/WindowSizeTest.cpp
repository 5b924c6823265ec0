#include <gtest/gtest.h>

#include "platform/sdl/SdlWindow.h"

namespace {

// The default window shrinks, keeping its 9:16 shape, to fit a small display's free area with
// room for the desktop's title bar; a display with room, or nothing known, leaves it as it is.
TEST(WindowSize, TheDefaultWindowFitsTheDisplaysFreeArea) {
    struct Case {
        int areaW, areaH, w, h;
    } cases[] = {
        {1920, 1200, 540, 960},  // room enough
        {1280, 800, 414, 736},   // a laptop: 800 high less the title bar
        {1366, 740, 380, 676},   // a 768-high screen less a panel
        {600, 2000, 540, 960},   // tall and narrow, but room
        {400, 2000, 384, 682},   // narrower than the window
        {0, 0, 540, 960},        // no area known
    };
    for (const Case& c : cases) {
        int w = 540, h = 960;
        platform::sdl::SdlWindow::FitInside(w, h, c.areaW, c.areaH);
        EXPECT_EQ(w, c.w) << c.areaW << "x" << c.areaH;
        EXPECT_EQ(h, c.h) << c.areaW << "x" << c.areaH;
    }
}

}  // namespace
