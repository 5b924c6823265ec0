/*
 * Puts engine meshes on the GPU and lets meshes of equal content share one upload. Resolve finds a
 * mesh's slot in meshes_ by its address through refs_, then by its content through byFingerprint_,
 * and calls Upload when neither knows it. Every entry in refs_ counts as one user of its slot;
 * Sweep drops the entries of meshes that are gone and then frees the slots without users.
 */
#include "platform/gl/GlMeshCache.h"

#include <algorithm>

#include "engine/Hash.h"
#include "engine/Mesh.h"
#include "platform/gl/GlShaders.h"

namespace platform::gl {

namespace {

uint64_t Fingerprint(const engine::Mesh& mesh) {
    engine::Hash h;
    h.Add(mesh.vertices.size()).Add(mesh.normals.size()).Add(mesh.uvs.size());
    h.Raw(mesh.vertices.data(), mesh.vertices.size());
    h.Raw(mesh.normals.data(), mesh.normals.size());
    h.Raw(mesh.uvs.data(), mesh.uvs.size());
    // Each length goes in ahead of its data so that the division into submeshes counts too: two of
    // 3 indices hash differently from one of 6 with the same values.
    for (auto& sub : mesh.submeshes) h.Add(sub.size()).Raw(sub.data(), sub.size());
    return h.value();
}

}  // namespace

MeshCache::~MeshCache() {
    for (size_t i = 0; i < meshes_.size(); ++i) Release(static_cast<int>(i));
}

void MeshCache::Release(int gpu) {
    auto& m = meshes_[static_cast<size_t>(gpu)];
    if (!m) return;
    glDeleteVertexArrays(1, &m->vao);
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->ibo);
    // The slot becomes null and is not erased, because callers and both maps hold indices into
    // meshes_ that must not shift.
    m.reset();
}

int MeshCache::Resolve(const std::shared_ptr<const engine::Mesh>& mesh) {
    auto it = refs_.find(mesh.get());
    if (it != refs_.end()) {
        MeshRef& ref = it->second;
        // An address alone proves nothing, since a new mesh can be allocated where a dead one
        // stood; the weak pointer has to lead to this very object. A changed vertex count also
        // sends the mesh through the lookup again.
        if (ref.mesh.lock() == mesh && ref.vertexCount == mesh->vertices.size()) return ref.gpu;
        // Only the count drops here. The slot stays until Sweep, so the same content can still be
        // found by its fingerprint below.
        if (ref.gpu >= 0 && meshes_[static_cast<size_t>(ref.gpu)]) --meshes_[static_cast<size_t>(ref.gpu)]->users;
        refs_.erase(it);
    }
    ++changes_;
    const uint64_t print = Fingerprint(*mesh);
    auto known = byFingerprint_.find(print);
    const int gpu = known != byFingerprint_.end() && meshes_[static_cast<size_t>(known->second)] ? known->second
                                                                                                 : Upload(*mesh, print);
    ++meshes_[static_cast<size_t>(gpu)]->users;
    refs_[mesh.get()] = MeshRef{mesh, gpu, mesh->vertices.size()};
    return gpu;
}

int MeshCache::Upload(const engine::Mesh& mesh, uint64_t fingerprint) {
    auto g = std::make_unique<GpuMesh>();
    g->fingerprint = fingerprint;
    const size_t n = mesh.vertices.size();
    // Eight floats per vertex: position at 0, normal at 3, texture coordinates at 6, so vertex 2
    // starts at float 16. Missing normals or coordinates stay zero.
    std::vector<float> data(n * 8, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        float* v = &data[i * 8];
        v[0] = mesh.vertices[i].x;
        v[1] = mesh.vertices[i].y;
        v[2] = mesh.vertices[i].z;
        if (i < mesh.normals.size()) {
            v[3] = mesh.normals[i].x;
            v[4] = mesh.normals[i].y;
            v[5] = mesh.normals[i].z;
        }
        if (i < mesh.uvs.size()) {
            v[6] = mesh.uvs[i].x;
            v[7] = mesh.uvs[i].y;
        }
    }
    std::vector<uint32_t> indices;
    for (auto& sub : mesh.submeshes) {
        // Records the first index and the count before appending: submeshes of 36 and 12 indices
        // become (0, 36) and (36, 12).
        g->submeshes.emplace_back(static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(sub.size()));
        // An index past the last vertex becomes 0, which keeps the recorded count true: with 4
        // vertices, 7 turns into 0.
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
    // Per-instance attributes: their buffer is bound when drawing.
    for (GLuint a = 0; a <= kAttrLastInstance - kAttrModel0; ++a) {
        glEnableVertexAttribArray(kAttrModel0 + a);
        glVertexAttribDivisor(kAttrModel0 + a, 1);
    }
    glBindVertexArray(0);
    int gpu;
    // A slot emptied by Release is filled again before the vector grows. The new entry has no user
    // until Resolve counts one.
    auto slot = std::find(meshes_.begin(), meshes_.end(), nullptr);
    if (slot == meshes_.end()) {
        meshes_.push_back(std::move(g));
        gpu = static_cast<int>(meshes_.size()) - 1;
    } else {
        *slot = std::move(g);
        gpu = static_cast<int>(slot - meshes_.begin());
    }
    byFingerprint_[fingerprint] = gpu;
    return gpu;
}

void MeshCache::Sweep() {
    // After a sweep the next 119 calls return here and the 120th sweeps again.
    if (--sweepCountdown_ > 0) return;
    sweepCountdown_ = 120;
    // References go first, since dropping them lowers the user counts that the second loop reads.
    for (auto it = refs_.begin(); it != refs_.end();) {
        if (it->second.mesh.expired()) {
            if (it->second.gpu >= 0 && meshes_[static_cast<size_t>(it->second.gpu)])
                --meshes_[static_cast<size_t>(it->second.gpu)]->users;
            it = refs_.erase(it);
        } else {
            ++it;
        }
    }
    for (size_t i = 0; i < meshes_.size(); ++i) {
        if (!meshes_[i] || meshes_[i]->users > 0) continue;
        // The fingerprint is stored in the entry that Release destroys, so the map has to be
        // cleared before it.
        byFingerprint_.erase(meshes_[i]->fingerprint);
        Release(static_cast<int>(i));
    }
}

}  // namespace platform::gl
