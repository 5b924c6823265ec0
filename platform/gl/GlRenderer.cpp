#include "platform/gl/GlRenderer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Log.h"
#include "engine/RenderTexture.h"

namespace platform::gl {

using engine::Matrix4;
using engine::render::Blended;
using engine::render::DrawList;
using engine::render::Pass;

GlRenderer::~GlRenderer() {
    // Without a successful Init nothing was rendered, so there are no targets or fence to delete.
    if (!ready_) return;
    if (lastFrame_) glDeleteSync(lastFrame_);
    for (auto& [key, t] : targets_) DeleteTarget(t);
    textures_.Release();
}

bool GlRenderer::Init(std::string* error) {
    if (!batcher_.Init(error) || !painter_.Init(error)) return false;
    ready_ = true;
    return true;
}

void GlRenderer::Resize(int width, int height) {
    width_ = std::max(1, width);
    // A size of 0, as a minimised window may report, would make the interface's projection divide
    // by zero.
    height_ = std::max(1, height);
}

void GlRenderer::Forget() {
    kept_.Release();
    keptCurrent_ = false;
    smallInARow_ = 0;
    remembered_ = false;
    last_.Clear();
}

void GlRenderer::Remember(const DrawList& list) {
    last_ = list;
    remembered_ = true;
}

void GlRenderer::DeleteTarget(RenderTarget& t) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
}

void GlRenderer::SweepTargets() {
    // Starts at 0, so the first frame sweeps, then every 120th.
    if (--sweepCountdown_ > 0) return;
    sweepCountdown_ = 120;
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.texture.expired()) {
            DeleteTarget(it->second);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

GlRenderer::RenderTarget* GlRenderer::TargetFor(const std::shared_ptr<const engine::RenderTexture>& texture) {
    if (!texture) return nullptr;
    auto it = targets_.find(texture.get());
    if (it != targets_.end() && (it->second.texture.lock() != texture || it->second.width != texture->width ||
                                 it->second.height != texture->height)) {
        DeleteTarget(it->second);
        targets_.erase(it);
        it = targets_.end();
    }
    if (it != targets_.end()) return &it->second;
    gpuChanged_ = true;  // a mirror showing it shows another picture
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

Reflection GlRenderer::ReflectionOf(const engine::RenderTexture* texture) const {
    auto it = texture ? targets_.find(texture) : targets_.end();
    if (it == targets_.end() || it->second.texture.expired()) return {};
    const RenderTarget& t = it->second;
    return {t.color, t.width, t.height, t.viewport, t.drawnArea, t.background};
}

// A pass's viewport (x0, y0, x1, y1 from 0 to 1) in whole pixels of a target of this size, at
// least one across.
engine::Vector4 GlRenderer::PixelArea(const engine::Vector4& viewport, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float x0 = std::clamp(std::round(viewport.x * w), 0.0f, w - 1.0f);
    const float y0 = std::clamp(std::round(viewport.y * h), 0.0f, h - 1.0f);
    return {x0, y0, std::clamp(std::round(viewport.z * w), x0 + 1.0f, w),
            std::clamp(std::round(viewport.w * h), y0 + 1.0f, h)};
}

void GlRenderer::ClipScreen() const {
    if (clip_ == engine::render::PixelRect{0, 0, width_, height_}) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip_.x0, clip_.y0, clip_.x1 - clip_.x0, clip_.y1 - clip_.y0);
}

void GlRenderer::ClearScreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, screen_);
    glViewport(0, 0, width_, height_);
    ClipScreen();
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::Upload(const DrawList& list) {
    if (!ready_) return;
    gpuChanged_ = false;
    meshes_.Sweep();
    SweepTargets();
    for (const Pass& p : list.passes)
        if (RenderTarget* t = TargetFor(p.target)) {  // drawn into before any mirror shows it
            const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
            t->viewport = PixelArea(p.viewport, t->width, t->height) / engine::Vector4(w, h, w, h);
            t->drawnArea = p.drawnArea;
            t->background = engine::Vector3(p.background);
        }
    Batcher::Want(list, textures_);
    painter_.Want(list, textures_);
    if (textures_.Upload()) gpuChanged_ = true;
    batcher_.Prepare(list, meshes_, textures_, [this](const engine::RenderTexture* t) { return ReflectionOf(t); });
    if (meshes_.changes() != meshChanges_) gpuChanged_ = true;
    meshChanges_ = meshes_.changes();
    painter_.Upload(list);
}

void GlRenderer::Render(const DrawList& list) {
    if (!ready_) return;
    keptCurrent_ = false;
    // A picture kept for small changes that stopped coming goes.
    if (kept_.Fits(width_, height_) && ++wholeInARow_ >= kWholeBeforeRelease) kept_.Release();
    Draw(list, 0, {0, 0, width_, height_});
    WaitForLastFrame();
    Remember(list);
}

void GlRenderer::RenderChanges(const DrawList& list) {
    if (!ready_) return;
    const engine::render::PixelRect whole{0, 0, width_, height_};
    engine::render::PixelRect changed = remembered_ && !gpuChanged_ && list.width == width_ && list.height == height_
                                            ? engine::render::ChangedArea(last_, list)
                                            : whole;
    // The copy costs every pixel once more: worth it while what changed is a small part. A
    // single small change is drawn whole as it comes; the picture is kept from the second in a
    // row.
    constexpr int64_t kSmallShare = 4;
    const bool small = changed.area() * kSmallShare <= whole.area();
    smallInARow_ = small ? smallInARow_ + 1 : 0;
    if (!small || (!keptCurrent_ && smallInARow_ < 2)) {
        Render(list);
        return;
    }
    if (!kept_.Fits(width_, height_)) keptCurrent_ = false;  // made anew: nothing in it yet
    if (!kept_.Prepare(width_, height_)) {
        Render(list);
        return;
    }
    wholeInARow_ = 0;
    if (!keptCurrent_) changed = whole;
    if (changed.empty()) stats_ = {};
    else Draw(list, kept_.framebuffer(), changed);
    kept_.Show(changed);
    keptCurrent_ = true;
    stats_.copied = true;
    WaitForLastFrame();
    Remember(list);
}

void GlRenderer::Draw(const DrawList& list, GLuint screen, const engine::render::PixelRect& clip) {
    stats_ = {};
    stats_.redrawn = clip;
    screen_ = screen;
    clip_ = clip;
    bool screenCleared = false;
    for (const Pass& p : list.passes) {
        // Whatever the first screen camera keeps, nothing of the last frame may show through.
        if (!p.requested && !p.target && !screenCleared) {
            ClearScreen();
            screenCleared = true;
        }
        DrawPass(list, p);
    }
    if (!screenCleared) ClearScreen();

    // The interface, over everything, in screen pixels from the bottom-left.
    glBindFramebuffer(GL_FRAMEBUFFER, screen_);
    glViewport(0, 0, width_, height_);
    ClipScreen();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    Matrix4 ortho = glm::orthoRH_NO(0.0f, static_cast<float>(width_), 0.0f, static_cast<float>(height_), -1.0f, 1.0f);
    painter_.Draw(list, list.firstInterfaceRun, list.interfaceRunCount, ortho, textures_, stats_);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    screen_ = 0;
}

void GlRenderer::WaitForLastFrame() {
#ifndef __EMSCRIPTEN__
    // At most one frame queued behind the one being drawn: a software renderer keeps the memory
    // of every frame it has in hand, and a window without a swap interval never waits otherwise.
    // (A browser paces frames itself and may not block.)
    if (lastFrame_) {
        glClientWaitSync(lastFrame_, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000);
        glDeleteSync(lastFrame_);
    }
    lastFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

void GlRenderer::DrawPass(const DrawList& list, const Pass& pass) {
    auto found = pass.target ? targets_.find(pass.target.get()) : targets_.end();
    RenderTarget* target = found == targets_.end() ? nullptr : &found->second;
    if (pass.target && !target) return;  // not uploaded
    ++stats_.cameras;
    if (target) ++stats_.targetPasses;
    const int targetWidth = target ? target->width : width_, targetHeight = target ? target->height : height_;
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->fbo : screen_);
    const engine::Vector4 area = PixelArea(pass.viewport, targetWidth, targetHeight);
    const engine::render::PixelRect view{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.z),
                                         static_cast<int>(area.w)};
    glViewport(view.x0, view.y0, view.x1 - view.x0, view.y1 - view.y0);
    // A target is drawn whole (mirrors show all of its viewport); the screen only within what
    // this frame redraws of the viewport.
    engine::render::PixelRect clip = view;
    if (!target) {
        clip.x0 = std::max(view.x0, clip_.x0);
        clip.y0 = std::max(view.y0, clip_.y0);
        clip.x1 = std::max(clip.x0, std::min(view.x1, clip_.x1));
        clip.y1 = std::max(clip.y0, std::min(view.y1, clip_.y1));
    }
    auto scissor = [](const engine::render::PixelRect& r) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    };
    glDepthMask(GL_TRUE);
    // A target is cleared whole (a software renderer clears all of one at once, faster than a
    // part; a mirror samples only the viewport); the screen only within the clip, as other
    // cameras may draw beside the viewport.
    if (target || clip == engine::render::PixelRect{0, 0, width_, height_}) glDisable(GL_SCISSOR_TEST);
    else scissor(clip);
    if (pass.clearColor || target) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // Drawn within the clip: the viewport bounds the rest.
    if (clip == view) glDisable(GL_SCISSOR_TEST);
    else scissor(clip);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    batcher_.DrawOpaque(list, pass, view, clip, stats_);

    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    const Matrix4 viewProj = pass.projection * pass.view;
    for (uint32_t b = 0; b < pass.blendedCount; ++b) {
        const Blended& item = list.blended[pass.firstBlended + b];
        if (item.kind == Blended::Kind::Mesh) {
            glEnable(GL_CULL_FACE);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            batcher_.DrawBlended(item.first, stats_);
        } else {
            glDisable(GL_CULL_FACE);
            painter_.Draw(list, item.first, item.count, viewProj, textures_, stats_);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

bool GlRenderer::ReadPixels(Image& out) {
    out.width = width_;
    out.height = height_;
    out.rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> raw(out.rgba.size());
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // On failure the output already has its new size but not the picture.
    if (glGetError() != GL_NO_ERROR) return false;
    // The framebuffer's first row is the bottom one.
    const size_t row = static_cast<size_t>(width_) * 4;
    // With 600 rows, output row 0 comes from raw row 599.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&out.rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height_ - 1 - y) * row], row);
    // The screen shows the colours opaque; blending leaves the framebuffer's alpha below 1 where
    // translucent things were drawn, which picture viewers would show as see-through.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

}  // namespace platform::gl
