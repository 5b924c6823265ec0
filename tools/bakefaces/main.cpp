// bakefaces: writes the face pictures of the three styles in both looks, the tile body
// pictures, a labelled contact sheet of all of them, and the licences of the fonts used.
#include <cstdio>
#include <exception>
#include <string>

#include "FaceTable.h"
#include "Tiles.h"
#include "kit/Manifest.h"
#include "kit/Palette.h"
#include "kit/Shapes.h"
#include "kit/Text.h"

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

Image contactSheet(const Image (&pics)[3][2][faces::kFaceCount], const Image (&bodies)[2], const Font& font) {
  const int cols = 17, cell = faces::kSize, gap = 6, label = 18, header = 34, margin = 16;
  const int rowH = cell + label + gap;
  const int blockH = header + 4 * rowH;  // two rows normal, two rows masked per style
  const int w = margin * 2 + cols * (cell + gap) - gap;
  const int h = margin * 2 + 3 * blockH + header + rowH;
  Image sheet(w, h);
  fillShape(sheet, roundRect(float(w) / 2, float(h) / 2, float(w) / 2, float(h) / 2, 0), pal::teal);
  const char* titles[3] = {"Mahjong", "Fruit", "Plants"};
  int y = margin;
  for (int s = 0; s < 3; ++s) {
    drawLabel(sheet, font, std::string(titles[s]) + "   (top: normal, bottom: masked)", 22, float(margin), float(y + 24),
              pal::goldLight, Align::Left);
    y += header;
    for (int look = 0; look < 2; ++look)
      for (int i = 0; i < faces::kFaceCount; ++i) {
        int r = i / cols, c = i % cols;
        int x0 = margin + c * (cell + gap), y0 = y + (look * 2 + r) * rowH;
        drawImage(sheet, pics[s][look][i], x0, y0);
        const faces::Face& f = (*faces::kStyles[size_t(s)].faces)[size_t(i)];
        std::string shortName = std::string(f.name).substr(6);
        std::string text = shortName + " " + f.what + " #" + std::to_string(faces::kFaceIds[size_t(i)]);
        drawLabel(sheet, font, text, 13, float(x0 + cell / 2), float(y0 + cell + 14), pal::ivoryLight);
      }
    y += 4 * rowH;
  }
  drawLabel(sheet, font, "Tile body (mjpng_xx): normal, masked", 22, float(margin), float(y + 24), pal::goldLight, Align::Left);
  y += header;
  for (int look = 0; look < 2; ++look) {
    int x0 = margin + look * (cell + gap);
    drawImage(sheet, bodies[look], x0, y);
    drawLabel(sheet, font, look ? "body masked" : "body", 13, float(x0 + cell / 2), float(y + cell + 14), pal::ivoryLight);
  }
  return sheet;
}

int run(int argc, char** argv) {
  Args args(argc, argv);
  const std::string out = args.get("out");
  Font symbols(args.get("symbols"));
  Font emoji(args.get("emoji"));
  Font label(args.get("label"));
  Fragment fragment;

  static Image pics[3][2][faces::kFaceCount];
  static Image bodies[2];
  for (int look = 0; look < 2; ++look) {
    const char* lookName = faces::kLooks[size_t(look)];
    for (int s = 0; s < 3; ++s) {
      const faces::Style& style = faces::kStyles[size_t(s)];
      for (int i = 0; i < faces::kFaceCount; ++i) {
        const faces::Face& f = (*style.faces)[size_t(i)];
        Image pic = style.mahjong ? faces::mahjongPicture(symbols, &label, f, look == 1) : faces::emojiPicture(emoji, f, look == 1);
        std::string res = resourcePath(lookName, style.folder, f.name);
        makeParentDirs(out + "/" + res + ".png");
        savePng(pic, out + "/" + res + ".png");
        fragment.add(res, res + ".png", kTexture,
                     {{"width", pic.w}, {"height", pic.h}, {"style", s}, {"look", look}, {"faceId", faces::kFaceIds[size_t(i)]}});
        pics[s][look][i] = std::move(pic);
      }
    }
    Image body = faces::bodyPicture(look == 1);
    std::string res = resourcePath(lookName, "Mahjong", faces::kBodyName);
    savePng(body, out + "/" + res + ".png");
    fragment.add(res, res + ".png", kTexture, {{"width", body.w}, {"height", body.h}, {"look", look}});
    bodies[look] = std::move(body);
  }

  savePng(contactSheet(pics, bodies, label), out + "/contact_sheet.png");
  fragment.add("contact_sheet", "contact_sheet.png", kPreview);

  // --license /usr/share/doc/fonts-x/copyright=fonts-x.txt
  for (const std::string& spec : args.all("license")) {
    size_t eq = spec.find('=');
    if (eq == std::string::npos) throw std::runtime_error("--license wants SOURCE=NAME, got " + spec);
    std::string file = "licenses/" + spec.substr(eq + 1);
    copyFile(spec.substr(0, eq), out + "/" + file);
    fragment.add(file, file, kLicense);
  }
  fragment.write(args.get("fragment"));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bakefaces: %s\n", e.what());
    return 1;
  }
}
