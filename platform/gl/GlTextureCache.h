#pragma once
#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>
#include <unordered_set>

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

    // A 2D texture for the picture; the white texture when it cannot be read.
    GLuint Get(const engine::Texture* texture);
    GLuint GetFile(const std::string& path, bool greyIsCoverage = false);
    // The layer of the picture in the array, loading it if new; -1 when it cannot be read.
    int Layer(const engine::Texture* texture);
    GLuint LayerArray() const { return array_; }

    GLuint White();
    // A soft round dot, the look of particles without a texture.
    GLuint Dot();

    // Rebuilds the array's mipmaps after new layers arrived; once per frame at most.
    void Flush();
    void Release();

private:
    struct Entry {
        std::string file;
        GLuint texture = 0;
        int layer = -2;  // -2 not tried yet
    };
    Entry& EntryFor(const engine::Texture* texture);
    bool Load(const std::string& path, Image& out, bool greyIsCoverage);
    void GrowArray(int capacity);

    std::unordered_map<const engine::Texture*, Entry> byTexture_;
    std::unordered_map<std::string, GLuint> byFile_;
    std::unordered_map<std::string, int> layerByFile_;
    std::unordered_set<std::string> failed_;
    GLuint white_ = 0;
    GLuint dot_ = 0;
    GLuint array_ = 0;
    int layers_ = 0;
    int capacity_ = 0;
    int layerSize_ = 0;
    bool arrayDirty_ = false;
};

// Uploads RGBA pixels with mipmaps.
GLuint UploadTexture(const Image& image, bool mipmaps = true);
// Uploads one channel (sampled as .r): a quarter of the memory of RGBA.
GLuint UploadCoverage(const Coverage& coverage, bool mipmaps = true);

}  // namespace platform::gl
