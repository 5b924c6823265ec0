// bakefaces: writes the face pictures of every style, the tile body picture, a labelled
// contact sheet of all of them, and the licences of the fonts used.
#include <filesystem>
#include <string>

#include "FaceTable.h"
#include "Tiles.h"
#include "kit/Manifest.h"
#include "kit/Palette.h"
#include "kit/Shapes.h"
#include "kit/Text.h"
#include "state/FaceNames.h"

using namespace bake;
namespace pal = bake::palette;

namespace {

std::string resourcePath(const char* look, const char* folder, const char* name) {
    return std::string("Cells/Material/") + look + "/" + folder + "/" + name;
}

void drawLabel(Image& img, const Font& font, const std::string& text, float px, float x, float y, Color c,
               Align align = Align::Center) {
    drawText(img, font, text, px, x, y, solid(c), align);
}

Image contactSheet(const Image (&pics)[state::kStyleCount][faces::kFaceCount], const Image& body, const Font& font) {
    // Each style: its faces at full size with their names, then all of them at 44 pixels, about
    // the size of a tile on a phone, where they must still be told apart.
    const int cols = 17, cell = faces::kSize, gap = 6, label = 18, header = 34, margin = 16, small = 44;
    const int rowH = cell + label + gap;
    const int blockH = header + 2 * rowH + small + gap;
    const int w = margin * 2 + cols * (cell + gap) - gap;
    const int h = margin * 2 + state::kStyleCount * blockH + header + rowH;
    Image sheet(w, h);
    fillShape(sheet, roundRect(float(w) / 2, float(h) / 2, float(w) / 2, float(h) / 2, 0), pal::teal);
    int y = margin;
    for (int s = 0; s < state::kStyleCount; ++s) {
        drawLabel(
            sheet, font,
            std::string(state::kFaceStyles[size_t(s)].title) + "   (the selected look is drawn by the game over these)",
            22, float(margin), float(y + 24), pal::goldLight, Align::Left);
        y += header;
        for (int i = 0; i < faces::kFaceCount; ++i) {
            int r = i / cols, c = i % cols;
            int x0 = margin + c * (cell + gap), y0 = y + r * rowH;
            drawImage(sheet, pics[s][i], x0, y0);
            const faces::Face& f = (*faces::kStyles[size_t(s)].faces)[size_t(i)];
            std::string shortName = std::string(f.name).substr(6);
            std::string text = shortName + " " + (*state::kFaceNames[size_t(s)])[size_t(i)].english + " #" +
                               std::to_string(faces::kFaceIds[size_t(i)]);
            drawLabel(sheet, font, text, 13, float(x0 + cell / 2), float(y0 + cell + 14), pal::ivoryLight);
        }
        y += 2 * rowH;
        for (int i = 0; i < faces::kFaceCount; ++i)
            drawImage(sheet, resized(pics[s][i], small, small), margin + i * (small + 4), y);
        y += small + gap;
    }
    drawLabel(sheet, font, "Tile body (mjpng_xx)", 22, float(margin), float(y + 24), pal::goldLight, Align::Left);
    y += header;
    drawImage(sheet, body, margin, y);
    drawLabel(sheet, font, "body", 13, float(margin + cell / 2), float(y + cell + 14), pal::ivoryLight);
    return sheet;
}

int run(int argc, char** argv) {
    Args args(argc, argv);
    const std::string out = args.get("out");
    Font symbols(args.get("symbols"));
    Font emoji(args.get("emoji"));
    Font label(args.get("label"));
    Fragment fragment;

    // Older builds baked a picture of the selected look too; the tile shader draws it now, and a
    // picture left over would be shipped for nothing.
    std::filesystem::remove_all(out + "/Cells/Material/Mask");
    static Image pics[state::kStyleCount][faces::kFaceCount];
    for (int s = 0; s < state::kStyleCount; ++s) {
        const faces::Style& style = faces::kStyles[size_t(s)];
        for (int i = 0; i < faces::kFaceCount; ++i) {
            const faces::Face& f = (*style.faces)[size_t(i)];
            Image pic = style.mahjong ? faces::mahjongPicture(symbols, &label, f) : faces::emojiPicture(emoji, f);
            std::string res = resourcePath(faces::kLook, style.folder, f.name);
            makeParentDirs(out + "/" + res + ".png");
            savePng(pic, out + "/" + res + ".png");
            fragment.add(res, res + ".png", kTexture,
                         {{"width", pic.w}, {"height", pic.h}, {"style", s}, {"faceId", faces::kFaceIds[size_t(i)]}});
            pics[s][i] = std::move(pic);
        }
    }
    Image body = faces::bodyPicture();
    std::string res = resourcePath(faces::kLook, "Mahjong", faces::kBodyName);
    savePng(body, out + "/" + res + ".png");
    fragment.add(res, res + ".png", kTexture, {{"width", body.w}, {"height", body.h}});

    savePng(contactSheet(pics, body, label), out + "/contact_sheet.png");
    fragment.add("contact_sheet", "contact_sheet.png", kPreview);

    // --license /usr/share/doc/fonts-x/copyright=fonts-x.txt
    addLicenses(fragment, args, out);
    fragment.write(args.get("fragment"));
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return runTool("bakefaces", run, argc, argv); }
