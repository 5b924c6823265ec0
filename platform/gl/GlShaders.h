#pragma once
#include <GLES3/gl3.h>

#include <string>

namespace platform::gl {

// Vertex attribute slots shared by every program, so one vertex array per mesh serves them all.
enum Attribute : GLuint {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrUv = 2,
    kAttrModel0 = 3,  // per instance: model matrix columns 3..6
    kAttrColor = 7,   // per instance (meshes) or per vertex (quads)
    kAttrParams = 8,  // per instance: highlight, texture layer, lit, unused
    kAttrFace = 9,    // per instance: the inset picture's layer, highlight, inset, unused
    kAttrFaceColor = 10,
};

// Meshes: lit, unlit and tile materials (lighting and texture layer per instance); the fragment
// shader is built once for each texture mode and selection look it is drawn with.
extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;
// Mirror surfaces: the reflection texture sampled at the fragment's screen position.
extern const char* const kMirrorFragmentShader;
// Textured, coloured quads: sprites, texts, particles and the interface.
extern const char* const kQuadVertexShader;
extern const char* const kQuadFragmentShader;

// Compiles and links, with lines of "#define NAME VALUE" put before both sources; 0 with the
// driver's message on failure.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string* error,
                    const std::string& defines = {});
// Whether the program's binary is kept from an earlier start: this driver took its sources then.
bool ProgramCached(const char* vertexSource, const char* fragmentSource, const std::string& defines = {});

}  // namespace platform::gl
