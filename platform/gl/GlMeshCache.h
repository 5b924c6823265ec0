#pragma once
#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
class Mesh;
}

namespace platform::gl {

// Meshes on the GPU: one vertex array per distinct geometry, so equal geometry from separate
// mesh objects shares a buffer and so one instanced draw. Buffers nobody uses are freed now and
// then.
class MeshCache {
public:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        std::vector<std::pair<GLsizei, GLsizei>> submeshes;  // first index, index count
        uint64_t fingerprint = 0;
        int users = 0;
    };

    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The buffers for the mesh, uploading it when it is new or its size changed.
    int Resolve(const std::shared_ptr<const engine::Mesh>& mesh);
    const GpuMesh& operator[](int index) const { return *meshes_[static_cast<size_t>(index)]; }
    // Frees the buffers of meshes gone; call once a frame (it works every couple of seconds).
    void Sweep();
    // Counts the meshes resolved anew (new, or their size changed): equal counts, equal buffers.
    uint64_t changes() const { return changes_; }

private:
    struct MeshRef {
        std::weak_ptr<const engine::Mesh> mesh;
        int gpu = -1;
        size_t vertexCount = 0;
    };
    int Upload(const engine::Mesh& mesh, uint64_t fingerprint);
    void Release(int gpu);

    std::vector<std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<const engine::Mesh*, MeshRef> refs_;
    std::unordered_map<uint64_t, int> byFingerprint_;
    int sweepCountdown_ = 0;
    uint64_t changes_ = 0;
};

}  // namespace platform::gl
