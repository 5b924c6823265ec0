// Building blocks of the interface pictures: glossy buttons, panels, outlined text, icons.
#pragma once

#include <string>

#include "kit/Image.h"
#include "kit/Shapes.h"
#include "kit/Text.h"

namespace sprites {

struct Fonts {
    const bake::Font& bold;
    const bake::Font& regular;
    const bake::Font& cjk;
    const bake::Font& emoji;
};

// Text with an outline, a soft drop shadow and a lighter upper half.
struct TextStyle {
    bake::Color top, bottom;  // fill gradient over the glyph height
    bake::Color outline;
    float outlineWidth = 0;
    float shadowOffset = 0, shadowBlur = 0, shadowOpacity = 0;
    float tracking = 0;
};
void styledText(bake::Image& img, const bake::Font& font, const std::string& text, float px, float x, float baseline,
                const TextStyle& style, bake::Align align = bake::Align::Center);

// A raised rounded button body filling the shape, lit from above.
void buttonBody(bake::Image& img, const bake::Sdf& shape, bake::Color base, bake::Color rim, float top, float bottom);
// Soft shadow under a shape.
void dropShadow(bake::Image& img, const bake::Sdf& shape, float dy, float blur, float opacity);
// A flat icon shape in a colour, with a faint shadow so it reads on any body colour.
void icon(bake::Image& img, const bake::Sdf& shape, bake::Color c, float shadow = 3.0f);

// Icons centred on (cx, cy) with an overall size s.
bake::Sdf homeIcon(float cx, float cy, float s);
bake::Sdf chevron(float cx, float cy, float s, bool right);
bake::Sdf doubleChevron(float cx, float cy, float s, bool right);
bake::Sdf bulbIcon(float cx, float cy, float s);
bake::Sdf turnArrowsIcon(float cx, float cy, float s);  // two arrows chasing round a circle
bake::Sdf againIcon(float cx, float cy, float s);       // one arrow round a circle
bake::Sdf speakerIcon(float cx, float cy, float s);
bake::Sdf soundWaves(float cx, float cy, float s);
bake::Sdf crossIcon(float cx, float cy, float s);
bake::Sdf padlockBody(float cx, float cy, float s);
bake::Sdf padlockShackle(float cx, float cy, float s);
bake::Sdf keyhole(float cx, float cy, float s);
bake::Sdf shieldIcon(float cx, float cy, float s);
bake::Sdf starIcon(float cx, float cy, float outer, float inner);
bake::Sdf arrowRight(float x0, float x1, float cy, float thickness, float head);

}  // namespace sprites
