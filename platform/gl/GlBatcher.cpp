/*
 * Turns a frame's draw list into as few instanced GL calls as the sort order allows. Want names
 * the pictures and, once the cache has uploaded them, Resolve settles each draw's buffers, program
 * slot and texture into an array indexed like the list's draws. For each pass DrawOpaque then
 * sorts the draws, uploads their instance data in that order and issues one call per run of equal
 * state. It also stores the camera, viewport, clip and blended offsets that DrawBlended reads, so
 * it has to come first in each pass. Programs are compiled on first use, and a refused one drops
 * its draws.
 */
#include "platform/gl/GlBatcher.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Log.h"
#include "engine/Shader.h"
#include "platform/gl/GlMeshCache.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/GlShaders.h"
#include "platform/gl/GlTextureCache.h"

namespace platform::gl {

using engine::Matrix4;
using engine::ShaderKind;
using engine::Vector3;
using engine::render::DrawList;
using engine::render::MeshDraw;

namespace {

// Light from over the viewer's left shoulder, fixed to the camera: whichever side of the shape
// the player turns to is lit the same.
const Vector3 kEyeLight = glm::normalize(Vector3(-0.35f, 0.6f, 0.7f));
const Vector3 kLightColor(0.62f, 0.6f, 0.56f);
const Vector3 kAmbient(0.5f, 0.5f, 0.54f);

// The flag travels per instance rather than as a uniform, so lit and unlit draws of the engine's
// mesh program can share a run. A custom draw must have its material's shader set, as it is read
// here without a check.
float LitOf(const MeshDraw& d) {
    if (d.shader == ShaderKind::Custom) return d.material.custom->lit ? 1.0f : 0.0f;
    return d.shader == ShaderKind::Lit || d.shader == ShaderKind::Mirror ? 1.0f : 0.0f;
}

// A custom shader's program with these switches on, for the whole run.
uint64_t VariantOf(const engine::Shader& shader, uint32_t switches) {
    // The shift binds tighter than the or: the serial sits above the switch bits, so serial 3 with
    // switches 5 gives 3 * 2^kMaxSwitches + 5. Keys stay distinct only while the switches fit in
    // kMaxSwitches bits.
    return shader.serial() << engine::Shader::kMaxSwitches | switches;
}

// Each definition ends its own line, so several can be joined by plain concatenation.
std::string Define(const std::string& name, int value) {
    return "#define " + name + " " + std::to_string(value) + "\n";
}

}  // namespace

Batcher::~Batcher() {
    // The buffer is made as the last step of Init, so zero means Init never succeeded and no GL
    // call is made.
    if (!instanceVbo_) return;
    glDeleteBuffers(1, &instanceVbo_);
    for (Built& b : programs_)
        if (b.id) glDeleteProgram(b.id);
}

// Fills the six fixed slots with source text in the layout SlotOf computes: 0 and 1 are the mesh
// program by texture mode, 2 to 5 the mirror's. Mirror variant 3, for example, is texture mode 3 /
// 2 = 1 with reflection 3 % 2 = 1, in slot 5, and SlotOf gets the same from 2 + 1 * 2 + 1. A
// change to either must be made in both.
bool Batcher::Init(std::string* error) {
    programs_.resize(kCustomSlot);
    const std::string mesh = std::string(kMeshFragmentPrelude) + kMeshFragmentShader;
    for (int mode = 0; mode < 2; ++mode)
        programs_[static_cast<size_t>(mode)] = {kMeshVertexShader, mesh, Define("TEXTURE_MODE", mode)};
    for (int variant = 0; variant < 4; ++variant)
        programs_[kMirrorSlot + static_cast<size_t>(variant)] = {
            kMeshVertexShader, kMirrorFragmentShader,
            Define("TEXTURE_MODE", variant / 2) + Define("REFLECTION", variant % 2)};
    // The plain mesh program now, so that a driver that refuses the source says so at start-up
    // (unless its binary is kept: this driver took the source before); the other variants when
    // first drawn (each one built costs a software renderer memory).
    const Built& plain = programs_[0];
    if (!ProgramCached(plain.vertex.c_str(), plain.fragment.c_str(), plain.defines) && !Build(0, error)) return false;
    glGenBuffers(1, &instanceVbo_);
    return true;
}

// Finds or adds the slot of a shader with its switches, storing only the source; Use compiles it
// when first drawn. Callers keep the index and not a pointer, because adding a slot may move the
// whole vector.
size_t Batcher::CustomSlot(const engine::Shader& shader, uint32_t switches) {
    const uint64_t variant = VariantOf(shader, switches);
    auto it = customSlots_.find(variant);
    if (it != customSlots_.end()) return it->second;
    std::string defines;
    // Every switch is defined, as 0 or 1, and not just those that are on. With three switches and
    // the value 5 (binary 101), the first and third become 1 and the second 0.
    for (size_t i = 0; i < shader.switches.size() && i < engine::Shader::kMaxSwitches; ++i)
        defines += Define(shader.switches[i].define, (switches >> i) & 1u);
    programs_.push_back(
        {MeshVertexShader(shader.vertexSource), kMeshFragmentPrelude + shader.source, std::move(defines)});
    return customSlots_[variant] = programs_.size() - 1;
}

// Compiles a slot at most once and looks up its uniforms. A slot already refused returns false
// straight away and leaves the error text untouched.
bool Batcher::Build(size_t slot, std::string* error) {
    Built& b = programs_[slot];
    if (b.id || b.failed) return b.id != 0;
    b.id = BuildProgram(b.vertex.c_str(), b.fragment.c_str(), error, b.defines);
    b.failed = b.id == 0;
    if (b.failed) return false;
    Uniforms& u = b.u;
    const GLuint p = b.id;
    // A uniform that this variant doesn't have, or that the compiler dropped as unused, gives -1.
    // Hence the tests for >= 0 before values are set.
    u.viewProj = glGetUniformLocation(p, "uViewProj");
    u.texture = glGetUniformLocation(p, "uTexture");
    u.layers = glGetUniformLocation(p, "uLayers");
    u.lightDirection = glGetUniformLocation(p, "uLightDirection");
    u.lightColor = glGetUniformLocation(p, "uLightColor");
    u.ambient = glGetUniformLocation(p, "uAmbient");
    u.reflection = glGetUniformLocation(p, "uReflection");
    u.reflectionColor = glGetUniformLocation(p, "uReflectionColor");
    u.reflectionMap = glGetUniformLocation(p, "uReflectionMap");
    u.reflectionClamp = glGetUniformLocation(p, "uReflectionClamp");
    // Sampler units are part of the program's state and glUniform1i acts on the program in use, so
    // it is selected first. Setting them once is enough; units 0, 1 and 2 must match those DrawRun
    // binds to.
    glUseProgram(p);
    if (u.texture >= 0) glUniform1i(u.texture, 0);
    if (u.layers >= 0) glUniform1i(u.layers, 1);
    if (u.reflection >= 0) glUniform1i(u.reflection, 2);
    return true;
}

void Batcher::Want(const DrawList& list, TextureCache& textures) {
    for (const MeshDraw& d : list.draws) {
        if (d.shader != ShaderKind::Custom) {
            textures.Want(d.material.textures[0]);
            continue;
        }
        // A custom shader takes its pictures from the shared array, so they are asked for as
        // layers; the engine's programs take a 2D texture and use only the first.
        for (const engine::Texture* t : d.material.textures) textures.WantLayer(t);
    }
}

// Works out once per frame what the sort and the draws need. The mesh cache is kept by pointer for
// DrawRun, so it must outlive the frame's drawing.
void Batcher::Resolve(const DrawList& list, MeshCache& meshes, const TextureCache& textures) {
    meshes_ = &meshes;
    gpuOfMesh_.resize(list.meshes.size());
    // Each mesh is resolved once here, however many draws use it; the draws then look up the
    // result by mesh index.
    for (size_t i = 0; i < list.meshes.size(); ++i) gpuOfMesh_[i] = meshes.Resolve(list.meshes[i]);
    resolved_.resize(list.draws.size());
    for (size_t i = 0; i < list.draws.size(); ++i) {
        const MeshDraw& d = list.draws[i];
        const engine::render::MaterialBlock& m = d.material;
        Resolved& r = resolved_[i];
        r.gpu = gpuOfMesh_[d.mesh];
        r.submesh = d.submesh;
        r.clockwise = d.frontClockwise;
        r.program = d.shader == ShaderKind::Mirror   ? Program::Mirror
                    : d.shader == ShaderKind::Custom ? Program::Custom
                                                     : Program::Mesh;
        // The array is reused from frame to frame, so every field is written again, or a draw
        // would inherit the state of whatever had its index before. Prepare fills in the
        // reflections of mirrors afterwards.
        r.textureMode = 0;
        r.variant = 0;
        r.slot = 0;
        r.texture = 0;
        r.lit = LitOf(d);
        r.reflection = {};
        for (size_t l = 0; l < engine::render::MaterialBlock::kLayers; ++l) r.layers[l] = -1.0f;
        if (r.program == Program::Custom) {
            // The 2D texture and texture mode stay 0 for custom draws. Their pictures differ only
            // in the layer numbers, which are instance data, so different pictures don't split a
            // run.
            r.variant = VariantOf(*m.custom, m.switches);
            r.slot = CustomSlot(*m.custom, m.switches);
            for (size_t l = 0; l < engine::render::MaterialBlock::kLayers; ++l)
                r.layers[l] = static_cast<float>(textures.Layer(m.textures[l]));
        } else if (m.textures[0]) {
            r.textureMode = 1;
            r.texture = textures.Get(m.textures[0]);
        }
    }
    white_ = textures.White();
    layerArray_ = textures.LayerArray();
}

// Packs one draw into the layout that DrawRun describes to GL. Resolve must have run for this same
// list, since the layers and the lit flag come from its results.
Batcher::Instance Batcher::InstanceOf(const DrawList& list, uint32_t draw) const {
    const MeshDraw& d = list.draws[draw];
    const Resolved& r = resolved_[draw];
    Instance inst;
    std::memcpy(inst.model, &d.model[0][0], sizeof inst.model);
    std::memcpy(inst.color0, &d.material.colors[0][0], sizeof inst.color0);
    std::memcpy(inst.color1, &d.material.colors[1][0], sizeof inst.color1);
    std::memcpy(inst.params0, &d.material.params[0][0], sizeof inst.params0);
    std::memcpy(inst.params1, &d.material.params[1][0], sizeof inst.params1);
    inst.layers[0] = r.layers[0];
    inst.layers[1] = r.layers[1];
    inst.layers[2] = r.lit;
    inst.layers[3] = 0.0f;
    return inst;
}

void Batcher::DrawOpaque(const DrawList& list, const engine::render::Pass& pass,
                         const engine::render::PixelRect& viewport, const engine::render::PixelRect& clip,
                         FrameStats& stats) {
    viewProj_ = pass.projection * pass.view;
    view_ = pass.view;
    viewportX_ = viewport.x0;
    viewportY_ = viewport.y0;
    viewportWidth_ = viewport.x1 - viewport.x0;
    viewportHeight_ = viewport.y1 - viewport.y0;
    clip_ = clip;

    // Grouped so that each run is one instanced draw; within a run, nearest first, so that the
    // depth test spares the pixels of whatever lies behind (a software renderer shades every one
    // it does not reject).
    order_.clear();
    for (uint32_t k = 0; k < pass.opaqueCount; ++k) order_.push_back(pass.firstOpaque + k);
    // The keys ahead of depth must cover everything the run loop below compares, or draws that
    // could share a call end up apart. Depth comes after them, so nearest first holds within a run
    // and not across the pass.
    std::sort(order_.begin(), order_.end(), [this, &list](uint32_t a, uint32_t b) {
        const Resolved& x = resolved_[a];
        const Resolved& y = resolved_[b];
        // The engine's and custom programs draw as one group, mirrors after them.
        const bool xMirror = x.program == Program::Mirror, yMirror = y.program == Program::Mirror;
        if (xMirror != yMirror) return yMirror;
        if (x.gpu != y.gpu) return x.gpu < y.gpu;
        if (x.submesh != y.submesh) return x.submesh < y.submesh;
        if (x.clockwise != y.clockwise) return x.clockwise < y.clockwise;
        if (x.program != y.program) return x.program < y.program;
        if (x.textureMode != y.textureMode) return x.textureMode < y.textureMode;
        if (x.variant != y.variant) return x.variant < y.variant;
        if (x.texture != y.texture) return x.texture < y.texture;
        if (list.draws[a].depth != list.draws[b].depth) return list.draws[a].depth < list.draws[b].depth;
        // The index settles ties, so equal draws keep the same order from frame to frame.
        return a < b;
    });
    // One upload for the pass: the opaque instances in drawing order, then the blended ones.
    instances_.clear();
    for (uint32_t d : order_) instances_.push_back(InstanceOf(list, d));
    // DrawBlended finds an instance by its distance from this draw, so the pass's blended mesh
    // items must name consecutive draws, starting here, in the order they are appended below.
    blendedFirstDraw_ = pass.firstOpaque + pass.opaqueCount;
    blendedFirstInstance_ = static_cast<uint32_t>(instances_.size());
    for (uint32_t b = 0; b < pass.blendedCount; ++b) {
        const engine::render::Blended& item = list.blended[pass.firstBlended + b];
        if (item.kind == engine::render::Blended::Kind::Mesh) instances_.push_back(InstanceOf(list, item.first));
    }
    if (instances_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t bytes = instances_.size() * sizeof(Instance);
    // An instance is 36 floats, 144 bytes. A buffer holding 10 (1440 bytes) that must take 12
    // (1728) grows to 2880, so a slowly growing scene doesn't reallocate every frame.
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    // Each pass writes from the start of the same buffer, so a pass's blended draws must be issued
    // before DrawOpaque runs for the next.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());

    size_t i = 0;
    while (i < order_.size()) {
        const uint32_t head = order_[i];
        const Resolved& first = resolved_[head];
        size_t j = i + 1;
        // A mirror samples its own reflection: one each.
        if (first.program != Program::Mirror)
            while (j < order_.size()) {
                const uint32_t d = order_[j];
                const Resolved& m = resolved_[d];
                // Everything compared here is GL state set once per call from the run's first
                // draw; what may differ within a run has to be in Instance.
                if (m.program != first.program || m.gpu != first.gpu || m.submesh != first.submesh ||
                    m.clockwise != first.clockwise || m.textureMode != first.textureMode ||
                    m.variant != first.variant || m.texture != first.texture)
                    break;
                ++j;
            }
        // Positions in order_ are also positions in the instance buffer, so i is the first
        // instance, while head is the index into the list that the state is read from.
        DrawRun(static_cast<uint32_t>(i), static_cast<uint32_t>(j - i), head, stats);
        i = j;
    }
}

void Batcher::DrawBlended(uint32_t draw, FrameStats& stats) {
    // With blended draws starting at 14 and their instances at 4, draw 15 uses instance 5.
    DrawRun(blendedFirstInstance_ + (draw - blendedFirstDraw_), 1, draw, stats);
}

// Selects the program for a draw, building it if needed, and sets its camera, light and reflection
// uniforms. They are set on every call because one program serves several passes and mirrors.
const Batcher::Built* Batcher::Use(const Resolved& head) {
    const size_t slot = SlotOf(head);
    if (!programs_[slot].id && !programs_[slot].failed) {
        std::string error;
        if (!Build(slot, &error)) engine::Log::Info("A mesh program was refused, its draws are left out: " + error);
    }
    const Built& b = programs_[slot];
    if (!b.id) return nullptr;
    const Uniforms& u = b.u;
    glUseProgram(b.id);
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &viewProj_[0][0]);
    // The transpose of a rotation is its inverse, so this takes the light from eye space to world
    // space. The length test avoids dividing by zero.
    Vector3 light = glm::transpose(glm::mat3(view_)) * kEyeLight;
    if (glm::length(light) > 0) light = glm::normalize(light);
    if (u.lightDirection >= 0) glUniform3f(u.lightDirection, light.x, light.y, light.z);
    if (u.lightColor >= 0) glUniform3f(u.lightColor, kLightColor.x, kLightColor.y, kLightColor.z);
    if (u.ambient >= 0) glUniform3f(u.ambient, kAmbient.x, kAmbient.y, kAmbient.z);
    if (u.reflectionMap >= 0) {
        // From this viewport's pixels to the part of the reflection its view took, kept half a
        // texel inside it: filtering further out would blend in texels that view never drew.
        const engine::Vector4& area = head.reflection.viewport;
        // For a viewport 800 pixels wide starting at x = 100 and an area from 0 to 0.5, sx is
        // 0.000625 and the offset -0.0625: pixel 100 maps to 0 and pixel 900 to 0.5.
        const float sx = (area.z - area.x) / static_cast<float>(viewportWidth_);
        const float sy = (area.w - area.y) / static_cast<float>(viewportHeight_);
        glUniform4f(u.reflectionMap, sx, sy, area.x - static_cast<float>(viewportX_) * sx,
                    area.y - static_cast<float>(viewportY_) * sy);
        const float hx = 0.5f / static_cast<float>(head.reflection.width);
        const float hy = 0.5f / static_cast<float>(head.reflection.height);
        // The max keeps the upper bound from falling below the lower one when the area is narrower
        // than a texel.
        glUniform4f(u.reflectionClamp, area.x + hx, area.y + hy, std::max(area.x + hx, area.z - hx),
                    std::max(area.y + hy, area.w - hy));
    }
    // A mirror without a reflection shows half its colour.
    if (u.reflectionColor >= 0) glUniform3f(u.reflectionColor, 0.5f, 0.5f, 0.5f);
    return &b;
}

// Expects DrawRun to have selected the head's program and bound its textures and vertex state; the
// callback only issues the draw call.
void Batcher::DrawMirror(const Resolved& head, const std::function<void()>& draw) {
    const Reflection& r = head.reflection;
    const int w = viewportWidth_, h = viewportHeight_;
    // The drawn area in this viewport's pixels, widened by a texel of the reflection and a pixel
    // more: filtering reaches that far.
    const int texelsAcross = std::max(1, static_cast<int>(std::lround((r.viewport.z - r.viewport.x) * r.width)));
    const int texelsUp = std::max(1, static_cast<int>(std::lround((r.viewport.w - r.viewport.y) * r.height)));
    // Rounded up: 800 pixels over 256 texels is 3.125, so 4, and one more makes a margin of 5. A
    // drawn area from 0.25 to 0.5 then covers pixels 195 to 405.
    const int mx = (w + texelsAcross - 1) / texelsAcross + 1, my = (h + texelsUp - 1) / texelsUp + 1;
    // A minimum beyond its maximum means the camera drew nothing. The rectangle becomes
    // zero-sized, the second draw is skipped and only the background shows.
    const bool empty = r.drawnArea.x > r.drawnArea.z || r.drawnArea.y > r.drawnArea.w;
    const int x0 = empty ? 0 : std::max(0, static_cast<int>(std::floor(r.drawnArea.x * static_cast<float>(w))) - mx);
    const int y0 = empty ? 0 : std::max(0, static_cast<int>(std::floor(r.drawnArea.y * static_cast<float>(h))) - my);
    const int x1 = empty ? 0 : std::min(w, static_cast<int>(std::ceil(r.drawnArea.z * static_cast<float>(w))) + mx);
    const int y1 = empty ? 0 : std::min(h, static_cast<int>(std::ceil(r.drawnArea.w * static_cast<float>(h))) + my);
    // With the whole viewport covered there is no background to save on, so one draw does, with
    // the program and scissor as they already are.
    if (x0 == 0 && y0 == 0 && x1 == w && y1 == h) {
        draw();
        return;
    }
    // Each part, in the framebuffer's pixels, within what this frame draws of the viewport; that
    // is clipped again after.
    const int ox = viewportX_, oy = viewportY_;
    const bool clipped = clip_ != engine::render::PixelRect{ox, oy, ox + w, oy + h};
    auto within = [&](int bx0, int by0, int bx1, int by1) {
        // Takes corners relative to the viewport and cuts them to the clip; glScissor wants an
        // origin and a size. An empty result returns false and leaves the scissor as it was.
        bx0 = std::max(ox + bx0, clip_.x0);
        by0 = std::max(oy + by0, clip_.y0);
        bx1 = std::min(ox + bx1, clip_.x1);
        by1 = std::min(oy + by1, clip_.y1);
        if (bx1 <= bx0 || by1 <= by0) return false;
        glScissor(bx0, by0, bx1 - bx0, by1 - by0);
        return true;
    };
    glEnable(GL_SCISSOR_TEST);
    // Around the drawn area the reflection holds its background, which the program without one
    // shows as exactly: the background as the texture stores it. That program draws the whole
    // mirror, then the area is drawn over it at the same depth (the depth test passes equal
    // depths, and gl_Position is invariant): two draws rather than the area and four bands
    // around it, as a software renderer spends more on a draw than on the pixels drawn twice.
    Resolved plain = head;
    // A zero texture is what makes SlotOf choose the variant without a reflection, so slot 5
    // becomes 4 and slot 3 becomes 2.
    plain.reflection.texture = 0;
    if (const Built* b = Use(plain)) {
        auto stored = [](float c) { return std::round(std::clamp(c, 0.0f, 1.0f) * 255.0f) / 255.0f; };
        // Has to follow Use, which has just set this uniform to one half. Rounding is to steps of
        // 1/255: 0.25 becomes 64/255, about 0.251.
        glUniform3f(b->u.reflectionColor, stored(r.background.r), stored(r.background.g), stored(r.background.b));
        if (within(0, 0, w, h)) draw();
    }
    // Use runs again because the plain program is now the current one.
    if (within(x0, y0, x1, y1) && Use(head)) draw();
    // Puts back the scissor state the rest of the pass counts on: the clip rectangle, or the test
    // off when the clip is the whole viewport.
    if (clipped) glScissor(clip_.x0, clip_.y0, clip_.x1 - clip_.x0, clip_.y1 - clip_.y0);
    else glDisable(GL_SCISSOR_TEST);
}

// Draws count instances from firstInstance, taking all shared state from the list's entry draw. If
// its program was refused, it returns before binding or counting anything.
void Batcher::DrawRun(uint32_t firstInstance, uint32_t count, uint32_t draw, FrameStats& stats) {
    const Resolved& head = resolved_[draw];
    const MeshCache::GpuMesh& mesh = (*meshes_)[head.gpu];
    const Built* program = Use(head);
    if (!program) return;
    glActiveTexture(GL_TEXTURE0);
    // An untextured draw gets the white texture, so unit 0 never keeps the picture of the draw
    // before.
    glBindTexture(GL_TEXTURE_2D, head.textureMode == 1 ? head.texture : white_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, layerArray_);
    if (head.program == Program::Mirror) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, head.reflection.texture);
    }
    glActiveTexture(GL_TEXTURE0);
    glFrontFace(head.clockwise ? GL_CW : GL_CCW);
    glBindVertexArray(mesh.vao);
    // glVertexAttribPointer records the buffer bound at that moment, so this must come before the
    // pointers below, and after the vertex array that stores them.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // OpenGL ES 3.0 has no first-instance argument for instanced draws, so the attributes are
    // pointed at the run's start instead: instance 5 begins at byte 720.
    const size_t base = static_cast<size_t>(firstInstance) * sizeof(Instance);
    // A matrix attribute takes four consecutive locations, one per column.
    for (GLuint col = 0; col < 4; ++col)
        glVertexAttribPointer(kAttrModel0 + col, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, model) + col * 4 * sizeof(float)));
    // The order here is the order of the attribute locations from kAttrColor on, so it must change
    // together with them.
    const size_t blocks[5] = {offsetof(Instance, color0), offsetof(Instance, color1), offsetof(Instance, params0),
                              offsetof(Instance, params1), offsetof(Instance, layers)};
    for (GLuint k = 0; k < 5; ++k)
        glVertexAttribPointer(kAttrColor + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + blocks[k]));
    // The pair holds the first index and the index count; the first is turned into a byte offset
    // for the 32-bit index buffer.
    const auto& sub = mesh.submeshes[head.submesh];
    auto drawElements = [&] {
        glDrawElementsInstanced(GL_TRIANGLES, sub.second, GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<size_t>(sub.first) * sizeof(uint32_t)),
                                static_cast<GLsizei>(count));
    };
    if (head.program == Program::Mirror && head.reflection.texture) DrawMirror(head, drawElements);
    else drawElements();
    // A mirror counts as one call even when DrawMirror issues two.
    ++stats.drawCalls;
    if (head.program == Program::Custom) ++stats.layeredDrawCalls;
    stats.instances += static_cast<int>(count);
}

}  // namespace platform::gl
