#pragma once
#include <GLES3/gl3.h>

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/render/DrawList.h"

namespace platform::gl {

class AtlasFont;
class TextureCache;
struct FrameStats;

// Draws the list's quads (sprites, texts, particles and the interface): all of a frame's quads in
// one upload, then runs of them, one call per run.
class CanvasPainter {
public:
    CanvasPainter() = default;
    ~CanvasPainter();
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

    bool Init(std::string* error);
    void SetFont(std::shared_ptr<AtlasFont> font);
    // Tells the cache what pictures the list's runs show: those of the interface, which is in
    // screen pixels, at the size they are shown at.
    static void Want(const engine::render::DrawList& list, TextureCache& textures);
    void Upload(const engine::render::DrawList& list);
    // Runs [first, first + count) with blending; texts only where the glyph atlas is installed.
    void Draw(const engine::render::DrawList& list, uint32_t first, uint32_t count, const engine::Matrix4& viewProj,
              const TextureCache& textures, FrameStats& stats);

private:
    // The program for each kind of run: a picture, glyphs, a plain colour.
    enum Kind : uint8_t { kPicture, kGlyphs, kPlain, kKinds };
    struct Program {
        GLuint id = 0;
        GLint viewProj = -1;
        bool failed = false;  // refused once: not tried again every frame
    };
    GLuint FontTexture();
    // Null when the driver refused it.
    const Program* Use(Kind kind, std::string* error);

    Program programs_[kKinds];
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t capacity_ = 0, indexCapacity_ = 0;
    std::shared_ptr<AtlasFont> font_;
    GLuint fontTexture_ = 0;
    bool warnedNoFont_ = false;
};

}  // namespace platform::gl
