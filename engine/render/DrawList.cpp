/*
 * Empties a frame's draw list for reuse and folds what it shows into one 64-bit value, by which
 * two frames can be compared without keeping both.
 */
#include "engine/render/DrawList.h"

#include "engine/Hash.h"
#include "engine/Mesh.h"
#include "engine/Shader.h"

namespace engine::render {

// The screen's size stays as it was; Build sets it right after this call.
void DrawList::Clear() {
    meshes.clear();
    passes.clear();
    draws.clear();
    blended.clear();
    vertices.clear();
    runs.clear();
    firstInterfaceRun = interfaceRunCount = 0;
}

// The fields go in one after the other, so the order of draws counts. A draw's depth is left out:
// it serves to sort, and the sorted order is already in the lists.
uint64_t DrawList::Digest() const {
    Hash h;
    h.Add(width).Add(height);
    // A mesh is known by its object and size, as the backend's buffers are.
    for (const auto& m : meshes) h.Add(m.get()).Add(m->vertices.size());
    for (const Pass& p : passes) {
        h.Add(p.target.get()).Add(p.requested).Add(p.clearColor).Add(p.background).Add(p.view).Add(p.projection);
        h.Add(p.firstOpaque).Add(p.opaqueCount).Add(p.firstBlended).Add(p.blendedCount).Add(p.viewport);
    }
    for (const MeshDraw& d : draws) {
        h.Add(d.mesh).Add(d.submesh).Add(d.shader).Add(d.frontClockwise).Add(d.reflection);
        h.Add(d.model).Add(d.sortingOrder);
        const MaterialBlock& m = d.material;
        // A custom shader goes in by its serial, and 0 stands for none.
        h.Add(m.custom ? m.custom->serial() : 0).Add(m.switches);
        for (size_t l = 0; l < MaterialBlock::kLayers; ++l) h.Add(m.textures[l]).Add(m.colors[l]).Add(m.params[l]);
    }
    for (const Blended& b : blended) h.Add(b.kind).Add(b.first).Add(b.count);
    for (const QuadVertex& v : vertices) h.Add(v.position).Add(v.uv).Add(v.color);
    for (const QuadRun& r : runs)
        h.Add(r.firstQuad).Add(r.quadCount).Add(r.texture.kind).Add(r.texture.picture).Add(r.additive);
    h.Add(firstInterfaceRun).Add(interfaceRunCount);
    return h.value();
}

}  // namespace engine::render
