#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Asset.h"

namespace engine {

// A surface look that the game brings, drawn by the renderer's mesh program with this fragment
// stage. The source is written in the renderer's shading language (GLSL ES 3.00) and sees, per
// draw, two layers: layer 0 is the submesh's own material, layer 1 the material past the mesh's
// last submesh (drawn over the same surface in the same pass; all zeros when there is none):
//   in vec3 vNormal; in vec2 vUv;         // world normal; uv with v from the top, as pictures are stored
//   flat in vec4 vColor0, vColor1;         // each layer's colour
//   flat in vec4 vParams0, vParams1;       // each layer's `parameters`, in order (0 when not set)
//   flat in vec4 vLayers;                  // x, y: the array layer of each layer's picture (-1: none)
//   uniform sampler2DArray uLayers;        // every such picture, scaled to one size
//   vec3 Light();                          // the scene's light at this pixel (1 when not lit)
//   in vec3 vLight;                        // the same from the corners: exact on flat sides, cheaper
//   out vec4 fragColor;
// Pictures come from one texture array, so draws that differ only in pictures, colours and
// parameters are one instanced call.
//
// `vertexSource`, when not empty, adds to the vertex stage: it declares its own outputs (and the
// fragment stage the same inputs) and defines `void Vertex()`, run after the stage has set the
// outputs above; it sees the instance's inputs iColor0, iColor1, iParams0, iParams1 and iLayers
// as the fragment stage sees them. What is the same over a surface is cheaper worked out here.
class Shader : public Asset {
public:
    // A variant of the program: `define` is 1 in draws where `parameter` is above 0 in either
    // layer, 0 elsewhere. A software renderer runs both sides of every branch, so what a draw
    // does not use is left out of its program rather than skipped at run time.
    struct Switch {
        std::string define;
        std::string parameter;
    };
    static constexpr size_t kMaxParameters = 4;
    static constexpr size_t kMaxSwitches = 8;

    Shader(std::string name, std::string source, std::vector<std::string> parameters, std::vector<Switch> switches = {},
           std::string vertexSource = {})
        : Asset(std::move(name)),
          source(std::move(source)),
          vertexSource(std::move(vertexSource)),
          parameters(std::move(parameters)),
          switches(std::move(switches)),
          serial_(++count_) {}

    const std::string source;
    const std::string vertexSource;
    const std::vector<std::string> parameters;  // at most kMaxParameters
    const std::vector<Switch> switches;         // at most kMaxSwitches
    bool lit = true;

    // Tells shaders apart for the whole run, even one made where a freed one was.
    uint64_t serial() const { return serial_; }

private:
    static inline uint64_t count_ = 0;
    uint64_t serial_;
};

}  // namespace engine
