#include "platform/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/ParticleSystem.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/gl/AtlasFont.h"
#include "platform/gl/GlShaders.h"

namespace platform::gl {

using engine::Matrix4;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

// Light from over the viewer's left shoulder, fixed to the camera: whichever side of the shape
// the player turns to is lit the same.
const Vector3 kEyeLight = glm::normalize(Vector3(-0.35f, 0.6f, 0.7f));
const Vector3 kLightColor(0.62f, 0.6f, 0.56f);
const Vector3 kAmbient(0.5f, 0.5f, 0.54f);
const std::string kHighlight = "_Highlight";
const std::string kReflectionTex = "_ReflectionTex";

float Det3(const Matrix4& m) { return glm::determinant(glm::mat3(m)); }

float MaxScale(const Matrix4& m) {
    return std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
}

// Generous spheres around flat things: anything that may show is kept.
float SpriteRadius(const engine::SpriteRenderer& sr) {
    auto s = sr.sprite();
    if (!s) return 0.0f;
    float ppu = s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100.0f;
    return glm::length(s->size / ppu) * 1.5f;
}

float TextRadius(const engine::TextMesh& tm) {
    float chars = static_cast<float>(tm.text().size() + 1);
    return chars * static_cast<float>(std::max(tm.fontSize, 13)) * tm.characterSize / 10.0f * 1.5f;
}

uint64_t Fingerprint(const engine::Mesh& mesh) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    size_t counts[3] = {mesh.vertices.size(), mesh.normals.size(), mesh.uvs.size()};
    mix(counts, sizeof(counts));
    mix(mesh.vertices.data(), mesh.vertices.size() * sizeof(Vector3));
    mix(mesh.normals.data(), mesh.normals.size() * sizeof(Vector3));
    mix(mesh.uvs.data(), mesh.uvs.size() * sizeof(Vector2));
    for (auto& sub : mesh.submeshes) {
        size_t n = sub.size();
        mix(&n, sizeof(n));
        mix(sub.data(), sub.size() * sizeof(uint32_t));
    }
    return h;
}

bool Drawable(const engine::GameObject* o) { return o && !o->destroyPending() && o->activeInHierarchy(); }

bool InMask(const engine::GameObject* o, unsigned mask) {
    int layer = o->layer();
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

void CopyMatrix(float* out, const Matrix4& m) { std::memcpy(out, &m[0][0], sizeof(float) * 16); }

// Sprite rectangles count v from the bottom, as mesh coordinates do; pictures are stored top first.
void SpriteUvs(const engine::Sprite* s, float fill, Vector2 out[4]) {
    Vector4 r = s ? s->uvRect : Vector4(0, 0, 1, 1);
    float u0 = r.x, u1 = r.x + r.z * fill;
    float vBottom = 1.0f - r.y, vTop = 1.0f - (r.y + r.w);
    out[0] = {u0, vBottom};
    out[1] = {u0, vTop};
    out[2] = {u1, vTop};
    out[3] = {u1, vBottom};
}

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    if (!ready_) return;
    for (auto& m : meshes_) {
        if (!m) continue;
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ibo);
    }
    for (auto& [key, t] : targets_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteBuffers(1, &quadIbo_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(mirrorProgram_);
    glDeleteProgram(quadProgram_);
    textures_.Release();
}

bool GlRenderer::Init(std::string* error) {
    meshProgram_ = BuildProgram(kMeshVertexShader, kMeshFragmentShader, error);
    if (!meshProgram_) return false;
    mirrorProgram_ = BuildProgram(kMeshVertexShader, kMirrorFragmentShader, error);
    if (!mirrorProgram_) return false;
    quadProgram_ = BuildProgram(kQuadVertexShader, kQuadFragmentShader, error);
    if (!quadProgram_) return false;

    auto uniforms = [](GLuint p, MeshUniforms& u) {
        u.viewProj = glGetUniformLocation(p, "uViewProj");
        u.texture = glGetUniformLocation(p, "uTexture");
        u.layers = glGetUniformLocation(p, "uLayers");
        u.textureMode = glGetUniformLocation(p, "uTextureMode");
        u.lightDirection = glGetUniformLocation(p, "uLightDirection");
        u.lightColor = glGetUniformLocation(p, "uLightColor");
        u.ambient = glGetUniformLocation(p, "uAmbient");
        u.reflection = glGetUniformLocation(p, "uReflection");
        u.hasReflection = glGetUniformLocation(p, "uHasReflection");
        u.viewportSize = glGetUniformLocation(p, "uViewportSize");
        glUseProgram(p);
        if (u.texture >= 0) glUniform1i(u.texture, 0);
        if (u.layers >= 0) glUniform1i(u.layers, 1);
        if (u.reflection >= 0) glUniform1i(u.reflection, 2);
    };
    uniforms(meshProgram_, meshU_);
    uniforms(mirrorProgram_, mirrorU_);
    quadViewProj_ = glGetUniformLocation(quadProgram_, "uViewProj");
    quadTexture_ = glGetUniformLocation(quadProgram_, "uTexture");
    glUseProgram(quadProgram_);
    glUniform1i(quadTexture_, 0);

    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &quadIbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(kAttrUv);
    glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(kAttrColor);
    glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glBindVertexArray(0);
    ready_ = true;
    return true;
}

void GlRenderer::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void GlRenderer::SetFont(std::shared_ptr<AtlasFont> font) {
    font_ = std::move(font);
    if (fontTexture_) {
        glDeleteTextures(1, &fontTexture_);
        fontTexture_ = 0;
    }
}

GLuint GlRenderer::FontTexture() {
    // Only the installed font's atlas matches the glyph rectangles texts are laid out with.
    if (!font_ || &engine::ui::Font::Current() != font_.get()) {
        if (!warnedNoFont_) engine::Log::Info("No glyph atlas installed: interface texts are not drawn");
        warnedNoFont_ = true;
        return 0;
    }
    if (!fontTexture_) fontTexture_ = UploadTexture(font_->atlas(), true);
    return fontTexture_;
}

int GlRenderer::MeshFor(const std::shared_ptr<engine::Mesh>& mesh) {
    auto it = meshRefs_.find(mesh.get());
    if (it != meshRefs_.end()) {
        MeshRef& ref = it->second;
        if (ref.mesh.lock() == mesh && ref.vertexCount == mesh->vertices.size()) return ref.gpu;
        if (ref.gpu >= 0 && meshes_[static_cast<size_t>(ref.gpu)]) --meshes_[static_cast<size_t>(ref.gpu)]->users;
        meshRefs_.erase(it);
    }
    // Equal geometry shares one buffer (and so one instanced draw), even from separate mesh objects.
    uint64_t print = Fingerprint(*mesh);
    int gpu = -1;
    auto known = meshByFingerprint_.find(print);
    if (known != meshByFingerprint_.end() && meshes_[static_cast<size_t>(known->second)]) {
        gpu = known->second;
    } else {
        auto g = std::make_unique<GpuMesh>();
        g->fingerprint = print;
        const size_t n = mesh->vertices.size();
        std::vector<float> data(n * 8, 0.0f);
        for (size_t i = 0; i < n; ++i) {
            float* v = &data[i * 8];
            v[0] = mesh->vertices[i].x;
            v[1] = mesh->vertices[i].y;
            v[2] = mesh->vertices[i].z;
            if (i < mesh->normals.size()) {
                v[3] = mesh->normals[i].x;
                v[4] = mesh->normals[i].y;
                v[5] = mesh->normals[i].z;
            }
            if (i < mesh->uvs.size()) {
                v[6] = mesh->uvs[i].x;
                v[7] = mesh->uvs[i].y;
            }
        }
        Vector3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
        g->centre = (lo + hi) * 0.5f;
        g->radius = glm::length(hi - lo) * 0.5f;
        std::vector<uint32_t> indices;
        for (auto& sub : mesh->submeshes) {
            g->submeshes.emplace_back(static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(sub.size()));
            for (uint32_t idx : sub) indices.push_back(idx < n ? idx : 0);
        }
        glGenVertexArrays(1, &g->vao);
        glGenBuffers(1, &g->vbo);
        glGenBuffers(1, &g->ibo);
        glBindVertexArray(g->vao);
        glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(kAttrPosition);
        glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(kAttrNormal);
        glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(kAttrUv);
        glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (GLuint a = 0; a < 6; ++a) {
            glEnableVertexAttribArray(kAttrModel0 + a);
            glVertexAttribDivisor(kAttrModel0 + a, 1);
        }
        glBindVertexArray(0);
        auto slot = std::find(meshes_.begin(), meshes_.end(), nullptr);
        if (slot == meshes_.end()) {
            meshes_.push_back(std::move(g));
            gpu = static_cast<int>(meshes_.size()) - 1;
        } else {
            *slot = std::move(g);
            gpu = static_cast<int>(slot - meshes_.begin());
        }
        meshByFingerprint_[print] = gpu;
    }
    ++meshes_[static_cast<size_t>(gpu)]->users;
    meshRefs_[mesh.get()] = MeshRef{mesh, gpu, mesh->vertices.size()};
    return gpu;
}

void GlRenderer::SweepCaches() {
    if (--sweepCountdown_ > 0) return;
    sweepCountdown_ = 120;
    for (auto it = meshRefs_.begin(); it != meshRefs_.end();) {
        if (it->second.mesh.expired()) {
            if (it->second.gpu >= 0 && meshes_[static_cast<size_t>(it->second.gpu)])
                --meshes_[static_cast<size_t>(it->second.gpu)]->users;
            it = meshRefs_.erase(it);
        } else {
            ++it;
        }
    }
    for (size_t i = 0; i < meshes_.size(); ++i) {
        auto& m = meshes_[i];
        if (!m || m->users > 0) continue;
        meshByFingerprint_.erase(m->fingerprint);
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ibo);
        m.reset();
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.texture.expired()) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteTextures(1, &it->second.color);
            glDeleteRenderbuffers(1, &it->second.depth);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

GlRenderer::RenderTarget* GlRenderer::TargetFor(const std::shared_ptr<engine::RenderTexture>& texture, bool create) {
    if (!texture) return nullptr;
    auto it = targets_.find(texture.get());
    if (it != targets_.end() && (it->second.texture.lock() != texture || it->second.width != texture->width ||
                                 it->second.height != texture->height)) {
        glDeleteFramebuffers(1, &it->second.fbo);
        glDeleteTextures(1, &it->second.color);
        glDeleteRenderbuffers(1, &it->second.depth);
        targets_.erase(it);
        it = targets_.end();
    }
    if (it != targets_.end()) return &it->second;
    if (!create) return nullptr;
    RenderTarget t;
    t.texture = texture;
    t.width = std::clamp(texture->width, 1, 4096);
    t.height = std::clamp(texture->height, 1, 4096);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, t.width, t.height);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        engine::Log::Info("Render texture " + texture->name + " is not usable as a target");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return &targets_.emplace(texture.get(), t).first->second;
}

void GlRenderer::RequestCameraRender(engine::Camera& camera) {
    for (auto& r : requested_)
        if (r.Get() == &camera) return;
    requested_.emplace_back(&camera);
}

void GlRenderer::Render() {
    if (!ready_) return;
    stats_ = {};
    SweepCaches();

    for (auto& r : requested_)
        if (engine::Camera* c = r.Get()) DrawCamera(*c);
    requested_.clear();

    cameras_.clear();
    for (engine::Camera* c : engine::Camera::allCameras())
        if (c->enabled() && Drawable(c->gameObject())) cameras_.push_back(c);
    // Cameras that draw into textures go first, so the screen cameras show this frame's pictures.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](const engine::Camera* a, const engine::Camera* b) {
        bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    bool screenCleared = false;
    for (engine::Camera* c : cameras_) {
        if (!c->targetTexture && !screenCleared) {
            // Whatever the first screen camera keeps, nothing of the last frame may show through.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, width_, height_);
            glClearColor(0, 0, 0, 1);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            screenCleared = true;
        }
        DrawCamera(*c);
    }
    if (!screenCleared) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width_, height_);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // The interface, over everything, in screen pixels from the bottom-left.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    BeginQuads();
    AddInterface();
    if (!segments_.empty()) {
        UploadQuads();
        Matrix4 ortho = glm::orthoRH_NO(0.0f, static_cast<float>(width_), 0.0f, static_cast<float>(height_), -1.0f, 1.0f);
        DrawSegments(0, segments_.size(), ortho);
    }
    glBindVertexArray(0);
}

void GlRenderer::RenderCamera(engine::Camera& camera) {
    if (!ready_) return;
    DrawCamera(camera);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::DrawCamera(engine::Camera& camera) {
    if (!camera.gameObject()) return;
    ++stats_.cameras;
    RenderTarget* target = TargetFor(camera.targetTexture, true);
    if (target) {
        glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
        viewportWidth_ = target->width;
        viewportHeight_ = target->height;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        viewportWidth_ = width_;
        viewportHeight_ = height_;
    }
    glViewport(0, 0, viewportWidth_, viewportHeight_);
    glDepthMask(GL_TRUE);
    if (camera.clearColor || target) {
        Vector4 bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    const Matrix4 view = camera.worldToCameraMatrix();
    const Matrix4 viewProj = camera.projectionMatrix() * view;
    view_ = view;
    cameraRight_ = Vector3(view[0][0], view[1][0], view[2][0]);
    cameraUp_ = Vector3(view[0][1], view[1][1], view[2][1]);

    CollectWorld(camera, view);
    textures_.Flush();

    // Instances of the whole pass in one upload; runs point into it.
    if (!instances_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        size_t bytes = instances_.size() * sizeof(Instance);
        if (bytes > instanceCapacity_) {
            instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    // Opaque meshes, grouped so that each run is one instanced draw.
    std::sort(opaqueOrder_.begin(), opaqueOrder_.end(), [this](size_t a, size_t b) {
        const MeshItem& x = meshItems_[a];
        const MeshItem& y = meshItems_[b];
        if (x.program != y.program) return x.program < y.program;
        if (x.gpu != y.gpu) return x.gpu < y.gpu;
        if (x.submesh != y.submesh) return x.submesh < y.submesh;
        if (x.frontClockwise != y.frontClockwise) return x.frontClockwise < y.frontClockwise;
        if (x.textureMode != y.textureMode) return x.textureMode < y.textureMode;
        if (x.texture != y.texture) return x.texture < y.texture;
        return x.instance < y.instance;
    });
    size_t i = 0;
    while (i < opaqueOrder_.size()) {
        const MeshItem& first = meshItems_[opaqueOrder_[i]];
        size_t j = i + 1;
        if (first.program == Program::Mesh)
            while (j < opaqueOrder_.size()) {
                const MeshItem& m = meshItems_[opaqueOrder_[j]];
                if (m.program != first.program || m.gpu != first.gpu || m.submesh != first.submesh ||
                    m.frontClockwise != first.frontClockwise || m.textureMode != first.textureMode ||
                    m.texture != first.texture)
                    break;
                ++j;
            }
        DrawMeshRun(i, j - i, viewProj);
        i = j;
    }

    // Blended things far to near; sorting order first, as layers of sprites expect.
    std::stable_sort(blendItems_.begin(), blendItems_.end(), [](const BlendItem& a, const BlendItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.depth > b.depth;
    });
    BeginQuads();
    for (auto& item : blendItems_) {
        switch (item.kind) {
            case QuadKind::Sprite: AddSpriteQuad(item.object); break;
            case QuadKind::Text: AddTextMesh(item.object); break;
            case QuadKind::Particles: AddParticles(item.object, view); break;
            case QuadKind::MeshItem: break;
        }
        item.segmentEnd = segments_.size();
    }
    if (!segments_.empty()) UploadQuads();
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    size_t segmentsDrawn = 0;
    for (auto& item : blendItems_) {
        if (item.kind == QuadKind::MeshItem) {
            glEnable(GL_CULL_FACE);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Draws the one item at the end of the opaque order list: reuse DrawMeshRun through it.
            opaqueOrder_.push_back(item.meshItem);
            DrawMeshRun(opaqueOrder_.size() - 1, 1, viewProj);
            opaqueOrder_.pop_back();
        } else if (item.segmentEnd > segmentsDrawn) {
            glDisable(GL_CULL_FACE);
            DrawSegments(segmentsDrawn, item.segmentEnd - segmentsDrawn, viewProj);
            segmentsDrawn = item.segmentEnd;
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    if (target && camera.targetTexture) ++camera.targetTexture->version;
}

void GlRenderer::CollectWorld(engine::Camera& camera, const Matrix4& view) {
    instances_.clear();
    meshItems_.clear();
    opaqueOrder_.clear();
    blendItems_.clear();
    const unsigned mask = camera.cullingMask;
    const float viewDet = Det3(view);
    const Frustum frustum = FrustumOf(camera.projectionMatrix() * view);
    for (auto& owned : engine::World::Current().objects()) {
        engine::GameObject* o = owned.get();
        if (!Drawable(o) || !InMask(o, mask)) continue;
        for (auto& component : o->components()) {
            engine::Component* c = component.get();
            if (!c->enabled()) continue;
            if (auto* mr = dynamic_cast<engine::MeshRenderer*>(c)) {
                if (!mr->mesh || mr->mesh->vertices.empty()) continue;
                int gpu = MeshFor(mr->mesh);
                const GpuMesh& g = *meshes_[static_cast<size_t>(gpu)];
                const Matrix4 model = o->transform()->localToWorldMatrix();
                if (!MeshVisible(g, model, frustum)) continue;
                const bool clockwise = viewDet * Det3(model) < 0.0f;
                const Vector3 centre = Vector3(view * model[3]);
                const auto& materials = mr->sharedMaterials();
                const size_t subs = std::min(g.submeshes.size(), materials.size());
                for (size_t s = 0; s < subs; ++s) {
                    const engine::Material* mat = materials[s].get();
                    if (!mat || g.submeshes[s].second == 0) continue;
                    MeshItem item{};
                    item.gpu = gpu;
                    item.submesh = static_cast<int>(s);
                    item.program = mat->shader == "mirror" ? Program::Mirror : Program::Mesh;
                    item.frontClockwise = clockwise;
                    item.material = mat;
                    item.depth = -centre.z;
                    item.sortingOrder = mr->sortingOrder;
                    const bool blended = mat->transparent || mat->shader == "sprite" || mat->shader == "particle";
                    item.transparent = blended;
                    float layer = -1.0f;
                    if (mat->shader == "tile") {
                        int l = textures_.Layer(mat->mainTexture.get());
                        item.textureMode = 2;
                        layer = static_cast<float>(l);
                    } else if (mat->mainTexture) {
                        item.textureMode = 1;
                        item.texture = textures_.Get(mat->mainTexture.get());
                    }
                    Instance inst;
                    CopyMatrix(inst.model, model);
                    inst.color[0] = mat->color.r;
                    inst.color[1] = mat->color.g;
                    inst.color[2] = mat->color.b;
                    inst.color[3] = mat->color.a;
                    auto h = mat->floats.find(kHighlight);
                    inst.params[0] = h == mat->floats.end() ? 0.0f : h->second;
                    inst.params[1] = layer;
                    inst.params[2] = (mat->shader == "lit" || mat->shader == "tile" || mat->shader == "mirror") ? 1.0f : 0.0f;
                    inst.params[3] = 0.0f;
                    item.instance = static_cast<uint32_t>(instances_.size());
                    instances_.push_back(inst);
                    meshItems_.push_back(item);
                    if (blended) blendItems_.push_back({QuadKind::MeshItem, mr, meshItems_.size() - 1, item.depth, item.sortingOrder, 0});
                    else opaqueOrder_.push_back(meshItems_.size() - 1);
                }
            } else if (auto* sr = dynamic_cast<engine::SpriteRenderer*>(c)) {
                if (!sr->sprite()) continue;
                const Matrix4 model = o->transform()->localToWorldMatrix();
                if (!frustum.Sees(Vector3(model[3]), SpriteRadius(*sr) * MaxScale(model))) continue;
                float depth = -(view * Vector4(o->transform()->position(), 1.0f)).z;
                blendItems_.push_back({QuadKind::Sprite, sr, 0, depth, sr->sortingOrder, 0});
            } else if (auto* tm = dynamic_cast<engine::TextMesh*>(c)) {
                if (tm->text().empty()) continue;
                const Matrix4 model = o->transform()->localToWorldMatrix();
                if (!frustum.Sees(Vector3(model[3]), TextRadius(*tm) * MaxScale(model))) continue;
                float depth = -(view * Vector4(o->transform()->position(), 1.0f)).z;
                blendItems_.push_back({QuadKind::Text, tm, 0, depth, tm->sortingOrder, 0});
            } else if (auto* ps = dynamic_cast<engine::ParticleSystem*>(c)) {
                if (ps->particleCount() == 0) continue;
                float depth = -(view * Vector4(o->transform()->position(), 1.0f)).z;
                blendItems_.push_back({QuadKind::Particles, ps, 0, depth, ps->sortingOrder, 0});
            }
        }
    }
}

void GlRenderer::SetInstancePointers(const GpuMesh& mesh, size_t firstInstance) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t base = firstInstance * sizeof(Instance);
    for (GLuint col = 0; col < 4; ++col)
        glVertexAttribPointer(kAttrModel0 + col, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, model) + col * 4 * sizeof(float)));
    glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(kAttrParams, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, params)));
}

void GlRenderer::UseMeshProgram(Program program, const Matrix4& viewProj) {
    const MeshUniforms& u = program == Program::Mirror ? mirrorU_ : meshU_;
    glUseProgram(program == Program::Mirror ? mirrorProgram_ : meshProgram_);
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    Vector3 light = glm::transpose(glm::mat3(view_)) * kEyeLight;
    if (glm::length(light) > 0) light = glm::normalize(light);
    if (u.lightDirection >= 0) glUniform3f(u.lightDirection, light.x, light.y, light.z);
    if (u.lightColor >= 0) glUniform3f(u.lightColor, kLightColor.x, kLightColor.y, kLightColor.z);
    if (u.ambient >= 0) glUniform3f(u.ambient, kAmbient.x, kAmbient.y, kAmbient.z);
    if (u.viewportSize >= 0)
        glUniform2f(u.viewportSize, static_cast<float>(viewportWidth_), static_cast<float>(viewportHeight_));
}

void GlRenderer::DrawMeshRun(size_t first, size_t count, const Matrix4& viewProj) {
    // Instances of a run are consecutive in the buffer only after re-ordering: copy them into
    // place at the end of the pass's instances when they are not.
    const MeshItem& head = meshItems_[opaqueOrder_[first]];
    bool consecutive = true;
    for (size_t k = 1; k < count && consecutive; ++k)
        consecutive = meshItems_[opaqueOrder_[first + k]].instance == head.instance + k;
    size_t firstInstance = head.instance;
    if (!consecutive) {
        firstInstance = instances_.size();
        for (size_t k = 0; k < count; ++k) instances_.push_back(instances_[meshItems_[opaqueOrder_[first + k]].instance]);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        size_t bytes = instances_.size() * sizeof(Instance);
        if (bytes > instanceCapacity_) {
            // Growing drops the contents: upload everything again.
            instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(firstInstance * sizeof(Instance)),
                            static_cast<GLsizeiptr>(count * sizeof(Instance)), &instances_[firstInstance]);
        }
    }
    const GpuMesh& mesh = *meshes_[static_cast<size_t>(head.gpu)];
    UseMeshProgram(head.program, viewProj);
    const MeshUniforms& u = head.program == Program::Mirror ? mirrorU_ : meshU_;
    glUniform1i(u.textureMode, head.textureMode);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, head.textureMode == 1 ? head.texture : textures_.White());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, textures_.LayerArray());
    if (head.program == Program::Mirror) {
        RenderTarget* t = TargetFor(head.material->GetRenderTexture(kReflectionTex), false);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, t ? t->color : 0);
        glUniform1i(u.hasReflection, t ? 1 : 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glFrontFace(head.frontClockwise ? GL_CW : GL_CCW);
    SetInstancePointers(mesh, firstInstance);
    const auto& sub = mesh.submeshes[static_cast<size_t>(head.submesh)];
    glDrawElementsInstanced(GL_TRIANGLES, sub.second, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<size_t>(sub.first) * sizeof(uint32_t)),
                            static_cast<GLsizei>(count));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(count);
}

void GlRenderer::BeginQuads() {
    quadVertices_.clear();
    segments_.clear();
}

void GlRenderer::AddQuad(const Vector3 corners[4], const Vector2 uvs[4], const Vector4& color, GLuint texture,
                         bool additive) {
    for (int k = 0; k < 4; ++k) {
        QuadVertex v;
        v.position[0] = corners[k].x;
        v.position[1] = corners[k].y;
        v.position[2] = corners[k].z;
        v.uv[0] = uvs[k].x;
        v.uv[1] = uvs[k].y;
        v.color[0] = color.r;
        v.color[1] = color.g;
        v.color[2] = color.b;
        v.color[3] = color.a;
        quadVertices_.push_back(v);
    }
    uint32_t quad = static_cast<uint32_t>(quadVertices_.size() / 4 - 1);
    if (!segments_.empty() && segments_.back().texture == texture && segments_.back().additive == additive &&
        segments_.back().firstQuad + segments_.back().quadCount == quad)
        ++segments_.back().quadCount;
    else
        segments_.push_back({quad, 1, texture, additive});
    ++stats_.quads;
}

void GlRenderer::UploadQuads() {
    const size_t quads = quadVertices_.size() / 4;
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    size_t bytes = quadVertices_.size() * sizeof(QuadVertex);
    if (bytes > quadCapacity_) {
        quadCapacity_ = std::max(bytes, quadCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), quadVertices_.data());
    if (quads > quadIndexCapacity_) {
        size_t capacity = std::max(quads, quadIndexCapacity_ * 2);
        std::vector<uint32_t> indices(capacity * 6);
        for (uint32_t q = 0; q < capacity; ++q) {
            uint32_t b = q * 4;
            uint32_t* p = &indices[q * 6];
            p[0] = b;
            p[1] = b + 1;
            p[2] = b + 2;
            p[3] = b;
            p[4] = b + 2;
            p[5] = b + 3;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        quadIndexCapacity_ = capacity;
    }
}

void GlRenderer::DrawSegments(size_t first, size_t count, const Matrix4& viewProj) {
    glUseProgram(quadProgram_);
    glUniformMatrix4fv(quadViewProj_, 1, GL_FALSE, &viewProj[0][0]);
    glBindVertexArray(quadVao_);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    for (size_t s = first; s < first + count && s < segments_.size(); ++s) {
        const Segment& seg = segments_[s];
        glBlendFunc(GL_SRC_ALPHA, seg.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBindTexture(GL_TEXTURE_2D, seg.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(seg.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(seg.firstQuad) * 6 * sizeof(uint32_t)));
        ++stats_.drawCalls;
    }
}

void GlRenderer::AddSpriteQuad(const void* object) {
    const auto* sr = static_cast<const engine::SpriteRenderer*>(object);
    auto sprite = sr->sprite();
    if (!sprite) return;
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.0f;
    Vector2 size = sprite->size / ppu;
    float x0 = -sprite->pivot.x * size.x, y0 = -sprite->pivot.y * size.y;
    const Matrix4 m = sr->transform()->localToWorldMatrix();
    Vector3 corners[4] = {Vector3(m * Vector4(x0, y0, 0, 1)), Vector3(m * Vector4(x0, y0 + size.y, 0, 1)),
                          Vector3(m * Vector4(x0 + size.x, y0 + size.y, 0, 1)), Vector3(m * Vector4(x0 + size.x, y0, 0, 1))};
    Vector2 uvs[4];
    SpriteUvs(sprite.get(), 1.0f, uvs);
    AddQuad(corners, uvs, sr->color(), textures_.Get(sprite->texture.get()), false);
}

void GlRenderer::AddTextMesh(const void* object) {
    const auto* tm = static_cast<const engine::TextMesh*>(object);
    GLuint atlas = FontTexture();
    if (!atlas) return;
    const engine::ui::Font& font = engine::ui::Font::Current();
    const float px = static_cast<float>(tm->fontSize > 0 ? tm->fontSize : 13) / font.baseSize();
    const float unit = tm->characterSize / 10.0f;
    const std::u32string text = engine::ui::DecodeUtf8(tm->text());
    // Line widths for the anchor.
    float widest = 0, width = 0;
    int lines = 1;
    for (char32_t c : text) {
        if (c == U'\n') {
            widest = std::max(widest, width);
            width = 0;
            ++lines;
        } else {
            width += font.GetGlyph(c, tm->bold).advance * px;
        }
    }
    widest = std::max(widest, width);
    const float lineH = font.lineHeight() * px;
    const float totalH = lineH * static_cast<float>(lines);
    const int a = static_cast<int>(tm->anchor);
    const int col = a % 3, row = a / 3;
    const float top = row == 0 ? 0.0f : (row == 1 ? totalH * 0.5f : totalH);
    const Matrix4 m = tm->transform()->localToWorldMatrix();
    const Vector4 color = tm->color();
    size_t lineStart = 0;
    float baseline = top - font.ascent() * px;
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find(U'\n', lineStart);
        if (lineEnd == std::u32string::npos) lineEnd = text.size();
        float lineW = 0;
        for (size_t k = lineStart; k < lineEnd; ++k) lineW += font.GetGlyph(text[k], tm->bold).advance * px;
        float x = col == 0 ? 0.0f : (col == 1 ? -lineW * 0.5f : -lineW);
        for (size_t k = lineStart; k < lineEnd; ++k) {
            engine::ui::Glyph g = font.GetGlyph(text[k], tm->bold);
            if (g.visible) {
                float gx0 = x + g.bearing.x * px, gy0 = baseline + g.bearing.y * px;
                float gx1 = gx0 + g.size.x * px, gy1 = gy0 + g.size.y * px;
                Vector3 corners[4] = {Vector3(m * Vector4(gx0 * unit, gy0 * unit, 0, 1)),
                                      Vector3(m * Vector4(gx0 * unit, gy1 * unit, 0, 1)),
                                      Vector3(m * Vector4(gx1 * unit, gy1 * unit, 0, 1)),
                                      Vector3(m * Vector4(gx1 * unit, gy0 * unit, 0, 1))};
                const Vector4& r = g.uvRect;
                Vector2 uvs[4] = {{r.x, r.y + r.w}, {r.x, r.y}, {r.x + r.z, r.y}, {r.x + r.z, r.y + r.w}};
                AddQuad(corners, uvs, color, atlas, false);
            }
            x += g.advance * px;
        }
        baseline -= lineH;
        lineStart = lineEnd + 1;
    }
}

void GlRenderer::AddParticles(const void* object, const Matrix4&) {
    const auto* ps = static_cast<const engine::ParticleSystem*>(object);
    GLuint tex = ps->texture ? textures_.Get(ps->texture.get()) : textures_.Dot();
    const Vector2 uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (const auto& p : ps->particles()) {
        float half = ps->SizeOf(p) * 0.5f;
        Vector3 r = cameraRight_ * half, u = cameraUp_ * half;
        Vector3 corners[4] = {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u};
        AddQuad(corners, uvs, ps->ColorOf(p), tex, ps->additive);
    }
}

void GlRenderer::AddInterface() {
    canvases_.clear();
    for (auto& owned : engine::World::Current().objects()) {
        engine::GameObject* o = owned.get();
        if (!Drawable(o)) continue;
        auto* canvas = o->GetComponent<engine::ui::Canvas>();
        if (!canvas || !canvas->enabled()) continue;
        // A canvas inside another one is drawn as part of it.
        engine::Transform* p = o->transform()->parent();
        bool nested = false;
        for (; p && !nested; p = p->parent()) nested = p->gameObject()->GetComponent<engine::ui::Canvas>() != nullptr;
        if (!nested) canvases_.push_back(canvas);
    }
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const engine::ui::Canvas* a, const engine::ui::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (engine::ui::Canvas* c : canvases_) AddCanvasTree(c->transform());
}

void GlRenderer::AddCanvasTree(engine::Transform* node) {
    engine::GameObject* o = node->gameObject();
    if (!o->activeSelf() || o->destroyPending()) return;
    auto* rect = o->GetComponent<engine::ui::RectTransform>();
    const Matrix4 m = node->localToWorldMatrix();
    Vector2 size = rect ? rect->size : Vector2(0.0f);
    Vector2 pivot = rect ? rect->pivot : Vector2(0.5f);
    for (auto& component : o->components()) {
        engine::Component* c = component.get();
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<engine::ui::Image*>(c)) {
            Vector4 color = image->color();
            if (auto* button = o->GetComponent<engine::ui::Button>(); button && button->pressed() && button->enabled())
                color = Vector4(Vector3(color) * 0.72f, color.a);
            if (color.a <= 0.0f || !rect) continue;
            float fill = std::clamp(image->fillAmount, 0.0f, 1.0f);
            if (fill <= 0.0f) continue;
            float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
            float x1 = x0 + size.x * fill, y1 = y0 + size.y;
            Vector3 corners[4] = {Vector3(m * Vector4(x0, y0, 0, 1)), Vector3(m * Vector4(x0, y1, 0, 1)),
                                  Vector3(m * Vector4(x1, y1, 0, 1)), Vector3(m * Vector4(x1, y0, 0, 1))};
            auto sprite = image->sprite();
            Vector2 uvs[4];
            SpriteUvs(sprite.get(), fill, uvs);
            GLuint tex = sprite && sprite->texture ? textures_.Get(sprite->texture.get()) : textures_.White();
            AddQuad(corners, uvs, color, tex, false);
        } else if (auto* text = dynamic_cast<engine::ui::Text*>(c)) {
            if (text->text().empty()) continue;
            GLuint atlas = FontTexture();
            if (!atlas) continue;
            text->GenerateMesh(textVertices_);
            for (size_t k = 0; k + 3 < textVertices_.size(); k += 4) {
                Vector3 corners[4];
                Vector2 uvs[4];
                for (int v = 0; v < 4; ++v) {
                    corners[v] = Vector3(m * Vector4(textVertices_[k + static_cast<size_t>(v)].position, 1.0f));
                    uvs[v] = textVertices_[k + static_cast<size_t>(v)].uv;
                }
                AddQuad(corners, uvs, textVertices_[k].color, atlas, false);
            }
        }
    }
    for (engine::Transform* child : node->children()) AddCanvasTree(child);
}

GlRenderer::Frustum GlRenderer::FrustumOf(const Matrix4& m) {
    // The clip-space planes of the view-projection, as rows combined (w +/- x, y, z).
    Frustum f;
    Vector4 row[4];
    for (int r = 0; r < 4; ++r) row[r] = Vector4(m[0][r], m[1][r], m[2][r], m[3][r]);
    f.planes[0] = row[3] + row[0];
    f.planes[1] = row[3] - row[0];
    f.planes[2] = row[3] + row[1];
    f.planes[3] = row[3] - row[1];
    f.planes[4] = row[3] + row[2];
    f.planes[5] = row[3] - row[2];
    for (auto& p : f.planes) {
        float len = glm::length(Vector3(p));
        if (len > 0) p /= len;
    }
    return f;
}

bool GlRenderer::Frustum::Sees(const Vector3& c, float radius) const {
    for (const auto& p : planes)
        if (glm::dot(Vector3(p), c) + p.w < -radius) return false;
    return true;
}

bool GlRenderer::MeshVisible(const GpuMesh& mesh, const Matrix4& model, const Frustum& frustum) const {
    Vector3 centre = Vector3(model * Vector4(mesh.centre, 1.0f));
    return frustum.Sees(centre, mesh.radius * MaxScale(model));
}

namespace {
struct Hasher {
    uint64_t& h;
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof(T));
    }
    // Poses and colours to a fine grid (1/16384): a camera easing towards its place moves by
    // ever smaller amounts, long after any pixel has stopped changing.
    void Floats(const float* f, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            int64_t q = std::isfinite(f[i]) ? static_cast<int64_t>(std::llround(static_cast<double>(f[i]) * 16384.0)) : 0;
            Value(q);
        }
    }
    void Value(const Matrix4& m) { Floats(&m[0][0], 16); }
    void Value(const Vector4& v) { Floats(&v[0], 4); }
    void Value(const Vector3& v) { Floats(&v[0], 3); }
    void Value(const Vector2& v) { Floats(&v[0], 2); }
    void Value(float v) { Floats(&v, 1); }
    void Text(const std::string& s) {
        Value(s.size());
        Bytes(s.data(), s.size());
    }
};
}  // namespace

uint64_t GlRenderer::Signature() {
    uint64_t h = 1469598103934665603ull;
    Hasher mix{h};
    mix.Value(width_);
    mix.Value(height_);
    for (auto& r : requested_)
        if (engine::Camera* c = r.Get()) SignCamera(*c, h);
    for (engine::Camera* c : engine::Camera::allCameras())
        if (c->enabled() && Drawable(c->gameObject())) SignCamera(*c, h);
    for (auto& owned : engine::World::Current().objects()) {
        engine::GameObject* o = owned.get();
        if (!Drawable(o)) continue;
        auto* canvas = o->GetComponent<engine::ui::Canvas>();
        if (!canvas || !canvas->enabled()) continue;
        mix.Value(canvas->sortingOrder);
        SignCanvasTree(o->transform(), h);
    }
    return h;
}

void GlRenderer::SignCamera(engine::Camera& camera, uint64_t& h) {
    Hasher mix{h};
    const Matrix4 view = camera.worldToCameraMatrix(), proj = camera.projectionMatrix();
    mix.Value(view);
    mix.Value(proj);
    mix.Value(camera.backgroundColor);
    mix.Value(camera.cullingMask);
    mix.Value(camera.clearColor);
    mix.Value(camera.depth);
    mix.Value(camera.targetTexture.get());
    const Frustum frustum = FrustumOf(proj * view);
    for (auto& owned : engine::World::Current().objects()) {
        engine::GameObject* o = owned.get();
        if (!Drawable(o) || !InMask(o, camera.cullingMask)) continue;
        for (auto& component : o->components()) {
            engine::Component* c = component.get();
            if (!c->enabled()) continue;
            if (auto* mr = dynamic_cast<engine::MeshRenderer*>(c)) {
                if (!mr->mesh || mr->mesh->vertices.empty()) continue;
                const GpuMesh& g = *meshes_[static_cast<size_t>(MeshFor(mr->mesh))];
                const Matrix4 model = o->transform()->localToWorldMatrix();
                if (!MeshVisible(g, model, frustum)) continue;
                mix.Value(g.fingerprint);
                mix.Value(model);
                mix.Value(mr->sortingOrder);
                for (const auto& m : mr->sharedMaterials()) {
                    mix.Value(m.get());
                    if (!m) continue;
                    mix.Text(m->shader);
                    mix.Value(m->color);
                    mix.Value(m->mainTexture.get());
                    mix.Value(m->transparent);
                    for (auto& [name, value] : m->floats) mix.Value(value);
                    if (auto rt = m->GetRenderTexture(kReflectionTex)) mix.Value(rt.get());
                }
            } else if (auto* sr = dynamic_cast<engine::SpriteRenderer*>(c)) {
                const Matrix4 model = o->transform()->localToWorldMatrix();
                if (!sr->sprite() || !frustum.Sees(Vector3(model[3]), SpriteRadius(*sr) * MaxScale(model))) continue;
                mix.Value(sr->sprite().get());
                mix.Value(sr->color());
                mix.Value(model);
            } else if (auto* tm = dynamic_cast<engine::TextMesh*>(c)) {
                const Matrix4 model = o->transform()->localToWorldMatrix();
                if (tm->text().empty() || !frustum.Sees(Vector3(model[3]), TextRadius(*tm) * MaxScale(model))) continue;
                mix.Text(tm->text());
                mix.Value(tm->color());
                mix.Value(tm->fontSize);
                mix.Value(tm->characterSize);
                mix.Value(tm->anchor);
                mix.Value(tm->bold);
                mix.Value(model);
            } else if (auto* ps = dynamic_cast<engine::ParticleSystem*>(c)) {
                mix.Value(ps->particleCount());
                for (const auto& p : ps->particles()) {
                    mix.Value(p.position);
                    mix.Value(ps->SizeOf(p));
                    mix.Value(ps->ColorOf(p));
                }
            }
        }
    }
}

void GlRenderer::SignCanvasTree(engine::Transform* node, uint64_t& h) {
    Hasher mix{h};
    engine::GameObject* o = node->gameObject();
    if (!o->activeSelf() || o->destroyPending()) return;
    mix.Value(node->localToWorldMatrix());
    if (auto* rect = o->GetComponent<engine::ui::RectTransform>()) {
        mix.Value(rect->size);
        mix.Value(rect->pivot);
    }
    for (auto& component : o->components()) {
        engine::Component* c = component.get();
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<engine::ui::Image*>(c)) {
            mix.Value(image->sprite().get());
            mix.Value(image->color());
            mix.Value(image->fillAmount);
        } else if (auto* button = dynamic_cast<engine::ui::Button*>(c)) {
            mix.Value(button->pressed());
        } else if (auto* text = dynamic_cast<engine::ui::Text*>(c)) {
            // The laid-out mesh, so that mesh modifiers that move letters count as well.
            text->GenerateMesh(textVertices_);
            mix.Value(textVertices_.size());
            for (const auto& v : textVertices_) {
                mix.Value(v.position);
                mix.Value(v.uv);
                mix.Value(v.color);
            }
        }
    }
    for (engine::Transform* child : node->children()) SignCanvasTree(child, h);
}

bool GlRenderer::ReadPixels(Image& out) {
    out.width = width_;
    out.height = height_;
    out.rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> raw(out.rgba.size());
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // The framebuffer's first row is the bottom one.
    const size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::memcpy(&out.rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height_ - 1 - y) * row], row);
    // The screen shows the colours opaque; blending leaves the framebuffer's alpha below 1 where
    // translucent things were drawn, which picture viewers would show as see-through.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

}  // namespace platform::gl
