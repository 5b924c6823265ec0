/*
 * Draws two plain reference pictures into the default framebuffer: the most repeated mesh of a
 * built frame as one instanced draw, and one textured quad. TakeTiles copies what it needs out of
 * the draw list (matrices, geometry, winding) into buffers and members, so DrawTiles never goes
 * back to the list; MakeQuad does the same groundwork for DrawQuad. Each draw needs its own setup
 * call to have returned true first. Both pictures sample the single texture that MakeTexture
 * creates for whichever setup runs first. All calls need the GL context current, the destructor
 * included.
 */
#include "app/bench/FloorDrawing.h"

#include <algorithm>
#include <map>

#include "engine/Mesh.h"
#include "engine/render/DrawList.h"
#include "platform/gl/GlShaders.h"

namespace app {

namespace {

constexpr int kTextureSize = 256;  // a face picture's size in the tile array

// The mat4 input takes locations 3 to 6, one per column, which is what TakeTiles binds. Light runs
// from 0.35 on faces turned away to 1.0 on faces square to the light.
const char* const kTileVertex = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in mat4 model;
uniform mat4 viewProjection;
out vec2 vUv;
out float vLight;
void main() {
    vec3 n = normalize(mat3(model) * normal);
    vLight = 0.35 + 0.65 * max(dot(n, normalize(vec3(0.3, 0.8, -0.5))), 0.0);
    vUv = uv;
    gl_Position = viewProjection * model * vec4(position, 1.0);
})";

const char* const kTileFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D picture;
in vec2 vUv;
in float vLight;
out vec4 colour;
void main() { colour = vec4(texture(picture, vUv).rgb * vLight, 1.0); })";

// Positions are already clip coordinates, so no matrix is needed; the picture coordinate follows
// from them, -1 giving 0 and 1 giving 1.
const char* const kQuadVertex = R"(#version 300 es
layout(location = 0) in vec2 position;
out vec2 vUv;
void main() {
    vUv = position * 0.5 + 0.5;
    gl_Position = vec4(position, 0.0, 1.0);
})";

const char* const kQuadFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D picture;
in vec2 vUv;
out vec4 colour;
void main() { colour = texture(picture, vUv); })";

}  // namespace

// Deleting the name 0 does nothing in GL, so an object whose setup failed or never ran is
// destroyed the same way.
FloorDrawing::~FloorDrawing() {
    glDeleteProgram(tileProgram_);
    glDeleteProgram(quadProgram_);
    glDeleteVertexArrays(1, &tileVao_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(3, tileBuffers_);
    glDeleteBuffers(1, &quadBuffer_);
    glDeleteTextures(1, &texture_);
}

// A mipmapped picture with detail at every level, sampled trilinearly as the tiles' pictures are.
GLuint FloorDrawing::MakeTexture() {
    // TakeTiles and MakeQuad both call this; the second call gets the texture the first one made.
    if (texture_) return texture_;
    std::vector<uint8_t> pixels(kTextureSize * kTextureSize * 4);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            uint8_t* p = &pixels[(y * kTextureSize + x) * 4];
            p[0] = static_cast<uint8_t>(x ^ y);
            // The casts keep the low byte, so the pattern wraps: x = 100, y = 20 gives 320, stored
            // as 64.
            p[1] = static_cast<uint8_t>(x * 3 + y);
            p[2] = static_cast<uint8_t>(255 - y);
            p[3] = 255;
        }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // This must follow the upload, since the smaller levels are computed from level 0. Without
    // them the mipmapped filter below would leave the texture incomplete, and it would sample as
    // black.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture_;
}

bool FloorDrawing::TakeTiles(const engine::render::DrawList& list, std::string* error) {
    const engine::render::Pass* screen = nullptr;
    // Of several passes without a target, the one with the most opaque draws wins; a tie keeps the
    // earlier one.
    for (const auto& pass : list.passes)
        if (!pass.target && (!screen || pass.opaqueCount > screen->opaqueCount)) screen = &pass;
    if (!screen) {
        *error = "the frame has no pass to the screen";
        return false;
    }
    std::map<uint32_t, int> uses;
    uint32_t tileMesh = 0;
    for (uint32_t i = 0; i < screen->opaqueCount; ++i) {
        uint32_t mesh = list.draws[screen->firstOpaque + i].mesh;
        // The strict comparison keeps the mesh that reached a count first: draws of meshes 5, 7,
        // 7, 5 choose 7, and the last 5 only ties with it.
        if (++uses[mesh] > uses[tileMesh]) tileMesh = mesh;
    }
    std::vector<std::pair<float, engine::Matrix4>> placed;
    for (uint32_t i = 0; i < screen->opaqueCount; ++i) {
        const auto& d = list.draws[screen->firstOpaque + i];
        if (d.mesh != tileMesh) continue;
        // Column 3 of the model matrix is the tile's origin in the world. In view space the camera
        // looks down negative z, so -z grows with distance.
        const engine::Vector4 atCamera = screen->view * d.model[3];
        placed.push_back({-atCamera.z, d.model});
        // The last tile read sets the winding for the whole batch, because one instanced draw can
        // have only one front face.
        frontClockwise_ = d.frontClockwise;
    }
    if (placed.empty()) {
        *error = "the frame draws no tiles";
        return false;
    }
    // Instances are drawn in buffer order, so with the nearest first the depth test can reject
    // hidden pixels before they are shaded.
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<engine::Matrix4> models;
    for (const auto& p : placed) models.push_back(p.second);
    instances_ = static_cast<GLsizei>(models.size());
    viewProjection_ = screen->projection * screen->view;

    const engine::Mesh& mesh = *list.meshes[tileMesh];
    std::vector<float> vertices;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        // A mesh short of normals or picture coordinates gets defaults, so each vertex still fills
        // the eight floats the stride counts on.
        const engine::Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : engine::Vector3(0, 0, 1);
        const engine::Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : engine::Vector2(0);
        vertices.insert(vertices.end(),
                        {mesh.vertices[i].x, mesh.vertices[i].y, mesh.vertices[i].z, n.x, n.y, n.z, uv.x, uv.y});
    }
    std::vector<uint32_t> indices;
    // The submeshes index one shared vertex array, so their lists join without any offset.
    for (const auto& sub : mesh.submeshes) indices.insert(indices.end(), sub.begin(), sub.end());
    tileIndexCount_ = static_cast<GLsizei>(indices.size());

    // The instance count is already stored here, so success is told by the return value and not by
    // tileCount().
    if (!(tileProgram_ = platform::gl::BuildProgram(kTileVertex, kTileFragment, error))) return false;
    viewProjectionAt_ = glGetUniformLocation(tileProgram_, "viewProjection");
    glGenVertexArrays(1, &tileVao_);
    glGenBuffers(3, tileBuffers_);
    glBindVertexArray(tileVao_);
    glBindBuffer(GL_ARRAY_BUFFER, tileBuffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    // 32 bytes a vertex: position at 0, normal at 12, picture coordinate at 24.
    const GLsizei stride = 8 * sizeof(float);
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, tileBuffers_[1]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models.size() * sizeof(engine::Matrix4)), models.data(),
                 GL_STATIC_DRAW);
    // A matrix attribute is fed as four vec4 columns, at bytes 0, 16, 32 and 48 of each instance.
    // The divisor of 1 moves on once per tile instead of once per vertex.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(3 + column);
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(engine::Matrix4),
                              reinterpret_cast<void*>(column * sizeof(engine::Vector4)));
        glVertexAttribDivisor(3 + column, 1);
    }
    // The vertex array object records this binding, so it has to be made before the array is
    // unbound; DrawTiles relies on it for its indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, tileBuffers_[2]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    MakeTexture();
    return true;
}

// The context is shared with the game, so the state this draw depends on is set here rather than
// assumed.
void FloorDrawing::DrawTiles(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    // glClear obeys the depth mask: with writes off, the old depths would survive and hide tiles.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(frontClockwise_ ? GL_CW : GL_CCW);
    glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(tileProgram_);
    glUniformMatrix4fv(viewProjectionAt_, 1, GL_FALSE, &viewProjection_[0][0]);
    // The shader's sampler is never assigned and so reads unit 0, the default.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(tileVao_);
    glDrawElementsInstanced(GL_TRIANGLES, tileIndexCount_, GL_UNSIGNED_INT, nullptr, instances_);
    glBindVertexArray(0);
}

bool FloorDrawing::MakeQuad(std::string* error) {
    if (!(quadProgram_ = platform::gl::BuildProgram(kQuadVertex, kQuadFragment, error))) return false;
    // Strip order: bottom left, bottom right, top left, top right, which makes two triangles
    // covering the screen.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadBuffer_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    MakeTexture();
    return true;
}

// No clear is needed, as the opaque quad overwrites each pixel of the viewport.
void FloorDrawing::DrawQuad(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(quadProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

}  // namespace app
