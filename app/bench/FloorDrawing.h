#pragma once
#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine::render {
struct DrawList;
}

namespace app {

// The least any program could spend drawing what the game draws, written directly in OpenGL
// ES 3.0 in the game's own context: what the bench sets the game's pictures beside.
class FloorDrawing {
public:
    FloorDrawing() = default;
    ~FloorDrawing();
    FloorDrawing(const FloorDrawing&) = delete;
    FloorDrawing& operator=(const FloorDrawing&) = delete;

    // The tiles of a built frame: the mesh the screen's pass draws most often, at every place it
    // is drawn, seen by that pass's camera, sorted nearest first. False when there are none.
    bool TakeTiles(const engine::render::DrawList& list, std::string* error);
    int tileCount() const { return instances_; }
    // Those tiles in one instanced draw, each pixel one fetch of one texture and a diffuse light.
    void DrawTiles(int width, int height);

    // One textured quad over the whole drawable.
    bool MakeQuad(std::string* error);
    void DrawQuad(int width, int height);

private:
    GLuint MakeTexture();

    GLuint tileProgram_ = 0, tileVao_ = 0, tileBuffers_[3] = {};
    GLsizei tileIndexCount_ = 0, instances_ = 0;
    engine::Matrix4 viewProjection_{1.0f};
    GLint viewProjectionAt_ = -1;
    bool frontClockwise_ = false;
    GLuint quadProgram_ = 0, quadVao_ = 0, quadBuffer_ = 0;
    GLuint texture_ = 0;
};

}  // namespace app
