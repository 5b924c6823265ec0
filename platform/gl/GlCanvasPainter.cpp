/*
 * Turns a draw list of textured, coloured quads into OpenGL calls. Upload copies the list's
 * vertices into one buffer and keeps an index buffer long enough for them, and Draw then issues
 * ranges of that index buffer, so Upload has to come before Draw for the same list. Shader
 * programs and the glyph texture are made on first need by Use and FontTexture and kept for later
 * frames. Want works from the same runs but makes no GL call of its own and only informs the
 * texture cache.
 */
#include "platform/gl/GlCanvasPainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/ui/Font.h"
#include "platform/gl/AtlasFont.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlShaders.h"
#include "platform/gl/GlTextureCache.h"

namespace platform::gl {

using engine::render::QuadTexture;
using engine::render::QuadVertex;

CanvasPainter::~CanvasPainter() {
    if (!vao_) return;
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    for (Program& p : programs_)
        if (p.id) glDeleteProgram(p.id);
}

const CanvasPainter::Program* CanvasPainter::Use(Kind kind, std::string* error) {
    Program& p = programs_[kind];
    // A kind is untried, built or refused. Once refused, later calls return null and leave the
    // error text untouched, which is how Draw comes to log a refusal once and not in every frame.
    if (!p.id && !p.failed) {
        // All kinds share one pair of shader sources, and the define selects the variant: kGlyphs,
        // being 1, gives "#define QUAD_KIND 1".
        p.id = BuildProgram(kQuadVertexShader, kQuadFragmentShader, error,
                            "#define QUAD_KIND " + std::to_string(static_cast<int>(kind)) + "\n");
        p.failed = p.id == 0;
        if (p.failed) return nullptr;
        p.viewProj = glGetUniformLocation(p.id, "uViewProj");
        glUseProgram(p.id);
        // A sampler's value stays with its program, so setting it once is enough. The 0 matches
        // GL_TEXTURE0 in Draw, and the program has to be in use before the uniform can be set.
        glUniform1i(glGetUniformLocation(p.id, "uTexture"), 0);
    }
    if (!p.id) return nullptr;
    glUseProgram(p.id);
    return &p;
}

bool CanvasPainter::Init(std::string* error) {
    // The picture program now, so that a driver that refuses the source says so at start-up; the
    // others when first drawn.
    if (!Use(kPicture, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The element buffer binding is recorded in the vertex array, and each attribute pointer
    // records the array buffer bound when it is set. Draw therefore binds only vao_.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(kAttrUv);
    glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(kAttrColor);
    glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glBindVertexArray(0);
    return true;
}

void CanvasPainter::SetFont(std::shared_ptr<AtlasFont> font) {
    font_ = std::move(font);
    // The texture holds the former font's atlas. Setting it to zero makes FontTexture upload the
    // new one when glyphs are next drawn.
    if (fontTexture_) {
        glDeleteTextures(1, &fontTexture_);
        fontTexture_ = 0;
    }
}

GLuint CanvasPainter::FontTexture() {
    // Only the installed font's atlas matches the glyph rectangles texts are laid out with.
    if (!font_ || &engine::ui::Font::Current() != font_.get()) {
        if (!warnedNoFont_) engine::Log::Info("No glyph atlas installed: interface texts are not drawn");
        warnedNoFont_ = true;
        // Zero makes Draw pass over the glyph run.
        return 0;
    }
#ifdef __EMSCRIPTEN__
    // Under WebGL 2 (seen with SwiftShader) glyphs from the mipmapped atlas came out as opaque
    // black boxes; a page draws at the device's pixel ratio, near the atlas's own size, where mip
    // levels add little.
    constexpr bool kGlyphMipmaps = false;
#else
    constexpr bool kGlyphMipmaps = true;
#endif
    if (!fontTexture_) {
        fontTexture_ = UploadCoverage(font_->atlas(), kGlyphMipmaps);
        // The pixels can go only after the upload has read them; from here on the texture serves
        // every call until SetFont drops it.
        font_->ReleasePixels();
    }
    return fontTexture_;
}

void CanvasPainter::Upload(const engine::render::DrawList& list) {
    if (list.vertices.empty()) return;
    const size_t quads = list.vertices.size() / 4;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = list.vertices.size() * sizeof(QuadVertex);
    // The buffer never shrinks and at least doubles when it grows, so a slowly growing list seldom
    // reallocates: with 1000 bytes held and 1100 needed it becomes 2000. The null pointer only
    // reserves the space, and the call below fills it.
    if (bytes > capacity_) {
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.vertices.data());
    // The index pattern does not depend on the list's contents, so it is rewritten only when a
    // list has more quads than the buffer covers.
    if (quads > indexCapacity_) {
        const size_t capacity = std::max(quads, indexCapacity_ * 2);
        std::vector<uint32_t> indices(capacity * 6);
        for (uint32_t q = 0; q < capacity; ++q) {
            // Two triangles share the diagonal from corner 0 to corner 2. Quad 2 owns vertices 8
            // to 11 and writes 8, 9, 10, 8, 10, 11 from index 12 on.
            const uint32_t b = q * 4;
            uint32_t* p = &indices[q * 6];
            p[0] = b;
            p[1] = b + 1;
            p[2] = b + 2;
            p[3] = b;
            p[4] = b + 2;
            p[5] = b + 3;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        indexCapacity_ = capacity;
    }
    // Unbinding keeps a later element buffer binding elsewhere from replacing ibo_ in this vertex
    // array.
    glBindVertexArray(0);
}

namespace {

// How little a run's picture is shrunk on the screen: texture coordinates per pixel along the
// screen's axes (the larger of x and y), the least over its quads; zero if none has an area.
engine::Vector2 Footprint(const engine::render::DrawList& list, const engine::render::QuadRun& run) {
    // The largest float marks that no quad with an area has been met; the test after the loop
    // turns it into zero.
    float u = std::numeric_limits<float>::max(), v = u;
    for (uint32_t q = run.firstQuad; q < run.firstQuad + run.quadCount; ++q) {
        const QuadVertex* c = &list.vertices[static_cast<size_t>(q) * 4];
        // Two sides from the first corner, on the screen and in the picture.
        const engine::Vector2 e1 = engine::Vector2(c[1].position) - engine::Vector2(c[0].position),
                              e2 = engine::Vector2(c[3].position) - engine::Vector2(c[0].position);
        const engine::Vector2 t1 = c[1].uv - c[0].uv, t2 = c[3].uv - c[0].uv;
        const float det = e1.x * e2.y - e1.y * e2.x;
        // The determinant is the signed area spanned by the two sides. Near zero the division
        // below would blow up, so such a quad has no say.
        if (std::abs(det) < 1e-6f) continue;
        // Solves for the change in texture coordinates per screen pixel. With sides (64, 0) and
        // (0, 32) showing the whole picture, det is 2048, dudx is 32 / 2048 = 1/64 and dvdy is 64
        // / 2048 = 1/32.
        const float dudx = (t1.x * e2.y - t2.x * e1.y) / det, dudy = (t2.x * e1.x - t1.x * e2.x) / det;
        const float dvdx = (t1.y * e2.y - t2.y * e1.y) / det, dvdy = (t2.y * e1.x - t1.y * e2.x) / det;
        // Taking both screen axes keeps the measure meaningful for a quad turned by 90 degrees,
        // where u runs along y. The minimum lets the quad that shows the picture largest decide.
        u = std::min(u, std::max(std::abs(dudx), std::abs(dudy)));
        v = std::min(v, std::max(std::abs(dvdx), std::abs(dvdy)));
    }
    if (u == std::numeric_limits<float>::max()) return {0.0f, 0.0f};
    return {u, v};
}

}  // namespace

void CanvasPainter::Want(const engine::render::DrawList& list, TextureCache& textures) {
    const uint32_t interface = list.firstInterfaceRun, interfaceEnd = interface + list.interfaceRunCount;
    for (uint32_t r = 0; r < list.runs.size(); ++r) {
        const engine::render::QuadRun& run = list.runs[r];
        if (run.texture.kind == QuadTexture::Kind::Dot) textures.WantDot();
        if (run.texture.kind != QuadTexture::Kind::Picture) continue;
        const bool inPixels = r >= interface && r < interfaceEnd;
        // Outside the interface the size in pixels depends on the view matrix, which is not at
        // hand here, so zero is passed, as for a run without area.
        textures.Want(run.texture.picture, inPixels ? Footprint(list, run) : engine::Vector2(0.0f));
    }
}

void CanvasPainter::Draw(const engine::render::DrawList& list, uint32_t first, uint32_t count,
                         const engine::Matrix4& viewProj, const TextureCache& textures, FrameStats& stats) {
    if (count == 0) return;
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    // Each program takes this call's matrix the first time a run uses it.
    bool matrixSet[kKinds] = {};
    for (uint32_t r = first; r < first + count && r < list.runs.size(); ++r) {
        const engine::render::QuadRun& run = list.runs[r];
        GLuint texture = 0;
        Kind kind = kPicture;
        switch (run.texture.kind) {
            case QuadTexture::Kind::Picture: texture = textures.Get(run.texture.picture); break;
            case QuadTexture::Kind::Glyphs:
                texture = FontTexture();
                kind = kGlyphs;
                break;
            case QuadTexture::Kind::White: kind = kPlain; break;
            case QuadTexture::Kind::Dot: texture = textures.Dot(); break;
        }
        // A run whose texture is not available is left out before its program is asked for. A
        // plain run needs no texture.
        if (!texture && kind != kPlain) continue;
        std::string error;
        const Program* program = Use(kind, &error);
        if (!program) {
            if (!error.empty()) engine::Log::Info("A quad program was refused, its runs are left out: " + error);
            continue;
        }
        if (!matrixSet[kind]) {
            glUniformMatrix4fv(program->viewProj, 1, GL_FALSE, &viewProj[0][0]);
            matrixSet[kind] = true;
        }
        // An opaque plain colour covers what lies below exactly as blended: drawn without
        // blending, a software renderer neither reads nor mixes what it covers.
        bool opaque = kind == kPlain && !run.additive;
        // A single vertex below full alpha brings blending back, because colours are interpolated
        // across the quad.
        for (uint32_t v = run.firstQuad * 4; opaque && v < (run.firstQuad + run.quadCount) * 4; ++v)
            opaque = list.vertices[v].color.a >= 1.0f;
        if (opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            // Both modes weigh the source by its alpha, but the additive one keeps all of what
            // lies below: white at alpha 0.25 over grey 0.5 gives 0.75 added and 0.625 blended.
            glBlendFunc(GL_SRC_ALPHA, run.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        }
        if (texture) glBindTexture(GL_TEXTURE_2D, texture);
        // With an element buffer bound the last argument is a byte offset: a run starting at quad
        // 10 skips 60 indices, or 240 bytes.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(run.firstQuad) * 6 * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.quads += static_cast<int>(run.quadCount);
    }
    // An opaque last run would otherwise leave blending off for whatever is drawn next.
    glEnable(GL_BLEND);
}

}  // namespace platform::gl
