#pragma once
#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/ChangedArea.h"
#include "engine/render/DrawList.h"
#include "platform/gl/GlBatcher.h"
#include "platform/gl/GlCanvasPainter.h"
#include "platform/gl/GlImage.h"
#include "platform/gl/GlKeptPicture.h"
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
    int targetPasses = 0;               // of the cameras, those that drew into a render texture
    int quads = 0;                      // sprites, glyphs, particles and interface rectangles
    engine::render::PixelRect redrawn;  // of the screen, drawn anew (the rest kept from the last frame)
    bool copied = false;                // shown from the kept picture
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

    void SetFont(std::shared_ptr<AtlasFont> font) {
        painter_.SetFont(std::move(font));
        Forget();
    }

    // Before drawing a list: reads and uploads the pictures it shows, makes its render targets
    // and fills the buffers of its meshes and quads.
    void Upload(const engine::render::DrawList& list);
    // The list, once uploaded, as a whole frame into the default framebuffer. Reads no file.
    void Render(const engine::render::DrawList& list);
    // The same picture, drawing only what changed since the last list rendered when that is a
    // small part of the screen two frames in a row: the frame goes into the kept picture, which
    // is then copied to the default framebuffer. A frame that changes more is drawn whole,
    // without the copy; after many such, the kept picture is freed.
    void RenderChanges(const engine::render::DrawList& list);

    // Pictures go with the scene that used them: after BeginScene and a few frames of the new
    // scene, ReleaseUnusedTextures deletes what it has not drawn (they are read again when next
    // uploaded).
    void BeginScene() {
        textures_.BeginScene();
        Forget();
    }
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
    // Into `screen` (0: the default framebuffer), only within `clip` on the screen.
    void Draw(const engine::render::DrawList& list, GLuint screen, const engine::render::PixelRect& clip);
    void ClearScreen();
    void DrawPass(const engine::render::DrawList& list, const engine::render::Pass& pass);
    void ClipScreen() const;
    void WaitForLastFrame();
    void Remember(const engine::render::DrawList& list);
    // No picture in hand any more: the next frame is drawn whole.
    void Forget();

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

    // Where this frame's screen passes and interface go.
    GLuint screen_ = 0;
    engine::render::PixelRect clip_;
    // What was rendered last, to tell what a frame changes, and whether the kept picture shows
    // it; whether the last upload changed what a list draws with (a picture, a mesh, a target).
    engine::render::DrawList last_;
    bool remembered_ = false;
    KeptPicture kept_;
    bool keptCurrent_ = false;
    int smallInARow_ = 0;  // frames of RenderChanges that changed a small part
    int wholeInARow_ = 0;  // frames drawn whole since the kept picture was last drawn into
    static constexpr int kWholeBeforeRelease = 60;
    bool gpuChanged_ = false;
    uint64_t meshChanges_ = 0;
};

}  // namespace platform::gl
