// Letters, words and numbers in 5 x 7 block glyphs: flat, a few tiles deep, or wrapped
// round a drum.
#include "Shape.h"

#include <cstdio>
#include <string>

namespace levelgen {

namespace {

// Columns of a text: 5 per glyph and one blank between glyphs; column c, row r (0 top).
bool TextPixel(const std::string& text, int c, int r) {
    // Each glyph takes six columns, the sixth being the gap: column 8 gives glyph 1, col 2, while
    // column 5 is blank. Callers count c up from 0, and a negative c would index outside the text.
    const int glyph = c / 6, col = c % 6;
    // This test has to come before the lookup, since it keeps glyph inside the text and r and col
    // inside the 5 x 7 block.
    if (glyph >= static_cast<int>(text.size()) || col == 5 || r < 0 || r >= 7) return false;
    const char* const* g = Glyph(text[static_cast<std::size_t>(glyph)]);
    // A character for which Glyph returns null reads as blank, so it leaves a space and adds no
    // tiles.
    return g && g[r][col] == '#';
}

// The gap after the last glyph is dropped: "HI" is 2 * 6 - 1 = 11 columns wide. Empty text gives
// -1, and the column loop in AddFlatText then does nothing.
int TextColumns(const std::string& text) { return static_cast<int>(text.size()) * 6 - 1; }

void AddFlatText(Shape& s, const std::string& text, double step, int depth) {
    const int cols = TextColumns(text);
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (!TextPixel(text, c, r)) continue;
            // Centres the text on x = 0 and stands its bottom row on y = 0. For "HI" the columns
            // run from -5 to 5 steps, and row 0 lands 6 steps up.
            const glm::dvec3 p((c - (cols - 1) / 2.0) * step, (6 - r) * step, 0.0);
            s.AddStack(p, depth);
        }
    }
}

// The format must take one string and then up to two doubles. Integers such as depth are converted
// by the parameters, so they need %.0f and not %d. Text beyond 159 characters is cut off.
std::string Fmt(const char* format, const std::string& text, double a, double b) {
    char buf[160];
    std::snprintf(buf, sizeof buf, format, text.c_str(), a, b);
    return buf;
}

}  // namespace

void AddLetterFamilies(Candidates& out) {
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (char ch : letters) {
        for (int depth = 2; depth <= 4; ++depth) {
            for (double step : {2.1, 2.3}) {
                Shape s;
                s.Family = "letter";
                s.Variant = Fmt("%s, %.0f deep, step %.1f", std::string(1, ch), depth, step);
                AddFlatText(s, std::string(1, ch), step, depth);
                out.push_back(std::move(s));
            }
        }
    }
    const std::string digits = "0123456789";
    for (char ch : digits) {
        for (int depth = 2; depth <= 3; ++depth) {
            for (double step : {2.1, 2.3}) {
                Shape s;
                s.Family = "number";
                s.Variant = Fmt("%s, %.0f deep, step %.1f", std::string(1, ch), depth, step);
                AddFlatText(s, std::string(1, ch), step, depth);
                out.push_back(std::move(s));
            }
        }
    }
    const char* words[] = {"HI", "GO", "OK", "UP", "NO", "YO", "OH", "WE", "MY", "ME", "BE", "DO", "SO",
                           "TO", "AT", "IT", "US", "OX", "AM", "AN", "BY", "HE", "IF", "IN", "OF", "ON",
                           "OR", "JO", "AH", "HA", "10", "12", "21", "33", "42", "77", "88", "99"};
    for (const char* w : words) {
        const std::string text = w;
        // The list mixes words with numbers, and the first character alone picks the family: "42"
        // is a number, "HI" a word.
        const bool number = text[0] >= '0' && text[0] <= '9';
        for (int depth = 1; depth <= 5; ++depth) {
            for (double step : {2.0, 2.1}) {
                Shape s;
                s.Family = number ? "number" : "word";
                s.Variant = Fmt("%s, %.0f deep, step %.1f", text, depth, step);
                AddFlatText(s, text, step, depth);
                out.push_back(std::move(s));
            }
        }
    }
    // Four letters wrapped round a drum, reading left to right from outside.
    const char* drumWords[] = {"PLAY", "GAME", "TILE", "STAR", "LOVE", "JADE", "LUCK", "GOOD", "COOL", "WISH",
                               "HOPE", "MOON", "ZOOM", "CUBE", "KING", "FROG", "TREE", "BIRD", "FISH", "LION",
                               "BEAR", "WOLF", "DUCK", "CAKE", "GOLD", "RUBY", "MINT", "ROSE", "SNOW", "RAIN",
                               "WIND", "FIRE", "ROCK", "WAVE", "HERO", "EPIC", "JAZZ", "QUIZ", "YEAR", "VIEW"};
    for (const char* w : drumWords) {
        for (double step : {2.3, 2.45}) {
            for (int walls = 1; walls <= 2; ++walls) {
                Shape s;
                const std::string text = w;
                s.Family = "word drum";
                s.Variant =
                    Fmt("%s, tiles %.2f apart", text, step, 0) + (walls == 2 ? ", letters two tiles thick" : "");
                // Unlike TextColumns this keeps the gap after the last letter, because on a closed
                // drum the last letter meets the first. Four letters make 24 columns.
                const int cols = static_cast<int>(text.size()) * 6;
                // The circumference is cols * step, so neighbouring columns lie one step apart
                // along the arc: 24 * 2.3 / (2 * pi) is about 8.79.
                const double radius = cols * step / (2.0 * kPi);
                for (int r = 0; r < 7; ++r) {
                    for (int c = 0; c < cols; ++c) {
                        if (!TextPixel(text, c, r)) continue;
                        // With 24 columns each one turns 15 degrees. Taking off two columns puts
                        // column 2, the middle of the first letter, at heading 0.
                        const glm::dvec3 dir = Heading(360.0 * c / cols - 360.0 / cols * 2.0);
                        // Rows are kStep apart whatever the step is, which widens only the spacing
                        // round the drum.
                        s.Add(dir * radius + glm::dvec3(0, (6 - r) * kStep, 0), dir);
                        // The inner wall repeats the letter for those looking in from above.
                        if (walls == 2) s.Add(dir * (radius - kStep) + glm::dvec3(0, (6 - r) * kStep, 0), -dir);
                    }
                }
                out.push_back(std::move(s));
            }
        }
    }
}

}  // namespace levelgen
