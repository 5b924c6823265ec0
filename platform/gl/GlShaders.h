#pragma once
#include <GLES3/gl3.h>

#include <string>

namespace platform::gl {

// Vertex attribute slots shared by every program, so one vertex array per mesh serves them all.
enum Attribute : GLuint {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrUv = 2,
    kAttrModel0 = 3,   // per instance: model matrix columns 3..6
    kAttrColor = 7,    // per instance (meshes: the material block's layer 0) or per vertex (quads)
    kAttrColor1 = 8,   // per instance, from here on: the block's layer 1
    kAttrParams0 = 9,  // the layers' parameters
    kAttrParams1 = 10,
    kAttrLayers = 11,  // the layers' texture array layers, lit, unused
    kAttrLastInstance = kAttrLayers,
};

// Meshes: the engine's lit and unlit surfaces and the game's own (material block per instance).
// A fragment program is the prelude and a main: the engine's, built once for each texture mode
// it is drawn with, or a custom shader's, once for each set of its switches.
extern const char* const kMeshVertexShader;
// The mesh vertex program with a custom shader's vertex stage: its functions and `void Vertex()`,
// run last (the attributes and the outputs above are in hand).
std::string MeshVertexShader(const std::string& custom);
extern const char* const kMeshFragmentPrelude;
extern const char* const kMeshFragmentShader;
// Mirror surfaces: the reflection texture sampled at the fragment's screen position.
extern const char* const kMirrorFragmentShader;
// Textured, coloured quads: sprites, texts, particles and the interface.
extern const char* const kQuadVertexShader;
extern const char* const kQuadFragmentShader;
// The kept picture onto the screen: one triangle over it, each pixel its texel.
extern const char* const kCopyVertexShader;
extern const char* const kCopyFragmentShader;

// Compiles and links, with lines of "#define NAME VALUE" put before both sources; 0 with the
// driver's message on failure.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string* error,
                    const std::string& defines = {});
// Whether the program's binary is kept from an earlier start: this driver took its sources then.
bool ProgramCached(const char* vertexSource, const char* fragmentSource, const std::string& defines = {});

}  // namespace platform::gl
