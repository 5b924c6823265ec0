#pragma once
#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "platform/gl/GlImage.h"

namespace engine {
class Texture;
}

namespace platform::gl {

// Pictures on the GPU, loaded on first use. Plain textures for sprites and meshes; the tile
// pictures go into the layers of one texture array, so a whole board draws with one binding.
// A picture that cannot be read is logged once and drawn as plain colour.
class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A 2D texture for the picture; the white texture when it cannot be read. `footprint` is
    // the least the picture is shrunk where it is drawn, in texture coordinates per screen pixel
    // along the screen's axes (each the larger of x and y); zero when not known. Mip levels
    // finer than that use samples are left out, and loaded again once a draw needs them: a
    // 1024-pixel picture drawn at 450 pixels is kept at 512.
    GLuint Get(const engine::Texture* texture, engine::Vector2 footprint = {0.0f, 0.0f});
    GLuint GetFile(const std::string& path, bool greyIsCoverage = false);
    // The layer of the picture in the array, loading it if new; -1 when it cannot be read.
    int Layer(const engine::Texture* texture);
    GLuint LayerArray() const { return array_; }
    // Counts the tile pictures of the list not in the array yet, so that the array is made (or
    // grown) once for all of them; before the list's Layer calls.
    void ReserveLayersFor(const engine::render::DrawList& list);
    int layerCapacity() const { return capacity_; }

    // A scene change: what is not asked for from here on can go with ReleaseUnused.
    void BeginScene();
    // Deletes the pictures (and the tile array) not asked for since BeginScene; they load
    // again when next asked for. Returns how many went.
    int ReleaseUnused();
    int pictureCount() const { return static_cast<int>(byFile_.size()); }

    GLuint White();
    // A soft round dot, the look of particles without a texture.
    GLuint Dot();

    void Release();

private:
    struct Picture {
        GLuint texture = 0;
        unsigned used = 0;          // the scene generation it was last asked for in
        int width = 0, height = 0;  // of the picture's file
        int base = 0;               // the finest level uploaded, 0 for the file's own size
    };
    struct Entry {
        std::string file;
        Picture* picture = nullptr;  // in byFile_; null until loaded, or when it cannot be
        int layer = -2;              // -2 not tried yet
    };
    Entry& EntryFor(const engine::Texture* texture);
    bool Load(const std::string& path, Image& out, bool greyIsCoverage);
    // The loaded picture of the file, marked as asked for; null when it cannot be read.
    Picture* PictureFor(const std::string& path, bool greyIsCoverage, engine::Vector2 footprint = {0.0f, 0.0f});
    // Uploads the picture's levels from `base` on.
    static void UploadPicture(Picture& p, Image& img, int base);
    void GrowArray(int capacity);
    void UploadLayer(int layer, const Image& img);
    void DeleteArray();

    std::unordered_map<const engine::Texture*, Entry> byTexture_;
    std::unordered_map<std::string, Picture> byFile_;
    std::unordered_map<std::string, int> layerByFile_;
    std::unordered_set<std::string> failed_;
    GLuint white_ = 0;
    GLuint dot_ = 0;
    GLuint array_ = 0;
    int layers_ = 0;
    int capacity_ = 0;
    int layerSize_ = 0;
    unsigned generation_ = 0;
    unsigned arrayUsed_ = 0;
    int wanted_ = 0;  // layers the last reserved list needs
};

// Uploads RGBA pixels with mipmaps.
GLuint UploadTexture(const Image& image, bool mipmaps = true);
// Uploads one channel (sampled as .r): a quarter of the memory of RGBA.
GLuint UploadCoverage(const Coverage& coverage, bool mipmaps = true);

}  // namespace platform::gl
