// bakesprites: the interface pictures of the menu, the level browser and the play scene:
// titles, help pictures, buttons, panels, the level grid's frame and lock, the bonus
// graphics and a progress bar. Everything is drawn from vector shapes and font text.
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Draw.h"
#include "kit/Manifest.h"
#include "kit/Palette.h"
#include "state/FaceStyles.h"

using namespace bake;
using namespace sprites;
namespace pal = bake::palette;

namespace {

using Painter = std::function<void(Image&, const Fonts&)>;

// One line of the sprite list.
struct Sprite {
    // Also the key painterFor looks up, so it has to match a name in painters() exactly or be a
    // bonus name.
    std::string name;  // resource path, also the file path without ".png"
    // Pixel size of the picture. The zeros never survive readList, which rejects any size that is
    // not positive.
    int w = 0, h = 0;
    // Nine-slice border in pixels (left, top, right, bottom); all 0 when the picture is not
    // meant to stretch.
    std::array<int, 4> border{};
};

// Reads one sprite per line, fields separated by white space: "UI/x 300 200 48 48 48 48" gives a
// 300 by 200 picture with a border of 48 on each side. An unreadable file or a malformed line
// throws, so the caller gets a complete list or none. The order of the file is kept.
std::vector<Sprite> readList(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read the sprite list " + path);
    std::vector<Sprite> list;
    std::string line;
    // n counts skipped lines too, so the number in an error message is the one an editor shows.
    for (int n = 1; std::getline(in, line); ++n) {
        // Only a '#' in the very first column starts a comment, and only a line with no characters
        // at all counts as blank.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        Sprite s;
        fields >> s.name >> s.w >> s.h;
        // The stream state covers a missing or non-numeric field; the size test then keeps zero
        // and negative sizes away from the Image constructor in run().
        if (!fields || s.w <= 0 || s.h <= 0)
            throw std::runtime_error(path + ":" + std::to_string(n) + ": expected NAME WIDTH HEIGHT");
        // The border is optional. A line that ends after the height keeps the all-zero border,
        // which run() takes to mean "not stretched".
        if (!(fields >> s.border[0])) {
            list.push_back(s);
            continue;
        }
        // Once a first border number is present the other three are required, since a partial
        // border has no meaning.
        if (!(fields >> s.border[1] >> s.border[2] >> s.border[3]))
            throw std::runtime_error(path + ":" + std::to_string(n) + ": a border is four numbers");
        list.push_back(s);
    }
    return list;
}

// Used where a picture needs a red accent: the cross of the muted speaker and the middle pip of
// the die.
const Color kCancel = hex(0xD9432F);

// Every size here follows from the outline width, so one number scales the whole look: an outline
// of 4 gives a shadow offset of 3.6 and a blur of 4.8. Callers mostly pass a fraction of the
// picture height.
TextStyle goldText(float outline) {
    TextStyle t;
    t.top = pal::goldLight;
    t.bottom = hex(0xE59A23);
    t.outline = pal::jadeDeep;
    t.outlineWidth = outline;
    t.shadowOffset = outline * 0.9f;
    t.shadowBlur = outline * 1.2f;
    t.shadowOpacity = 0.55f;
    return t;
}

// Built like goldText, with a slightly closer and fainter shadow for labels and captions.
TextStyle ivoryText(float outline) {
    TextStyle t;
    t.top = pal::white;
    t.bottom = pal::ivory;
    t.outline = pal::jadeDeep;
    t.outlineWidth = outline;
    t.shadowOffset = outline * 0.8f;
    t.shadowBlur = outline;
    // Offset and blur shrink to 0 along with the outline, so the opacity is dropped too; otherwise
    // a hard shadow would lie exactly under plain text.
    t.shadowOpacity = outline > 0 ? 0.45f : 0.0f;
    return t;
}

// Sizes come back as floats so that layout sums such as w / 2 keep their fraction instead of being
// cut by integer division.
float W(const Image& img) { return float(img.w); }
float H(const Image& img) { return float(img.h); }

// A rounded-square button with an icon; `base` is the body colour.
void iconButton(Image& img, Color base, const std::function<void(Image&, float cx, float cy, float s)>& drawIcon) {
    // Only the width is read, so the listed picture has to be square. The margin m leaves room for
    // the shadow: at 200 pixels m is 14, the body is 172 across, and it sits 4.2 above the middle
    // because the shadow falls downwards.
    float s = W(img), m = s * 0.07f;
    Sdf shape = roundRect(s / 2, s / 2 - m * 0.3f, s / 2 - m, s / 2 - m, s * 0.22f);
    dropShadow(img, shape, m * 0.45f, m * 0.6f, 0.5f);
    buttonBody(img, shape, base, pal::goldDark, m, s - m);
    fillShape(img,
              outline(roundRect(s / 2, s / 2 - m * 0.3f, s / 2 - m * 1.55f, s / 2 - m * 1.55f, s * 0.18f), s * 0.008f),
              pal::goldLight, 0.55f);
    // The icon comes last, over the finished body, and shares the body's raised centre. Its box is
    // 56% of the button's width. drawIcon is called without a test, so iconButton needs a real
    // function, unlike wideButton.
    drawIcon(img, s / 2, s / 2 - m * 0.3f, s * 0.56f);
}

void wideButton(Image& img, const Fonts& f, const std::string& label, Color base,
                const std::function<void(Image&, float cx, float cy, float s)>& drawIcon = nullptr) {
    // The margin follows the height, not the width, so buttons of one height share the same rim
    // however long they are.
    float w = W(img), h = H(img), m = h * 0.09f;
    Sdf shape = roundRect(w / 2, h / 2 - m * 0.3f, w / 2 - m, h / 2 - m, h * 0.3f);
    dropShadow(img, shape, m * 0.5f, m * 0.6f, 0.5f);
    buttonBody(img, shape, base, pal::goldDark, m, h - m);
    fillShape(img,
              outline(roundRect(w / 2, h / 2 - m * 0.3f, w / 2 - m * 1.6f, h / 2 - m * 1.6f, h * 0.24f), h * 0.01f),
              pal::goldLight, 0.55f);
    // The label keeps well clear of the rim: a long one ("Challenge A") is set smaller instead.
    float textX = w / 2, room = w * 0.72f;
    // An empty std::function tests false, which is how the default nullptr selects the layout
    // without an icon.
    if (drawIcon) {
        float s = h * 0.5f;
        drawIcon(img, w - m * 2.2f - s * 0.5f, h / 2 - m * 0.3f, s);
        // Centred between the rim and the icon, with as much room on either side.
        textX = (w - s - m * 1.2f) / 2;
        // With w 400 and h 100, m is 9 and s is 50. The icon covers x 330.2 to 380.2, textX is
        // 169.6 and room is 269, so the label may run from 35.1 to 304.1. That leaves 26.1, or 2.9
        // m, both to the body's left edge at 9 and to the icon. Changing one of these factors
        // upsets the balance.
        room = w - s - 9 * m;
    }
    // The test comes after the icon, so a plate could still carry one, and before fitSize, which
    // then has no empty text to measure.
    if (label.empty()) return;  // a plate for a label set at run time
    float px = fitSize(f.bold, label, h * 0.42f, room);
    // The baseline lies 0.36 of the text size below the middle, about half the height of a
    // capital, which centres the letters by eye. The last term follows the body's upward shift.
    styledText(img, f.bold, label, px, textX, h / 2 + px * 0.36f - m * 0.3f, ivoryText(h * 0.025f));
}

// The ivory face of a small tile, as on the board.
Sdf miniTile(Image& img, float cx, float cy, float w, float h, bool selected = false) {
    // The one face shape serves the shadow, the face and the selection ring, so the three always
    // line up.
    Sdf shape = roundRect(cx, cy, w / 2, h / 2, std::min(w, h) * 0.14f);
    dropShadow(img, shape, h * 0.05f, h * 0.06f, 0.45f);
    // The tile's side, showing as a jade edge below the face.
    fillShape(img, roundRect(cx, cy + h * 0.06f, w / 2, h / 2, std::min(w, h) * 0.14f), pal::jadeDark);
    // The face has to be painted after the side. The side is the same rectangle pushed down by 6%
    // of the height, and the face hides all of it but that strip: about 8 pixels on a tile 138
    // high.
    fillShape(img, shape, verticalGradient(cy - h / 2, pal::ivoryLight, cy + h / 2, pal::ivory));
    // The inset is taken from the width in both directions, so the inner line keeps the same
    // distance from all four edges.
    fillShape(img, outline(roundRect(cx, cy, w / 2 - w * 0.06f, h / 2 - w * 0.06f, std::min(w, h) * 0.1f), w * 0.012f),
              selected ? pal::orange : pal::jade, 0.8f);
    if (selected) fillShape(img, outline(shape, w * 0.03f), hex(0xFFC629));
    return shape;
}

// Scales the colour glyph so that its longer side equals box and its proportions are kept: a 136
// by 128 glyph in a box of 68 becomes 68 by 64. Size and position are rounded to whole pixels
// before drawing.
void emojiAt(Image& img, const Font& emoji, char32_t cp, float cx, float cy, float box) {
    Image src = emoji.colorGlyph(cp);
    float k = box / float(std::max(src.w, src.h));
    int w = int(std::lround(float(src.w) * k)), h = int(std::lround(float(src.h) * k));
    drawImage(img, resized(src, w, h), int(std::lround(cx - float(w) / 2)), int(std::lround(cy - float(h) / 2)));
}

void glyphAt(Image& img, const Font& font, const std::string& text, float px, float cx, float cy, Color c) {
    Font::LineMetrics lm = font.metrics(px);
    // Puts the middle of the line on cy. The sum counts on a negative descent: with ascent 80 and
    // descent -20 the baseline falls 30 below cy and the line spans cy - 50 to cy + 50. The last
    // term then lifts the text by 4% of its size.
    float baseline = cy + (lm.ascent + lm.descent) * 0.5f - px * 0.04f;
    drawText(img, font, text, px, cx, baseline, solid(c));
}

void sparkle(Image& img, float cx, float cy, float r) {
    // The glow goes through a mask because blurring works on pixels, not on a shape. It is painted
    // first so that the star stays crisp on top of it.
    Mask glow = rasterize(circle(cx, cy, r * 0.8f), img.w, img.h);
    fill(img, blurred(glow, r * 0.5f), pal::goldLight, 0, 0, 0.6f);
    fillShape(img, starIcon(cx, cy, r, r * 0.42f), verticalGradient(cy - r, pal::goldLight, cy + r, pal::gold));
    fillShape(img, circle(cx, cy, r * 0.16f), pal::white, 0.9f);
}

// A card: ivory body, jade rim and a thin gold line inside it.
void card(Image& img, float margin, float radius) {
    // All line widths and insets scale with margin. With a margin of 20 the body starts 20 in from
    // the picture's edge, the rim is 7 wide, and the gold line runs 38 in and is 1.6 wide.
    float w = W(img), h = H(img);
    Sdf shape = roundRect(w / 2, h / 2, w / 2 - margin, h / 2 - margin, radius);
    dropShadow(img, shape, margin * 0.35f, margin * 0.5f, 0.55f);
    fillShape(img, shape, verticalGradient(margin, pal::ivoryLight, h - margin, pal::ivory));
    fillShape(img, outline(shape, margin * 0.35f), pal::jade);
    fillShape(
        img,
        outline(roundRect(w / 2, h / 2, w / 2 - margin * 1.9f, h / 2 - margin * 1.9f, radius * 0.8f), margin * 0.08f),
        pal::gold);
}

void darkPanel(Image& img, float margin, float radius, float opacity) {
    float w = W(img), h = H(img);
    Sdf shape = roundRect(w / 2, h / 2, w / 2 - margin, h / 2 - margin, radius);
    // The shadow fades along with the body, so a more transparent panel does not sit on a heavy
    // dark patch. The gold line below keeps its own opacity whatever is passed in.
    dropShadow(img, shape, margin * 0.3f, margin * 0.5f, 0.4f * opacity);
    fillShape(img, shape, verticalGradient(margin, pal::teal, h - margin, pal::tealDeep), opacity);
    fillShape(
        img,
        outline(roundRect(w / 2, h / 2, w / 2 - margin * 1.6f, h / 2 - margin * 1.6f, radius * 0.85f), margin * 0.1f),
        pal::gold, 0.85f);
}

// --- titles and help ---------------------------------------------------------

void ribbon(Image& img, float cx, float cy, float w, float h) {
    // The corner radius is half the height, which turns the ends into half circles.
    Sdf band = roundRect(cx, cy, w / 2, h / 2, h * 0.5f);
    dropShadow(img, band, h * 0.08f, h * 0.12f, 0.5f);
    buttonBody(img, band, pal::jade, pal::goldDark, cy - h / 2, cy + h / 2);
}

// The script a title or help picture is written in: the Chinese pictures come in Simplified and
// in Traditional characters, for readers of each.
enum class Script { Latin, Simplified, Traditional };

void title(Image& img, const Fonts& f, Script script) {
    float w = W(img), h = H(img);
    // Painted before any text because the subtitle is written on it. The ribbon spans 0.7 to 0.9
    // of the height and the subtitle's baseline falls at about 0.84; move them together.
    ribbon(img, w / 2, h * 0.8f, w * 0.62f, h * 0.2f);
    const bool trad = script == Script::Traditional;
    if (script == Script::Latin) {
        float px = fitSize(f.bold, "TRITILE", h * 0.56f, w * 0.9f, 8.0f);
        styledText(img, f.bold, "TRITILE", px, w / 2, h * 0.6f, goldText(h * 0.03f), Align::Center);
        styledText(img, f.bold, "3D TILE MATCH", h * 0.1f, w / 2, h * 0.835f, ivoryText(h * 0.008f), Align::Center);
    } else {
        const char* name = trad ? "立體三消" : "立体三消";
        // The size starts from 0.56 of the height and is reduced where the name would be wider
        // than 0.86 of the picture.
        float px = fitSize(f.cjk, name, h * 0.56f, w * 0.86f, 10.0f);
        TextStyle st = goldText(h * 0.03f);
        st.tracking = 10.0f;
        styledText(img, f.cjk, name, px, w / 2, h * 0.6f, st, Align::Center);
        styledText(img, f.cjk, trad ? "三張相同 一起消除" : "三张相同 一起消除", h * 0.1f, w / 2, h * 0.84f,
                   ivoryText(h * 0.008f), Align::Center);
    }
    sparkle(img, w * 0.1f, h * 0.18f, h * 0.07f);
    sparkle(img, w * 0.91f, h * 0.62f, h * 0.05f);
}

// The cube of the board drawn in three shaded faces.
void cubeIcon(Image& img, float cx, float cy, float s) {
    float h = s * 0.5f;
    // The outer corners lie on a hexagon of radius h round the centre, 0.87 being close to the
    // cosine of 30 degrees. For s = 130, h is 65 and the right-hand corners stand about 56.6 from
    // the middle. The three faces meet at mid.
    Vec2 top{cx, cy - h}, right{cx + h * 0.87f, cy - h * 0.5f}, left{cx - h * 0.87f, cy - h * 0.5f}, mid{cx, cy},
        bottom{cx, cy + h}, rb{cx + h * 0.87f, cy + h * 0.5f}, lb{cx - h * 0.87f, cy + h * 0.5f};
    // One shadow for the whole silhouette, painted before the faces. A shadow per face would
    // darken the faces already drawn.
    dropShadow(img, polygon({top, right, rb, bottom, lb, left}), s * 0.04f, s * 0.05f, 0.4f);
    fillShape(img, polygon({top, right, mid, left}), pal::ivoryLight);
    fillShape(img, polygon({left, mid, bottom, lb}), pal::ivoryShade);
    fillShape(img, polygon({mid, right, rb, bottom}), pal::jade);
    // Five lines: the four sides of the top face and the upright edge between the two front faces.
    // The lower silhouette gets none.
    Sdf edges = unite(unite(segment(top, right, 1.5f), segment(right, mid, 1.5f)),
                      unite(unite(segment(mid, left, 1.5f), segment(left, top, 1.5f)), segment(mid, bottom, 1.5f)));
    fillShape(img, edges, pal::jadeDeep, 0.7f);
}

void fingerDot(Image& img, float cx, float cy, float r) {
    // The halo starts from a circle larger than the dot, 1.4 r, so that it still shows round the
    // rim once blurred.
    fill(img, blurred(rasterize(circle(cx, cy, r * 1.4f), img.w, img.h), r * 0.5f), pal::gold, 0, 0, 0.45f);
    fillShape(img, circle(cx, cy, r), pal::orange);
    fillShape(img, circle(cx, cy, r * 0.45f), pal::goldLight);
}

void help(Image& img, const Fonts& f, Script script) {
    // The rows below stand at fixed pixel positions; only the right-hand ends, the centring and
    // the footer follow w and h. A different size in the sprite list therefore does not rescale
    // this picture. The last row reaches down to about 1190 and the footer line is at h - 118, so
    // the picture must be taller than about 1310.
    float w = W(img), h = H(img), m = 20.0f;
    const bool zh = script != Script::Latin;
    const bool trad = script == Script::Traditional;
    card(img, m, 56.0f);
    const Font& text = zh ? f.cjk : f.bold;
    // Header band.
    Sdf band = roundRect(w / 2, 120, w / 2 - 80, 62, 62);
    // 58 and 182 are the top and bottom of the band, 120 minus and plus 62. They set the shading,
    // so they must change with the shape above.
    buttonBody(img, band, pal::jade, pal::goldDark, 58, 182);
    styledText(img, text, zh ? (trad ? "遊戲說明" : "游戏说明") : "How to play", 68, w / 2, 120 + 24, goldText(4.0f));

    // Draws a block of centred lines at one common size. The first loop carries the size from line
    // to line, so the longest line decides for all; the second draws them. At the full Latin size
    // of 44 the baselines are 55 apart.
    auto lines = [&](const std::vector<std::string>& ls, float cx, float firstBaseline, float maxWidth) {
        float px = zh ? 50.0f : 44.0f;
        for (const std::string& l : ls) px = std::min(px, fitSize(text, l, px, maxWidth));
        for (size_t i = 0; i < ls.size(); ++i)
            drawText(img, text, ls[i], px, cx, firstBaseline + float(i) * px * 1.25f, solid(pal::jadeDeep));
    };

    // Three equal tiles, an arrow, a burst: they are cleared.
    {
        float y = 300;
        for (int i = 0; i < 3; ++i) {
            float cx = 170 + float(i) * 150;
            // The centres fall at 170, 320 and 470. The first two tiles are drawn as selected and
            // the third is not.
            miniTile(img, cx, y, 118, 138, i < 2);
            // The tile face is a Chinese character in every script, so it uses the cjk font even
            // in the Latin picture.
            glyphAt(img, f.cjk, "中", 86, cx, y, pal::suitRed);
        }
        fillShape(img, arrowRight(520, 650, y, 22, 52), pal::jade);
        sparkle(img, 780, y - 20, 64);
        sparkle(img, 870, y + 48, 34);
        sparkle(img, 705, y + 60, 24);
        styledText(img, f.bold, "+10", 52, 850, y - 62, goldText(3.0f));
        if (zh) lines({trad ? "點擊三張相同的牌，即可消除" : "点击三张相同的牌，即可消除"}, w / 2, 465, w - 180);
        else lines({"Tap three matching tiles:", "they are cleared"}, w / 2, 455, w - 180);
    }
    fillShape(img, segment({140, 540}, {w - 140, 540}, 1.2f), pal::gold, 0.8f);
    // The cube with turning arrows and a dragging finger.
    {
        // The text column is 480 wide round x 700, so it starts at 460. The finger dot ends at
        // 442, which sets how far this drawing may grow to the right.
        float cx = 270, y = 665;
        cubeIcon(img, cx, y, 130);
        fillShape(img, turnArrowsIcon(cx, y, 330), pal::jade);
        fingerDot(img, cx + 150, y + 88, 22);
        if (zh)
            lines(trad ? std::vector<std::string>{"拖動螢幕", "旋轉整個造型"}
                       : std::vector<std::string>{"拖动屏幕", "旋转整个造型"},
                  700, y - 10, 480);
        else lines({"Drag to turn", "the shape"}, 700, y - 10, 480);
    }
    fillShape(img, segment({140, 800}, {w - 140, 800}, 1.2f), pal::gold, 0.8f);
    // Two fingers moving apart, and a mouse wheel: zoom.
    {
        float y = 925;
        // The two touch points, (150, 965) and (250, 885), mirror each other through (200, 925).
        // Everything drawn for the second repeats the first with the signs flipped, so an offset
        // changed for one finger has to be changed for the other. The dots sit slightly inwards,
        // leaving room for the arrows that point outwards.
        float px0 = 150, py0 = y + 40, px1 = 250, py1 = y - 40;
        fingerDot(img, px0 + 20, py0 - 16, 20);
        fingerDot(img, px1 - 20, py1 + 16, 20);
        fillShape(img, segment({px0 - 4, py0 + 4}, {px0 - 40, py0 + 32}, 7), pal::orange);
        fillShape(img, polygon({{px0 - 66, py0 + 52}, {px0 - 52, py0 + 18}, {px0 - 28, py0 + 48}}), pal::orange);
        fillShape(img, segment({px1 + 4, py1 - 4}, {px1 + 40, py1 - 32}, 7), pal::orange);
        fillShape(img, polygon({{px1 + 66, py1 - 52}, {px1 + 52, py1 - 18}, {px1 + 28, py1 - 48}}), pal::orange);
        float mx = 395;
        Sdf mouse = roundRect(mx, y, 52, 78, 50);
        dropShadow(img, mouse, 4, 6, 0.4f);
        fillShape(img, mouse, verticalGradient(y - 78, pal::ivoryLight, y + 78, pal::ivoryShade));
        fillShape(img, outline(mouse, 3), pal::jadeDark);
        fillShape(img, segment({mx, y - 78}, {mx, y - 16}, 2.5f), pal::jadeDark);
        // The wheel is painted after the line that divides the mouse buttons, so it covers the
        // middle of that line.
        fillShape(img, roundRect(mx, y - 44, 9, 19, 8), pal::orange);
        // An up-and-down arrow beside the mouse: two open heads and a shaft. It has to stay left
        // of 520, where the text column begins (730 minus half of 420).
        float ax = mx + 82;
        fillShape(img, unite(segment({ax - 16, y - 34}, {ax, y - 52}, 5), segment({ax + 16, y - 34}, {ax, y - 52}, 5)),
                  pal::orange);
        fillShape(img, unite(segment({ax - 16, y + 34}, {ax, y + 52}, 5), segment({ax + 16, y + 34}, {ax, y + 52}, 5)),
                  pal::orange);
        fillShape(img, segment({ax, y - 48}, {ax, y + 48}, 5), pal::orange);
        if (zh)
            lines(trad ? std::vector<std::string>{"雙指捏合或滾動滾輪", "即可縮放"}
                       : std::vector<std::string>{"双指捏合或滚动滚轮", "即可缩放"},
                  730, y - 10, 420);
        else lines({"Pinch, or roll", "the wheel, to zoom"}, 730, y - 10, 420);
    }
    fillShape(img, segment({140, 1030}, {w - 140, 1030}, 1.2f), pal::gold, 0.8f);
    // The reshuffle: two tiles trading faces, and what it does.
    {
        float y = 1120;
        miniTile(img, 170, y, 104, 122, false);
        glyphAt(img, f.cjk, "中", 74, 170, y, pal::suitRed);
        miniTile(img, 370, y, 104, 122, false);
        glyphAt(img, f.cjk, "發", 74, 370, y, pal::suitGreen);
        // The tiles end at 222 and begin again at 318, so an arrow from 232 to 308 leaves 10
        // pixels on each side.
        fillShape(img, arrowRight(232, 308, y - 30, 12, 30), pal::jade);
        // arrowRight only points right, so the arrow back is put together by hand. Its shaft
        // starts at 256, inside the head that ends at 262, so there is no gap between them and the
        // shaft does not blunt the tip.
        fillShape(img,
                  unite(segment({232 + 24, y + 30}, {308, y + 30}, 6),
                        polygon({{232, y + 30}, {262, y + 30 - 21}, {262, y + 30 + 21}})),
                  pal::jade);
        if (zh)
            lines(trad ? std::vector<std::string>{"重排：剩下的牌互換圖案", "用完了？看廣告再得一次"}
                       : std::vector<std::string>{"重排：剩下的牌互换图案", "用完了？看广告再得一次"},
                  720, y - 12, 500);
        else lines({"Reshuffle: the tiles left", "trade faces; none left?", "Watch an ad for one"}, 720, y - 50, 500);
    }
    // trad is only ever true together with zh, so testing zh first leaves exactly the three
    // scripts. The hint count is part of the text and does not follow a change of the rules
    // elsewhere.
    std::string foot = !zh    ? "Clear every tile to finish · 3 hints a level"
                       : trad ? "消除全部牌即可過關 · 每關三次提示"
                              : "消除全部牌即可过关 · 每关三次提示";
    const Font& footFont = zh ? f.cjk : f.regular;
    // Starts at 36 and shrinks if needed, to leave 100 pixels free on either side.
    float fpx = fitSize(footFont, foot, 36, w - 2 * 100);
    fillShape(img, segment({120, h - 118}, {w - 120, h - 118}, 1.5f), pal::gold);
    drawText(img, footFont, foot, fpx, w / 2, h - 66, solid(pal::jadeDark));
}

// --- menu buttons ------------------------------------------------------------

void patternButton(Image& img, const Fonts& f, int style) {
    // style indexes state::kFaceStyles unchecked, so it must be from 0 to kStyleCount - 1, as the
    // loop in painters() ensures. Capturing by reference is fine here because iconButton calls the
    // function before it returns.
    iconButton(img, pal::jade, [&](Image& im, float cx, float cy, float s) {
        float tw = s * 0.78f, th = s * 0.92f;
        float ty = cy - s * 0.14f;
        miniTile(im, cx, ty, tw, th);
        // What the button shows of each style; a new style draws its own here.
        if (style == 0) glyphAt(im, f.cjk, "中", th * 0.66f, cx, ty, pal::suitRed);
        if (style == 1) emojiAt(im, f.emoji, 0x1F34E, cx, ty, tw * 0.82f);
        if (style == 2) emojiAt(im, f.emoji, 0x1F338, cx, ty, tw * 0.82f);
        const char* title = state::kFaceStyles[size_t(style)].title;
        float px = fitSize(f.bold, title, s * 0.24f, s * 1.3f);
        // The caption lies below the icon's own box but still on the button: s is 0.56 of the
        // width, so the baseline is about 0.36 of the width under the centre, while the body
        // reaches 0.43. The caption may be 1.3 s wide for the same reason.
        styledText(im, f.bold, title, px, cx, cy + s * 0.64f, ivoryText(2.0f));
    });
}

void soundButton(Image& img, bool on) {
    iconButton(img, on ? pal::jade : hex(0x5E7C7A), [&](Image& im, float cx, float cy, float s) {
        // The speaker is moved left of the centre to make room for the waves or the cross on its
        // right.
        icon(im, speakerIcon(cx - s * 0.12f, cy, s), pal::ivoryLight);
        if (on) icon(im, soundWaves(cx, cy, s), pal::goldLight);
        else icon(im, crossIcon(cx + s * 0.3f, cy, s * 0.36f), kCancel);
    });
}

void cellFrame(Image& img) {
    // Sized from the width alone, so the picture must be square. The body is slightly see-through
    // while its rim is not.
    float s = W(img), m = s * 0.05f;
    Sdf shape = roundRect(s / 2, s / 2, s / 2 - m, s / 2 - m, s * 0.16f);
    dropShadow(img, shape, m * 0.4f, m * 0.6f, 0.45f);
    fillShape(img, shape, verticalGradient(m, pal::teal, s - m, pal::tealDeep), 0.92f);
    fillShape(img, outline(shape, s * 0.035f), verticalGradient(0, pal::jadeLight, s, pal::jade));
    fillShape(img, outline(roundRect(s / 2, s / 2, s / 2 - m * 2.2f, s / 2 - m * 2.2f, s * 0.12f), s * 0.008f),
              pal::gold, 0.9f);
}

void cellLock(Image& img) {
    float s = W(img), c = s / 2;
    Sdf body = padlockBody(c, c, s * 0.9f), shackle = padlockShackle(c, c, s * 0.9f);
    // Shadow and dark rim are taken from both parts joined, so neither draws a seam where the
    // shackle enters the body.
    Sdf whole = unite(body, shackle);
    dropShadow(img, whole, s * 0.03f, s * 0.04f, 0.6f);
    // The lock is enlarged by 3% of the picture and painted dark first. The parts drawn over it at
    // their true size leave that edge showing as an outline.
    fillShape(img, grow(whole, s * 0.03f), pal::jadeDeep);
    fillShape(img, shackle, verticalGradient(c - s * 0.4f, hex(0xE9EEF0), c, hex(0x9AA9AE)));
    // Painted after the shackle so that the body covers the shackle's lower ends.
    fillShape(img, body, verticalGradient(c - s * 0.1f, pal::goldLight, c + s * 0.4f, pal::goldDark));
    fillShape(img, keyhole(c, c, s * 0.9f), pal::jadeDeep);
}

// --- bonus -------------------------------------------------------------------

void bonus(Image& img, const Fonts& f, int value) {
    float w = W(img), h = H(img);
    // The first threshold reached from the top decides: 250 misses 500 and 300 but reaches 200, so
    // it gets three stars, and the line below gives it the orange glow. Anything under 100 still
    // gets one star.
    int stars = value >= 500 ? 5 : value >= 300 ? 4 : value >= 200 ? 3 : value >= 100 ? 2 : 1;
    Color glow = value >= 300 ? hex(0xFF5A1F) : value >= 200 ? pal::orange : value >= 100 ? pal::gold : pal::jadeLight;
    std::string text = "+" + std::to_string(value);
    // Size, centre and baseline repeat those of the styledText call below. Keep them the same, or
    // the glow slips out from behind the number.
    Mask textShape = textMask(f.bold, text, h * 0.5f, img.w, img.h, w / 2, h * 0.78f, Align::Center, 2.0f);
    fill(img, blurred(offset(textShape, h * 0.06f), h * 0.08f), glow, 0, 0, 0.85f);
    styledText(img, f.bold, text, h * 0.5f, w / 2, h * 0.78f, goldText(h * 0.028f), Align::Center);
    float spacing = h * 0.2f;
    for (int i = 0; i < stars; ++i) {
        // Spreads the stars evenly about the middle for odd and even counts alike. Four stars at a
        // height of 200 stand at -60, -20, 20 and 60 from the centre.
        float cx = w / 2 + (float(i) - float(stars - 1) / 2) * spacing;
        float r = h * 0.085f;
        // The slightly grown star underneath becomes the dark outline of the one painted on it.
        fillShape(img, grow(starIcon(cx, h * 0.16f, r, r * 0.45f), h * 0.012f), pal::jadeDeep);
        fillShape(img, starIcon(cx, h * 0.16f, r, r * 0.45f),
                  verticalGradient(h * 0.08f, pal::goldLight, h * 0.24f, pal::gold));
    }
}

// --- bars and panels -----------------------------------------------------------

void progressBack(Image& img) {
    float w = W(img), h = H(img);
    Sdf track = roundRect(w / 2, h / 2, w / 2 - 2, h / 2 - 2, h / 2 - 2);
    fillShape(img, track, pal::tealDeep);
    // The track minus a smaller shape set 3 lower: what remains is 6 pixels thick at the top, 2 at
    // the ends and nothing at the bottom. Blurred, it reads as shade falling into a groove.
    Mask inner = blurred(
        rasterize(subtract(track, roundRect(w / 2, h / 2 + 3, w / 2 - 4, h / 2 - 5, h / 2 - 5)), img.w, img.h), 3);
    fill(img, inner, pal::shadow, 0, 0, 0.7f);
    fillShape(img, outline(track, 1.2f), pal::goldDark);
}

void progressBar(Image& img) {
    float w = W(img), h = H(img);
    // Inset by 4 where the track of progressBack is inset by 2, so a bar laid over a track of
    // equal size leaves a 2-pixel edge of the track visible.
    Sdf bar = roundRect(w / 2, h / 2, w / 2 - 4, h / 2 - 4, h / 2 - 4);
    fillShape(img, bar, verticalGradient(4, pal::goldLight, h - 4, hex(0xE08A18)));
    // The gloss covers 0.24 to 0.44 of the height and stops half a height short of each end, clear
    // of the rounded caps.
    fillShape(img, roundRect(w / 2, h * 0.34f, w / 2 - h * 0.5f, h * 0.1f, h * 0.1f), pal::white, 0.45f);
}

void hudPanel(Image& img) {
    float w = W(img), h = H(img);
    // The shape runs from y = -70 to h - 10. With a radius of 48 the upper corners end above the
    // picture, so the panel looks attached to the top of the screen and only its lower corners are
    // round.
    Sdf shape = roundRect(w / 2, h / 2 - 40, w / 2, h / 2 + 40 - 10, 48);  // top edge off the picture
    // Opaque: tiles zoomed close pass behind it.
    fillShape(img, shape, verticalGradient(0, pal::tealDeep, h, pal::teal));
    // The same trick 12 pixels further in: the line's top edge lies at -58, so only its sides and
    // bottom are seen.
    fillShape(img, outline(roundRect(w / 2, h / 2 - 40, w / 2 - 12, h / 2 + 40 - 22, 40), 2.5f), pal::gold, 0.9f);
}

void diceIcon(Image& img, float cx, float cy, float s) {
    Sdf die = roundRect(cx, cy, s * 0.42f, s * 0.42f, s * 0.12f);
    icon(img, die, pal::ivoryLight);
    const float d = s * 0.22f, r = s * 0.075f;
    // Five pips, given as steps of d from the centre. Only the middle one has dx equal to 0, which
    // picks it out for the red; the comparison is exact because the values are literals.
    for (auto [dx, dy] : std::vector<std::pair<float, float>>{{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}})
        fillShape(img, circle(cx + dx * d, cy + dy * d, r), dx == 0 ? kCancel : pal::jadeDeep);
}

// How each listed picture is drawn, by name.
std::map<std::string, Painter> painters() {
    // The names must agree with the sprite list: run() stops if one of them is not listed. The
    // painters are called after this function has returned, so each keeps what it needs by value.
    std::map<std::string, Painter> list;
    // Assignment through the index means that a name added twice silently keeps the later painter.
    auto add = [&](std::string name, Painter fn) { list[std::move(name)] = std::move(fn); };
    // A local copy that the painters capture by value. Their inner functions may use references,
    // since those run while the painter itself is still running.
    const Color ivory = pal::ivoryLight;
    // Menu: names the menu loads, then the other menu pictures.
    add("Menu/title", [](Image& i, const Fonts& f) { title(i, f, Script::Latin); });
    add("Menu/title_zh", [](Image& i, const Fonts& f) { title(i, f, Script::Simplified); });
    add("Menu/title_zh_hant", [](Image& i, const Fonts& f) { title(i, f, Script::Traditional); });
    add("Menu/help", [](Image& i, const Fonts& f) { help(i, f, Script::Latin); });
    add("Menu/help_zh", [](Image& i, const Fonts& f) { help(i, f, Script::Simplified); });
    add("Menu/help_zh_hant", [](Image& i, const Fonts& f) { help(i, f, Script::Traditional); });
    // Picture names come from state::kFaceStyles, so a new style also needs its line in the sprite
    // list and a face in patternButton. s is captured by value because the loop variable is gone
    // by the time the painter runs.
    for (int s = 0; s < state::kStyleCount; ++s)
        add(state::kFaceStyles[size_t(s)].menuPicture, [s](Image& i, const Fonts& f) { patternButton(i, f, s); });
    add("Menu/pb_sound_on", [](Image& i, const Fonts&) { soundButton(i, true); });
    add("Menu/pb_sound_off", [](Image& i, const Fonts&) { soundButton(i, false); });
    add("Menu/pb_easy", [](Image& i, const Fonts& f) { wideButton(i, f, "Easy", pal::jade); });
    add("Menu/pb_challenge_a", [](Image& i, const Fonts& f) { wideButton(i, f, "Challenge A", hex(0x2A8A8F)); });
    add("Menu/pb_challenge_b", [](Image& i, const Fonts& f) { wideButton(i, f, "Challenge B", hex(0x8A5A2A)); });
    add("Menu/pb_continue", [ivory](Image& i, const Fonts& f) {
        wideButton(i, f, "Continue", pal::goldDark,
                   [&](Image& im, float cx, float cy, float s) { icon(im, chevron(cx, cy, s, true), ivory); });
    });
    add("Menu/pb_help", [](Image& i, const Fonts& f) {
        iconButton(i, pal::jade, [&](Image& im, float cx, float cy, float s) {
            styledText(im, f.bold, "?", s * 0.95f, cx, cy + s * 0.34f, ivoryText(3.0f));
        });
    });
    add("Menu/pb_privacy", [ivory](Image& i, const Fonts&) {
        iconButton(i, hex(0x3B6F74), [&](Image& im, float cx, float cy, float s) {
            icon(im, shieldIcon(cx, cy, s * 0.95f), ivory);
            // The keyhole has the same colour as the button body, so it looks like a hole through
            // the shield. Change both colours together.
            fillShape(im, keyhole(cx, cy - s * 0.16f, s * 1.1f), hex(0x3B6F74));
        });
    });
    // The leave card's detail line where the interface font has no glyphs for it.
    add("Play/leave_note_zh", [](Image& i, const Fonts& f) {
        // Drawn at a fixed 40 pixels and not fitted: twelve full-width characters take about 480
        // pixels, so the listed width must be at least that.
        glyphAt(i, f.cjk, "你在本关的进度将会丢失。", 40, W(i) / 2, H(i) / 2, hex(0x405C54));
    });
    add("Play/leave_note_zh_hant", [](Image& i, const Fonts& f) {
        glyphAt(i, f.cjk, "你在本關的進度將會遺失。", 40, W(i) / 2, H(i) / 2, hex(0x405C54));
    });
    add("Menu/cell_frame", [](Image& i, const Fonts&) { cellFrame(i); });
    add("Menu/cell_lock", [](Image& i, const Fonts&) { cellLock(i); });
    // Buttons shared by the scenes.
    add("UI/pb_home", [ivory](Image& i, const Fonts&) {
        iconButton(i, pal::jade, [&](Image& im, float cx, float cy, float s) { icon(im, homeIcon(cx, cy, s), ivory); });
    });
    add("UI/pb_left", [ivory](Image& i, const Fonts&) {
        iconButton(i, pal::jade,
                   [&](Image& im, float cx, float cy, float s) { icon(im, chevron(cx, cy, s, false), ivory); });
    });
    add("UI/pb_right", [ivory](Image& i, const Fonts&) {
        iconButton(i, pal::jade,
                   [&](Image& im, float cx, float cy, float s) { icon(im, chevron(cx, cy, s, true), ivory); });
    });
    add("UI/pb_fast_left", [ivory](Image& i, const Fonts&) {
        iconButton(i, pal::jade,
                   [&](Image& im, float cx, float cy, float s) { icon(im, doubleChevron(cx, cy, s, false), ivory); });
    });
    add("UI/pb_fast_right", [ivory](Image& i, const Fonts&) {
        iconButton(i, pal::jade,
                   [&](Image& im, float cx, float cy, float s) { icon(im, doubleChevron(cx, cy, s, true), ivory); });
    });
    add("UI/pb_close", [ivory](Image& i, const Fonts&) {
        iconButton(i, pal::jade, [&](Image& im, float cx, float cy, float s) {
            // The cross is made smaller and then grown, which thickens its arms and makes it
            // bolder than the plain icon.
            icon(im, grow(crossIcon(cx, cy, s * 0.62f), s * 0.035f), ivory);
        });
    });
    add("UI/progress_back", [](Image& i, const Fonts&) { progressBack(i); });
    add("UI/progress_bar", [](Image& i, const Fonts&) { progressBar(i); });
    add("UI/panel", [](Image& i, const Fonts&) { card(i, 16, 48); });
    // The answers of a question card, their labels written over them by the game.
    add("UI/pb_plate_gold", [](Image& i, const Fonts& f) { wideButton(i, f, "", pal::goldDark); });
    add("UI/pb_plate_jade", [](Image& i, const Fonts& f) { wideButton(i, f, "", pal::jade); });
    add("UI/panel_dark", [](Image& i, const Fonts&) { darkPanel(i, 12, 40, 0.9f); });
    add("UI/badge", [](Image& i, const Fonts&) {
        // Fixed coordinates: the disc covers 6 to 66 across and 5 to 65 down, so the listed size
        // needs to be a little over 66 each way. The gradient's 5 and 65 are the same top and
        // bottom.
        Sdf c = circle(36, 35, 30);
        dropShadow(i, c, 2, 3, 0.5f);
        fillShape(i, c, verticalGradient(5, pal::goldLight, 65, pal::goldDark));
        fillShape(i, outline(c, 2.5f), pal::jadeDeep);
    });
    // Play scene.
    add("Play/pb_hint", [](Image& i, const Fonts&) {
        iconButton(i, pal::jade, [&](Image& im, float cx, float cy, float s) {
            icon(im, bulbIcon(cx, cy, s * 1.05f), pal::goldLight);
        });
    });
    add("Play/pb_reshuffle", [ivory](Image& i, const Fonts&) {
        iconButton(i, pal::jade,
                   [&](Image& im, float cx, float cy, float s) { icon(im, turnArrowsIcon(cx, cy, s * 1.05f), ivory); });
    });
    add("Play/pb_next", [ivory](Image& i, const Fonts& f) {
        wideButton(i, f, "Next", pal::jade,
                   [&](Image& im, float cx, float cy, float s) { icon(im, chevron(cx, cy, s, true), ivory); });
    });
    add("Play/pb_play_again", [ivory](Image& i, const Fonts& f) {
        wideButton(i, f, "Again", hex(0x2A8A8F),
                   [&](Image& im, float cx, float cy, float s) { icon(im, againIcon(cx, cy, s * 1.1f), ivory); });
    });
    // The hint's ring over each marked tile: a white-hot band in a wide gold glow, so that it reads
    // over any face and any background.
    add("Play/hint_ring", [](Image& i, const Fonts&) {
        // Drawn for a picture 256 square, centred at 128. The three rings share the radius 92 and
        // are painted from widest to narrowest, so each leaves the edges of the one before it
        // visible. Only the widest is blurred.
        fill(i, blurred(rasterize(outline(circle(128, 128, 92), 22), i.w, i.h), 12), hex(0xFF9A1F), 0, 0, 1.0f);
        fillShape(i, outline(circle(128, 128, 92), 13), pal::goldLight);
        fillShape(i, outline(circle(128, 128, 92), 6), hex(0xFFFBEA));
    });
    add("Play/panel_hud", [](Image& i, const Fonts&) { hudPanel(i); });
    add("Play/panel_final", [](Image& i, const Fonts&) { card(i, 24, 64); });
    add("Play/title_clear", [](Image& i, const Fonts& f) {
        // Centred at x 380 with at most 700 of width, the text spans 30 to 730. The listed picture
        // must be about 760 wide, and so must that of the title after it.
        float px = fitSize(f.bold, "Level Clear!", 120, 700);
        styledText(i, f.bold, "Level Clear!", px, 380, 130, goldText(7.0f));
    });
    add("Play/title_all_clear", [](Image& i, const Fonts& f) {
        float px = fitSize(f.bold, "All Levels Clear!", 120, 700);
        styledText(i, f.bold, "All Levels Clear!", px, 380, 130, goldText(7.0f));
    });
    add("Play/tap_to_start",
        [](Image& i, const Fonts& f) { styledText(i, f.bold, "Tap to start", 84, 320, 100, ivoryText(5.0f)); });
    // Level browser.
    add("Level/pb_random", [](Image& i, const Fonts&) {
        iconButton(i, pal::jade, [&](Image& im, float cx, float cy, float s) { diceIcon(im, cx, cy, s); });
    });
    add("Level/panel_message", [](Image& i, const Fonts&) { darkPanel(i, 14, 48, 0.85f); });
    return list;
}

// The bonus graphics are drawn for whatever value their listed name carries.
constexpr std::string_view kBonusPrefix = "BonusScore/BonusAdd";

// Looks for an exact name first, then for a bonus name: "BonusScore/BonusAdd300" yields a painter
// that calls bonus() with 300. Bonus pictures are therefore added in the sprite list alone,
// without touching painters(). Any other name throws.
Painter painterFor(const std::map<std::string, Painter>& drawn, const std::string& name) {
    if (auto it = drawn.find(name); it != drawn.end()) return it->second;
    if (name.rfind(kBonusPrefix, 0) == 0) {
        const std::string digits = name.substr(kBonusPrefix.size());
        // std::stoi by itself would accept "12x" or "-5", so the tail has to be digits and nothing
        // else. A number too large for int makes stoi throw, which ends the run.
        if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos) {
            const int v = std::stoi(digits);
            return [v](Image& i, const Fonts& f) { bonus(i, f, v); };
        }
    }
    throw std::runtime_error("the sprite list names " + name + ", which nothing here draws");
}

int run(int argc, char** argv) {
    Args args(argc, argv);
    const std::string out = args.get("out");
    // Fonts holds references only, so these four objects have to live as long as the fonts
    // variable below.
    Font bold(args.get("bold")), regular(args.get("regular")), cjk(args.get("cjk")), emoji(args.get("emoji"));
    Fonts fonts{bold, regular, cjk, emoji};
    Fragment fragment;
    const std::map<std::string, Painter> drawn = painters();
    const std::vector<Sprite> list = readList(args.get("list"));
    // Catches a picture that is drawn but not listed before any file is written. The opposite
    // case, listed but not drawn, shows up only when painterFor reaches that name in the loop
    // below, after the earlier pictures have been saved.
    for (const auto& [name, painter] : drawn) {
        if (std::none_of(list.begin(), list.end(), [&](const Sprite& s) { return s.name == name; }))
            throw std::runtime_error(name + " is drawn here but missing from the sprite list");
    }
    for (const Sprite& s : list) {
        Image img(s.w, s.h);
        painterFor(drawn, s.name)(img, fonts);
        const std::string file = s.name + ".png";
        // Names contain folders, such as "Menu/title", so the folder has to exist before the
        // picture can be saved.
        makeParentDirs(out + "/" + file);
        savePng(img, out + "/" + file);
        nlohmann::json extra = {{"width", s.w}, {"height", s.h}};
        // Written only for pictures that stretch; a missing "border" entry stands for all zeros.
        if (s.border != std::array<int, 4>{}) extra["border"] = s.border;
        fragment.add(s.name, file, kSprite, extra);
    }
    addLicenses(fragment, args, out);
    // Written last, so an exception while drawing or saving ends the run before this call and no
    // manifest is written for a half-finished set.
    fragment.write(args.get("fragment"));
    return 0;
}

}  // namespace

// run() reports trouble only by throwing and otherwise returns 0, so errors pass through runTool.
int main(int argc, char** argv) { return runTool("bakesprites", run, argc, argv); }
