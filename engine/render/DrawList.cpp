/*
 * Empties a frame's list before it is built again, and boils a built list down to one number that
 * stands for its picture.
 */
#include "engine/render/DrawList.h"

#include "engine/Hash.h"
#include "engine/Mesh.h"

namespace engine::render {

// The vectors keep their capacity, so a reused list soon stops allocating. Width and height are
// left alone.
void DrawList::Clear() {
    meshes.clear();
    passes.clear();
    draws.clear();
    blended.clear();
    vertices.clear();
    runs.clear();
    firstInterfaceRun = interfaceRunCount = 0;
}

// A new field that changes the picture has to be added here, or frames that differ in it alone
// look equal. A draw's depth is left out because the order of the entries already carries its
// effect.
uint64_t DrawList::Digest() const {
    Hash h;
    h.Add(width).Add(height);
    // A mesh is known by its object and size, as the backend's buffers are.
    for (const auto& m : meshes) h.Add(m.get()).Add(m->vertices.size());
    for (const Pass& p : passes) {
        h.Add(p.target.get()).Add(p.requested).Add(p.clearColor).Add(p.background).Add(p.view).Add(p.projection);
        h.Add(p.firstOpaque).Add(p.opaqueCount).Add(p.firstBlended).Add(p.blendedCount);
    }
    for (const MeshDraw& d : draws) {
        h.Add(d.mesh).Add(d.submesh).Add(d.shader).Add(d.frontClockwise).Add(d.texture).Add(d.reflection);
        h.Add(d.model).Add(d.color).Add(d.highlight).Add(d.sortingOrder);
        h.Add(d.faceTexture).Add(d.faceColor).Add(d.faceHighlight).Add(d.faceInset);
    }
    for (const Blended& b : blended) h.Add(b.kind).Add(b.first).Add(b.count);
    for (const QuadVertex& v : vertices) h.Add(v.position).Add(v.uv).Add(v.color);
    for (const QuadRun& r : runs)
        h.Add(r.firstQuad).Add(r.quadCount).Add(r.texture.kind).Add(r.texture.picture).Add(r.additive);
    h.Add(firstInterfaceRun).Add(interfaceRunCount);
    return h.value();
}

}  // namespace engine::render
