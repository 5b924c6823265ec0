#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/Math.h"

namespace engine {

// FNV-1a over bytes, with floats put on a fine grid (1/16384) first: a camera easing towards its
// place moves by ever smaller amounts long after any pixel has stopped changing, and -0 equals 0.
class Hash {
public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) {
            h_ ^= p[i];
            h_ *= 1099511628211ull;
        }
    }
    template <class T>
    Hash& Add(const T& v) {
        Bytes(&v, sizeof(T));
        return *this;
    }
    Hash& Add(float f) {
        int64_t q = std::isfinite(f) ? static_cast<int64_t>(std::llround(static_cast<double>(f) * 16384.0)) : 0;
        Bytes(&q, sizeof q);
        return *this;
    }
    Hash& Floats(const float* f, size_t n) {
        for (size_t i = 0; i < n; ++i) Add(f[i]);
        return *this;
    }
    Hash& Add(const Vector2& v) { return Floats(&v[0], 2); }
    Hash& Add(const Vector3& v) { return Floats(&v[0], 3); }
    Hash& Add(const Vector4& v) { return Floats(&v[0], 4); }
    Hash& Add(const Matrix4& m) { return Floats(&m[0][0], 16); }
    Hash& Text(std::string_view s) {
        Add(s.size());
        Bytes(s.data(), s.size());
        return *this;
    }
    // Exact bytes of floats, for geometry that must match bit for bit (shared mesh buffers).
    template <class T>
    Hash& Raw(const T* data, size_t count) {
        Bytes(data, count * sizeof(T));
        return *this;
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 1469598103934665603ull;
};

}  // namespace engine
