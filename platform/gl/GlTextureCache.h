#pragma once
#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "platform/gl/GlImage.h"

namespace engine {
class Texture;
}

namespace platform::gl {

// Pictures on the GPU. Plain textures for sprites and meshes; the pictures of custom shaders go
// into the layers of one texture array, so a whole board draws with one binding.
//
// Files are read in one step before a frame draws: the frame's draws and quads say what they
// show (Want, WantLayer), then Upload decodes and uploads it; while drawing, Get and Layer only
// look up what is there. Each picture is in one State. A picture that cannot be read is logged
// once and drawn as plain colour.
class TextureCache {
public:
    enum class State : uint8_t {
        Wanted,      // asked for, not read yet
        Uploaded,    // on the GPU as it is drawn
        ToUpdate,    // on the GPU, but drawn larger than its finest level there: read again
        ToRelease,   // not asked for since the scene began: deleted by ReleaseUnused
        Unreadable,  // its file cannot be read
    };

    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A 2D texture of the picture is wanted. `footprint` is the least the picture is shrunk
    // where it is drawn, in texture coordinates per screen pixel along the screen's axes (each
    // the larger of x and y); zero when not known. Mip levels finer than that use samples are
    // left out, and read again once a draw needs them: a 1024-pixel picture drawn at 450 pixels
    // is kept at 512.
    void Want(const engine::Texture* texture, engine::Vector2 footprint = {0.0f, 0.0f});
    // A layer of the array is wanted for the picture.
    void WantLayer(const engine::Texture* texture);
    // The soft dot of particles without a texture is wanted.
    void WantDot() { dotWanted_ = true; }
    // Reads and uploads what was wanted since the last call: the array is made (or grown) once
    // for all of its new layers. False when there was nothing to do: every picture is as before.
    bool Upload();

    // While drawing. The picture's texture; the white one when it has none.
    GLuint Get(const engine::Texture* texture) const;
    // The picture's layer in the array; -1 when it has none.
    int Layer(const engine::Texture* texture) const;
    GLuint LayerArray() const { return array_; }
    GLuint White() const { return white_; }
    // A soft round dot, the look of particles without a texture (0 until wanted).
    GLuint Dot() const { return dot_; }
    // Of the picture's 2D texture; Wanted for a picture never asked for.
    State StateOf(const engine::Texture* texture) const;
    int layerCapacity() const { return capacity_; }

    // A scene change: what is not asked for from here on is to release.
    void BeginScene();
    // Deletes the pictures (and the array) to release; they are read again when next asked
    // for. Returns how many went.
    int ReleaseUnused();
    // Pictures with a 2D texture.
    int pictureCount() const;

    void Release();

private:
    struct Picture {
        std::string path;
        State state = State::Wanted;
        GLuint texture = 0;
        int width = 0, height = 0;                // of the picture's file
        int base = 0;                             // the finest level uploaded, 0 for the file's own size
        int wantedBase = 0;                       // ToUpdate: the finest level to upload
        std::vector<engine::Vector2> footprints;  // Wanted: where it is drawn
    };
    struct Entry {
        std::string file, frame;  // the texture's, to tell a new texture at a freed one's address
        float frameInset = 0.0f;
        Picture* picture = nullptr;  // in byFile_; null until wanted
        int layer = -2;              // -2 not asked for yet; -3 asked for, in the next Upload
    };
    Entry& EntryFor(const engine::Texture* texture);
    const Entry* Find(const engine::Texture* texture) const;
    // The name its picture is known by here: the file's path, or for a framed picture both
    // paths and the inset (remembered in framed_ for Load).
    std::string SourceOf(const engine::Texture* texture);
    bool Load(const std::string& source, Image& out);
    void UploadPictures();
    void UploadLayers();
    // Uploads the picture's levels from `base` on.
    static void UploadPicture(Picture& p, Image& img, int base);
    void GrowArray(int capacity);
    void UploadLayer(int layer, const Image& img);
    void DeleteArray();

    std::unordered_map<const engine::Texture*, Entry> byTexture_;
    std::unordered_map<std::string, Picture> byFile_;
    std::vector<Picture*> pending_;  // Wanted or ToUpdate
    std::unordered_map<std::string, int> layerByFile_;
    std::vector<std::string> newLayers_;                         // files wanted as layers, not in the array yet
    std::vector<std::pair<Entry*, std::string>> pendingLayers_;  // entries waiting for them, with their files
    std::unordered_set<std::string> failed_;
    struct Framed {
        std::string base, overlay;  // the frame, the picture in it
        float inset = 0.0f;
    };
    std::unordered_map<std::string, Framed> framed_;
    // Frames read during one Upload: every face of a style shares one body, read once.
    std::unordered_map<std::string, Image> framesRead_;
    GLuint white_ = 0;
    GLuint dot_ = 0;
    bool dotWanted_ = false;
    GLuint array_ = 0;
    State arrayState_ = State::Wanted;
    int layers_ = 0;
    int capacity_ = 0;
    int layerSize_ = 0;
};

// Uploads RGBA pixels with mipmaps.
GLuint UploadTexture(const Image& image, bool mipmaps = true);
// Uploads one channel (sampled as .r): a quarter of the memory of RGBA.
GLuint UploadCoverage(const Coverage& coverage, bool mipmaps = true);

}  // namespace platform::gl
