#pragma once
#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/DrawList.h"
#include "platform/gl/GlBatcher.h"
#include "platform/gl/GlCanvasPainter.h"
#include "platform/gl/GlImage.h"
#include "platform/gl/GlMeshCache.h"
#include "platform/gl/GlTextureCache.h"

namespace engine {
class RenderTexture;
}

namespace platform::gl {

class AtlasFont;

// What the last frame cost.
struct FrameStats {
    int drawCalls = 0;
    int layeredDrawCalls = 0;  // of those, the instanced draws of custom shaders (pictures from the layer array)
    int instances = 0;         // mesh instances drawn, batched or not
    int cameras = 0;
    int targetPasses = 0;  // of the cameras, those that drew into a render texture
    int quads = 0;         // sprites, glyphs, particles and interface rectangles
};

// Draws a frame's draw list: each pass into its target (or the screen), then the interface over
// everything. Needs a current OpenGL ES 3.0 context.
class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool Init(std::string* error);
    // The size of the default framebuffer in pixels.
    void Resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    void SetFont(std::shared_ptr<AtlasFont> font) { painter_.SetFont(std::move(font)); }

    // Before drawing a list: reads and uploads the pictures it shows, makes its render targets
    // and fills the buffers of its meshes and quads.
    void Upload(const engine::render::DrawList& list);
    // The list, once uploaded, as a whole frame into the default framebuffer. Reads no file.
    void Render(const engine::render::DrawList& list);

    // Pictures go with the scene that used them: after BeginScene and a few frames of the new
    // scene, ReleaseUnusedTextures deletes what it has not drawn (they are read again when next
    // uploaded).
    void BeginScene() { textures_.BeginScene(); }
    int ReleaseUnusedTextures() { return textures_.ReleaseUnused(); }
    int pictureCount() const { return textures_.pictureCount(); }
    int layerCapacity() const { return textures_.layerCapacity(); }
    const TextureCache& textures() const { return textures_; }

    const FrameStats& stats() const { return stats_; }
    // Waits until everything asked of the GPU is done (for timing a frame).
    void Finish() { glFinish(); }
    // The default framebuffer's pixels, rows from the top.
    bool ReadPixels(Image& out);

private:
    struct RenderTarget {
        std::weak_ptr<const engine::RenderTexture> texture;
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        // Of the last pass drawn into it (none yet: all of it unknown).
        engine::Vector4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
        engine::Vector4 drawnArea{0.0f, 0.0f, 1.0f, 1.0f};
        engine::Vector3 background{0.0f};
    };

    RenderTarget* TargetFor(const std::shared_ptr<const engine::RenderTexture>& texture);
    Reflection ReflectionOf(const engine::RenderTexture* texture) const;
    void DeleteTarget(RenderTarget& t);
    void SweepTargets();
    static engine::Vector4 PixelArea(const engine::Vector4& viewport, int width, int height);
    void ClearScreen();
    void DrawPass(const engine::render::DrawList& list, const engine::render::Pass& pass);

    bool ready_ = false;
    GLsync lastFrame_ = nullptr;  // the previous frame's commands, done when signalled
    int width_ = 1, height_ = 1;
    TextureCache textures_;
    MeshCache meshes_;
    Batcher batcher_;
    CanvasPainter painter_;
    std::unordered_map<const engine::RenderTexture*, RenderTarget> targets_;
    int sweepCountdown_ = 0;
    FrameStats stats_;
};

}  // namespace platform::gl
