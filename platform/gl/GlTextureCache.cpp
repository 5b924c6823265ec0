#include "platform/gl/GlTextureCache.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Texture.h"

namespace platform::gl {

namespace {

constexpr int kStyleLayers = 36;  // a style's 34 faces and the body, with room to spare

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

namespace {

// The finest mip level that drawing a picture of this size at `footprint` samples: the level of
// detail of its least shrunk use, rounded down (a hair under, for the renderer's rounding).
int FinestNeeded(int width, int height, engine::Vector2 footprint) {
    const float texels = std::max(footprint.x * static_cast<float>(width), footprint.y * static_cast<float>(height));
    if (texels < 2.0f) return 0;
    const int level = static_cast<int>(std::floor(std::log2(texels * 0.999f)));
    return std::clamp(level, 0, MipLevels(width, height) - 1);
}

Image WhitePicture() {
    Image img;
    img.width = img.height = 1;
    img.rgba = {255, 255, 255, 255};
    return img;
}

Image DotPicture() {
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
    return img;
}

}  // namespace

TextureCache::~TextureCache() { Release(); }

void TextureCache::Release() {
    for (auto& [file, picture] : byFile_)
        if (picture.texture) glDeleteTextures(1, &picture.texture);
    if (white_) glDeleteTextures(1, &white_);
    if (dot_) glDeleteTextures(1, &dot_);
    DeleteArray();
    byFile_.clear();
    byTexture_.clear();
    pending_.clear();
    failed_.clear();
    white_ = dot_ = 0;
    dotWanted_ = false;
}

void TextureCache::DeleteArray() {
    if (array_) glDeleteTextures(1, &array_);
    array_ = 0;
    layers_ = capacity_ = layerSize_ = 0;
    layerByFile_.clear();
    newLayers_.clear();
    pendingLayers_.clear();
    for (auto& [texture, e] : byTexture_) e.layer = -2;
}

void TextureCache::BeginScene() {
    for (auto& [file, picture] : byFile_)
        if (picture.state == State::Uploaded) picture.state = State::ToRelease;
    if (array_) arrayState_ = State::ToRelease;
}

int TextureCache::ReleaseUnused() {
    int released = 0;
    for (auto it = byFile_.begin(); it != byFile_.end();) {
        if (it->second.state != State::ToRelease) {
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
    if (array_ && arrayState_ == State::ToRelease) {
        DeleteArray();
        ++released;
    }
    return released;
}

int TextureCache::pictureCount() const {
    int n = 0;
    for (const auto& [file, picture] : byFile_) n += picture.texture != 0;
    return n;
}

std::string TextureCache::SourceOf(const engine::Texture* texture) {
    std::string path = engine::Resources::AssetFile(texture->file);
    if (texture->frame.empty()) return path;
    std::string frame = engine::Resources::AssetFile(texture->frame);
    std::string source = frame + '\n' + path + '\n' + std::to_string(texture->frameInset);
    framed_.try_emplace(source, Framed{std::move(frame), std::move(path), texture->frameInset});
    return source;
}

bool TextureCache::Load(const std::string& source, Image& out) {
    if (failed_.count(source)) return false;
    auto inlay = framed_.find(source);
    if (inlay != framed_.end()) {
        // Without its picture the frame is still shown, as a surface missing its picture would be.
        auto frame = framesRead_.find(inlay->second.base);
        if (frame == framesRead_.end()) {
            Image read;
            if (!Load(inlay->second.base, read)) return false;
            frame = framesRead_.emplace(inlay->second.base, std::move(read)).first;
        }
        out = frame->second;
        Image overlay;
        if (Load(inlay->second.overlay, overlay)) out = Inlay(out, overlay, inlay->second.inset);
        return true;
    }
    std::string error;
    if (!LoadImage(source, out, &error)) {
        failed_.insert(source);
        engine::Log::Info("Picture not loaded: " + source + " (" + error + ")");
        return false;
    }
    return true;
}

TextureCache::Entry& TextureCache::EntryFor(const engine::Texture* texture) {
    Entry& e = byTexture_[texture];
    // A new texture may reuse a freed one's address: the file tells them apart.
    if (e.file != texture->file || e.frame != texture->frame || e.frameInset != texture->frameInset) {
        e.file = texture->file;
        e.frame = texture->frame;
        e.frameInset = texture->frameInset;
        e.picture = nullptr;
        e.layer = -2;
    }
    return e;
}

const TextureCache::Entry* TextureCache::Find(const engine::Texture* texture) const {
    if (!texture) return nullptr;
    auto it = byTexture_.find(texture);
    if (it == byTexture_.end()) return nullptr;
    const Entry& e = it->second;
    return e.file != texture->file || e.frame != texture->frame || e.frameInset != texture->frameInset ? nullptr : &e;
}

void TextureCache::Want(const engine::Texture* texture, engine::Vector2 footprint) {
    if (!texture) return;
    Entry& e = EntryFor(texture);
    if (!e.picture) {
        std::string path = SourceOf(texture);
        auto [it, added] = byFile_.try_emplace(path);
        Picture& p = it->second;
        if (added) {
            p.path = std::move(path);
            if (failed_.count(p.path)) p.state = State::Unreadable;
            else pending_.push_back(&p);
        }
        e.picture = &p;
    }
    Picture& p = *e.picture;
    switch (p.state) {
        case State::Unreadable: return;
        case State::Wanted: p.footprints.push_back(footprint); return;
        case State::ToRelease: p.state = State::Uploaded; [[fallthrough]];
        case State::Uploaded:
        case State::ToUpdate: {
            const int need = FinestNeeded(p.width, p.height, footprint);
            if (need >= p.base) return;
            if (p.state == State::ToUpdate) {
                p.wantedBase = std::min(p.wantedBase, need);
                return;
            }
            p.state = State::ToUpdate;
            p.wantedBase = need;
            pending_.push_back(&p);
        }
    }
}

void TextureCache::WantLayer(const engine::Texture* texture) {
    if (!texture) return;
    Entry& e = EntryFor(texture);
    if (e.layer >= 0) arrayState_ = State::Uploaded;
    if (e.layer != -2) return;
    std::string path = SourceOf(texture);
    auto known = layerByFile_.find(path);
    if (known != layerByFile_.end()) {
        arrayState_ = State::Uploaded;
        e.layer = known->second;
        return;
    }
    if (failed_.count(path)) {
        e.layer = -1;
        return;
    }
    if (std::find(newLayers_.begin(), newLayers_.end(), path) == newLayers_.end()) newLayers_.push_back(path);
    e.layer = -3;
    pendingLayers_.push_back({&e, std::move(path)});
}

bool TextureCache::Upload() {
    const bool work =
        !white_ || (dotWanted_ && !dot_) || !pending_.empty() || !newLayers_.empty() || !pendingLayers_.empty();
    if (!white_) white_ = UploadTexture(WhitePicture(), false);
    if (dotWanted_ && !dot_) dot_ = UploadTexture(DotPicture(), true);
    UploadPictures();
    UploadLayers();
    framesRead_.clear();
    return work;
}

void TextureCache::UploadPicture(Picture& p, Image& img, int base) {
    p.width = img.width;
    p.height = img.height;
    p.base = base;
    for (int l = 0; l < base; ++l) img = HalfSize(img);
    // The halved picture's own chain is the full one's from `base` on, sampled the same.
    p.texture = UploadTexture(img, true);
}

void TextureCache::UploadPictures() {
    for (Picture* p : pending_) {
        Image img;
        if (p->state == State::Wanted) {
            if (!Load(p->path, img)) {
                p->state = State::Unreadable;
            } else {
                int base = MipLevels(img.width, img.height);
                for (engine::Vector2 f : p->footprints) base = std::min(base, FinestNeeded(img.width, img.height, f));
                UploadPicture(*p, img, base);
                p->state = State::Uploaded;
            }
            p->footprints = {};
        } else if (p->state == State::ToUpdate) {
            // Drawn larger than what is in hand: the file again, with the finer levels.
            if (Load(p->path, img)) {
                glDeleteTextures(1, &p->texture);
                UploadPicture(*p, img, p->wantedBase);
            }
            p->state = State::Uploaded;
        }
    }
    pending_.clear();
}

void TextureCache::UploadLayers() {
    if (!newLayers_.empty()) {
        // Made once for the pictures a frame shows, rather than grown as they arrive. Faces that
        // come into view later (a board flying in shows a few more each frame) double it, up to
        // room for a whole style of faces and the body: a small board keeps an array near its
        // size, a large one is filled again from the files only a few times.
        const int wanted = layers_ + static_cast<int>(newLayers_.size());
        const int grown = std::max(wanted, std::min(2 * capacity_, kStyleLayers));
        if (array_ && wanted > capacity_) GrowArray(grown);
        for (const std::string& path : newLayers_) {
            Image img;
            if (!Load(path, img)) continue;
            if (layerSize_ == 0) layerSize_ = std::clamp(std::max(img.width, img.height), 16, 512);
            if (layers_ == capacity_) GrowArray(std::max(grown, layers_ + 1));
            UploadLayer(layers_, img);
            layerByFile_.emplace(path, layers_++);
            arrayState_ = State::Uploaded;
        }
        newLayers_.clear();
    }
    for (auto& [entry, path] : pendingLayers_) {
        auto it = layerByFile_.find(path);
        entry->layer = it == layerByFile_.end() ? -1 : it->second;
    }
    pendingLayers_.clear();
}

GLuint TextureCache::Get(const engine::Texture* texture) const {
    const Entry* e = Find(texture);
    return e && e->picture && e->picture->texture ? e->picture->texture : white_;
}

int TextureCache::Layer(const engine::Texture* texture) const {
    const Entry* e = Find(texture);
    return e && e->layer >= 0 ? e->layer : -1;
}

TextureCache::State TextureCache::StateOf(const engine::Texture* texture) const {
    const Entry* e = Find(texture);
    return e && e->picture ? e->picture->state : State::Wanted;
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
        if (Load(path, img)) UploadLayer(layer, img);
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

}  // namespace platform::gl
