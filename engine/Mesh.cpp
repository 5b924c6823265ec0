#include "engine/Mesh.h"

#include <cmath>

namespace engine {

Vector3 Mesh::boundsMin() const {
    Vector3 m(0.0f);
    if (vertices.empty()) return m;
    m = vertices[0];
    for (auto& v : vertices) m = glm::min(m, v);
    return m;
}

Vector3 Mesh::boundsMax() const {
    Vector3 m(0.0f);
    if (vertices.empty()) return m;
    m = vertices[0];
    for (auto& v : vertices) m = glm::max(m, v);
    return m;
}

namespace {
// One side of a box: the quad centred at centre*half with normal n, spanning u and v.
void AddQuad(Mesh& mesh, std::vector<uint32_t>& indices, Vector3 centre, Vector3 u, Vector3 v, Vector3 n) {
    uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    Vector3 corners[4] = {centre - u - v, centre + u - v, centre + u + v, centre - u + v};
    Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        mesh.vertices.push_back(corners[i]);
        mesh.normals.push_back(n);
        mesh.uvs.push_back(uv[i]);
    }
    // With u x v = -n these wind counter-clockwise about the outward normal (right-hand rule).
    indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

struct Side {
    Vector3 n, u, v;
};
// For each side u x v = -n; u runs right and v up as a viewer outside the side sees it.
const Side kSides[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},   // front (-z), the side a camera at -z sees upright
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},   // back
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    // right
    {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  // left
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},    // top
    {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}},  // bottom, top towards +z like the top's: upright seen from the front
};
}  // namespace

std::shared_ptr<Mesh> Mesh::Cube() {
    static std::shared_ptr<Mesh> cube = [] {
        auto m = std::make_shared<Mesh>("Cube");
        m->submeshes.resize(1);
        for (auto& s : kSides) AddQuad(*m, m->submeshes[0], s.n * 0.5f, s.u * 0.5f, s.v * 0.5f, s.n);
        return m;
    }();
    return cube;
}

std::shared_ptr<Mesh> Mesh::Quad() {
    static std::shared_ptr<Mesh> quad = [] {
        auto m = std::make_shared<Mesh>("Quad");
        m->submeshes.resize(1);
        AddQuad(*m, m->submeshes[0], Vector3(0), Vector3(0.5f, 0, 0), Vector3(0, 0.5f, 0), Vector3(0, 0, -1));
        return m;
    }();
    return quad;
}

std::shared_ptr<Mesh> Mesh::Sphere() {
    static std::shared_ptr<Mesh> sphere = [] {
        auto m = std::make_shared<Mesh>("Sphere");
        m->submeshes.resize(1);
        const int rings = 12, segments = 24;
        for (int r = 0; r <= rings; ++r) {
            float phi = 3.14159265f * static_cast<float>(r) / rings;
            for (int s = 0; s <= segments; ++s) {
                float theta = 6.2831853f * static_cast<float>(s) / segments;
                Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
                m->vertices.push_back(n * 0.5f);
                m->normals.push_back(n);
                m->uvs.emplace_back(static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings);
            }
        }
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < segments; ++s) {
                uint32_t a = static_cast<uint32_t>(r * (segments + 1) + s), b = a + segments + 1;
                m->submeshes[0].insert(m->submeshes[0].end(), {a, a + 1, b, b, a + 1, b + 1});
            }
        return m;
    }();
    return sphere;
}

std::shared_ptr<Mesh> Mesh::Box(float edge, std::string name) {
    auto m = std::make_shared<Mesh>(std::move(name));
    m->submeshes.resize(1);
    float h = edge * 0.5f;
    for (auto& s : kSides) AddQuad(*m, m->submeshes[0], s.n * h, s.u * h, s.v * h, s.n);
    return m;
}

}  // namespace engine
