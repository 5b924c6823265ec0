#include "platform/gl/GlTextureCache.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Texture.h"

namespace platform::gl {

namespace {

// A clamped, linearly filtered 2D texture of tightly packed rows, with its mip levels made
// here rather than by glGenerateMipmap: a software renderer compiles drawing code for every
// new texture shape it generates mipmaps for, which costs start-up time and memory.
template <typename Picture, typename Pixels>
GLuint Upload(GLint internalFormat, GLenum format, const Picture& picture, Pixels pixels, bool mipmaps) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, picture.width, picture.height, 0, format, GL_UNSIGNED_BYTE,
                 (picture.*pixels).data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        Picture level = HalfSize(picture);
        for (int l = 1; l < MipLevels(picture.width, picture.height); ++l, level = HalfSize(level))
            glTexImage2D(GL_TEXTURE_2D, l, internalFormat, level.width, level.height, 0, format, GL_UNSIGNED_BYTE,
                         (level.*pixels).data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    return tex;
}

}  // namespace

GLuint UploadTexture(const Image& image, bool mipmaps) {
    return Upload(GL_RGBA8, GL_RGBA, image, &Image::rgba, mipmaps);
}

// Texts are drawn smaller than the atlas's glyphs too: with `mipmaps` they stay smooth.
GLuint UploadCoverage(const Coverage& coverage, bool mipmaps) {
    return Upload(GL_R8, GL_RED, coverage, &Coverage::alpha, mipmaps);
}

TextureCache::~TextureCache() { Release(); }

void TextureCache::Release() {
    for (auto& [file, picture] : byFile_) glDeleteTextures(1, &picture.texture);
    if (white_) glDeleteTextures(1, &white_);
    if (dot_) glDeleteTextures(1, &dot_);
    DeleteArray();
    byFile_.clear();
    byTexture_.clear();
    layerByFile_.clear();
    failed_.clear();
    white_ = dot_ = 0;
}

void TextureCache::DeleteArray() {
    if (array_) glDeleteTextures(1, &array_);
    array_ = 0;
    layers_ = capacity_ = layerSize_ = 0;
    layerByFile_.clear();
    for (auto& [texture, e] : byTexture_) e.layer = -2;
}

void TextureCache::BeginScene() { ++generation_; }

int TextureCache::ReleaseUnused() {
    int released = 0;
    for (auto it = byFile_.begin(); it != byFile_.end();) {
        if (it->second.used == generation_) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.texture);
        // Nothing may keep the picture, nor its name, which GL hands out again.
        for (auto& [texture, e] : byTexture_)
            if (e.picture == &it->second) e.picture = nullptr;
        it = byFile_.erase(it);
        ++released;
    }
    if (array_ && arrayUsed_ != generation_) {
        DeleteArray();
        ++released;
    }
    return released;
}

GLuint TextureCache::White() {
    if (!white_) {
        Image img;
        img.width = img.height = 1;
        img.rgba = {255, 255, 255, 255};
        white_ = UploadTexture(img, false);
    }
    return white_;
}

GLuint TextureCache::Dot() {
    if (!dot_) {
        Image img;
        img.width = img.height = 64;
        img.rgba.resize(64 * 64 * 4);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / 32.0f - 1.0f,
                      dy = (static_cast<float>(y) + 0.5f) / 32.0f - 1.0f;
                float r = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp(1.0f - r, 0.0f, 1.0f);
                a = a * a * (3.0f - 2.0f * a);
                uint8_t* p = img.rgba.data() + (y * 64 + x) * 4;
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(a * 255.0f);
            }
        dot_ = UploadTexture(img, true);
    }
    return dot_;
}

bool TextureCache::Load(const std::string& path, Image& out, bool greyIsCoverage) {
    if (failed_.count(path)) return false;
    std::string error;
    if (!LoadImage(path, out, &error, greyIsCoverage)) {
        failed_.insert(path);
        engine::Log::Info("Picture not loaded: " + path + " (" + error + ")");
        return false;
    }
    return true;
}

TextureCache::Entry& TextureCache::EntryFor(const engine::Texture* texture) {
    Entry& e = byTexture_[texture];
    // A new texture may reuse a freed one's address: the file tells them apart.
    if (e.file != texture->file) {
        e.file = texture->file;
        e.picture = nullptr;
        e.layer = -2;
    }
    return e;
}

namespace {

// The finest mip level that drawing a picture of this size at `footprint` samples: the level of
// detail of its least shrunk use, rounded down (a hair under, for the renderer's rounding).
int FinestNeeded(int width, int height, engine::Vector2 footprint) {
    const float texels = std::max(footprint.x * static_cast<float>(width), footprint.y * static_cast<float>(height));
    if (texels < 2.0f) return 0;
    const int level = static_cast<int>(std::floor(std::log2(texels * 0.999f)));
    return std::clamp(level, 0, MipLevels(width, height) - 1);
}

}  // namespace

void TextureCache::UploadPicture(Picture& p, Image& img, int base) {
    p.width = img.width;
    p.height = img.height;
    p.base = base;
    for (int l = 0; l < base; ++l) img = HalfSize(img);
    // The halved picture's own chain is the full one's from `base` on, sampled the same.
    p.texture = UploadTexture(img, true);
}

TextureCache::Picture* TextureCache::PictureFor(const std::string& path, bool greyIsCoverage,
                                                engine::Vector2 footprint) {
    auto it = byFile_.find(path);
    if (it != byFile_.end() && FinestNeeded(it->second.width, it->second.height, footprint) < it->second.base) {
        // Drawn larger than what is in hand: the file again, with the finer levels.
        Image img;
        if (Load(path, img, greyIsCoverage)) {
            glDeleteTextures(1, &it->second.texture);
            UploadPicture(it->second, img, FinestNeeded(img.width, img.height, footprint));
        }
    }
    if (it == byFile_.end()) {
        Image img;
        if (!Load(path, img, greyIsCoverage)) return nullptr;
        it = byFile_.emplace(path, Picture{}).first;
        UploadPicture(it->second, img, FinestNeeded(img.width, img.height, footprint));
    }
    it->second.used = generation_;
    return &it->second;
}

GLuint TextureCache::GetFile(const std::string& path, bool greyIsCoverage) {
    Picture* p = PictureFor(path, greyIsCoverage);
    return p ? p->texture : White();
}

GLuint TextureCache::Get(const engine::Texture* texture, engine::Vector2 footprint) {
    if (!texture) return White();
    Entry& e = EntryFor(texture);
    if (!e.picture || FinestNeeded(e.picture->width, e.picture->height, footprint) < e.picture->base)
        e.picture = PictureFor(engine::Resources::AssetFile(texture->file), false, footprint);
    if (!e.picture) return White();
    e.picture->used = generation_;
    return e.picture->texture;
}

void TextureCache::GrowArray(int capacity) {
    // A new array, filled again from the files: copying layers over would have the software
    // renderer compile drawing code for the copy.
    if (array_) glDeleteTextures(1, &array_);
    glGenTextures(1, &array_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, array_);
    glTexStorage3D(GL_TEXTURE_2D_ARRAY, MipLevels(layerSize_, layerSize_), GL_RGBA8, layerSize_, layerSize_, capacity);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    capacity_ = capacity;
    for (const auto& [path, layer] : layerByFile_) {
        Image img;
        if (Load(path, img, false)) UploadLayer(layer, img);
    }
}

void TextureCache::UploadLayer(int layer, const Image& img) {
    Image level = ResizeImage(img, layerSize_, layerSize_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, array_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Each layer brings its own mip levels: nothing is regenerated for the layers already there.
    for (int l = 0; l < MipLevels(layerSize_, layerSize_); ++l, level = HalfSize(level))
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, l, 0, 0, layer, level.width, level.height, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        level.rgba.data());
}

void TextureCache::ReserveLayersFor(const engine::render::DrawList& list) {
    std::vector<std::string> newLayers;  // the list's pictures not in the array yet
    auto count = [&](const engine::Texture* t) {
        if (!t) return;
        auto it = byTexture_.find(t);
        if (it != byTexture_.end() && it->second.file == t->file && it->second.layer != -2) return;
        std::string path = engine::Resources::AssetFile(t->file);
        if (layerByFile_.count(path) || failed_.count(path)) return;
        if (std::find(newLayers.begin(), newLayers.end(), path) == newLayers.end())
            newLayers.push_back(std::move(path));
    };
    for (const engine::render::MeshDraw& d : list.draws)
        if (d.shader == engine::ShaderKind::Tile) {
            count(d.texture);
            if (d.faceInset > 0.0f) count(d.faceTexture);
        }
    wanted_ = layers_ + static_cast<int>(newLayers.size());
    // Made once for the pictures a scene shows, rather than grown as they arrive; grown, it
    // makes room for a whole style of faces and the body.
    if (array_ && wanted_ > capacity_) GrowArray(std::max(wanted_, 36));
}

int TextureCache::Layer(const engine::Texture* texture) {
    if (!texture) return -1;
    Entry& e = EntryFor(texture);
    if (e.layer >= 0) arrayUsed_ = generation_;
    if (e.layer != -2) return e.layer;
    std::string path = engine::Resources::AssetFile(texture->file);
    auto known = layerByFile_.find(path);
    if (known != layerByFile_.end()) {
        arrayUsed_ = generation_;
        return e.layer = known->second;
    }
    Image img;
    if (!Load(path, img, false)) return e.layer = -1;
    if (layerSize_ == 0) layerSize_ = std::clamp(std::max(img.width, img.height), 16, 512);
    // One style of faces and the body fill the first size; a style switch doubles it.
    // Room for what this frame's draws asked for, else for a style's faces and the body.
    if (layers_ == capacity_) GrowArray(wanted_ > layers_ ? wanted_ : std::max(36, capacity_ * 2));
    UploadLayer(layers_, img);
    layerByFile_.emplace(path, layers_);
    arrayUsed_ = generation_;
    return e.layer = layers_++;
}

}  // namespace platform::gl
