/*
 * Holds the GLSL ES 3.00 sources for meshes, mirrors, quads and a full-screen copy, and turns a
 * pair of sources into a linked program. One source serves several variants: a block of defines is
 * put into both stages, and the preprocessor picks the branches. The expanded texts are what the
 * disk cache is asked for, so each variant has its own binary. Building tries that cache first and
 * compiles only on a miss, then stores the result. Everything that calls GL needs a current
 * context.
 */
#include "platform/gl/GlShaders.h"

#include <vector>

#include "platform/gl/GlProgramCache.h"

namespace platform::gl {

// The model matrix comes as its four columns in attributes 3 to 6, since one attribute holds at
// most four floats. The light uniforms are marked mediump because the fragment prelude declares
// the same names under a mediump default: a uniform shared by both stages must have the same
// precision in each, or the program does not link. The v flip turns 0.25 into 0.75.
const char* const kMeshVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor0;
layout(location = 8) in vec4 iColor1;
layout(location = 9) in vec4 iParams0;
layout(location = 10) in vec4 iParams1;
layout(location = 11) in vec4 iLayers;
uniform mat4 uViewProj;
// The same position from every program: a mirror's parts are drawn by two over each other.
invariant gl_Position;
uniform mediump vec3 uLightDirection;
uniform mediump vec3 uLightColor;
uniform mediump vec3 uAmbient;
out vec3 vNormal;
out vec3 vLight;
out vec2 vUv;
flat out vec4 vColor0;
flat out vec4 vColor1;
flat out vec4 vParams0;
flat out vec4 vParams1;
flat out vec4 vLayers;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uViewProj * (model * vec4(aPosition, 1.0));
    vNormal = mat3(model) * aNormal;
    // Mesh coordinates count v from the bottom; pictures are stored top row first.
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vColor0 = iColor0;
    vColor1 = iColor1;
    vParams0 = iParams0;
    vParams1 = iParams1;
    vLayers = iLayers;
    // The light of a flat side is the same at its corners as inside it: worked out here, once a
    // corner, it spares a program for flat meshes the work at every pixel.
    vLight = mix(vec3(1.0), uAmbient + uLightColor * max(dot(normalize(vNormal), uLightDirection), 0.0), iLayers.z);
#ifdef CUSTOM_VERTEX
    Vertex();
#endif
}
)";

// What every mesh fragment program starts with: the vertex stage's outputs, the scene's light
// and the layer array. vLayers.z is 1 for a lit surface, 0 for an unlit one. What is the same for
// a whole instance is flat, so a software renderer does not interpolate it at every pixel.
// Light() is the light at the pixel, vLight the light at the corners interpolated, the same on a
// flat side.
const char* const kMeshFragmentPrelude = R"(#version 300 es
precision mediump float;
precision mediump sampler2DArray;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor0;
flat in vec4 vColor1;
flat in vec4 vParams0;
flat in vec4 vParams1;
flat in vec4 vLayers;
in vec3 vLight;
uniform sampler2D uTexture;
uniform sampler2DArray uLayers;
uniform vec3 uLightDirection;  // towards the light, world space
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
vec3 Light() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uLightDirection), 0.0);
    return mix(vec3(1.0), uAmbient + uLightColor * diffuse, vLayers.z);
}
)";

// The engine's lit and unlit surfaces, built with TEXTURE_MODE 0 (colour only) or 1 (uTexture).
const char* const kMeshFragmentShader = R"(
void main() {
    vec3 light = Light();
    vec4 base = vColor0;
#if TEXTURE_MODE == 1
    base *= texture(uTexture, vUv);
#endif
    fragColor = vec4(base.rgb * light, base.a);
}
)";

// Complete with its own version line, so it is not joined to the mesh prelude. TEXTURE_MODE and
// REFLECTION must both be defined, as GLSL ES does not take an undefined name in #if for 0. With a
// map scale of 1/800 and no offset, the pixel centre 400.5 samples at about 0.5006; the clamp then
// keeps the lookup inside the allowed part.
const char* const kMirrorFragmentShader = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor0;
uniform sampler2D uTexture;
uniform sampler2D uReflection;
uniform vec3 uReflectionColor;  // without a reflection: what it shows instead
// In full precision: a phone's medium one is off by pixels across a large framebuffer.
uniform highp vec4 uReflectionMap;    // from framebuffer pixels to the reflection: scale xy, offset zw
uniform highp vec4 uReflectionClamp;  // the part of the reflection it may sample: x0, y0, x1, y1
out vec4 fragColor;
// Built for each texture mode (0, 1) and with or without a reflection, so that a floor covering
// the whole view samples only what it shows.
void main() {
    vec4 base = vColor0;
#if TEXTURE_MODE == 1
    base *= texture(uTexture, vUv);
#endif
#if REFLECTION
    // The reflection was drawn with the mirrored view and the same projection, so each point of
    // the surface finds its reflection at its own place in the view.
    highp vec2 at = clamp(gl_FragCoord.xy * uReflectionMap.xy + uReflectionMap.zw, uReflectionClamp.xy, uReflectionClamp.zw);
    vec3 reflection = texture(uReflection, at).rgb;
#else
    vec3 reflection = uReflectionColor;
#endif
    fragColor = vec4(base.rgb * reflection, base.a);
}
)";

// Positions are already in the space uViewProj expects, as there is no model matrix here. Unlike
// the mesh shader it passes v through unflipped, so the quads must carry coordinates that count
// from the picture's first row.
const char* const kQuadVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uViewProj * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// For a glyph, coverage 0.5 under a colour with alpha 0.8 gives alpha 0.4 and leaves the colour's
// rgb as it is.
const char* const kQuadFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
// Built for each kind of run: 0 a picture, 1 a one-channel glyph atlas (white, its red channel
// as alpha), 2 a plain colour, which samples nothing.
void main() {
#if QUAD_KIND == 0
    fragColor = texture(uTexture, vUv) * vColor;
#elif QUAD_KIND == 1
    fragColor = vec4(1.0, 1.0, 1.0, texture(uTexture, vUv).r) * vColor;
#else
    fragColor = vColor;
#endif
}
)";

// Needs no vertex buffer: vertices 0, 1 and 2 land on (-1,-1), (3,-1) and (-1,3), one triangle
// that covers the whole clip square without a diagonal seam.
const char* const kCopyVertexShader = R"(#version 300 es
void main() {
    gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0);
}
)";

// Fetches the texel with the same coordinates as the pixel, without filtering, so the picture must
// share the framebuffer's origin and cover every pixel drawn.
const char* const kCopyFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = texelFetch(uPicture, ivec2(gl_FragCoord.xy), 0); }
)";

// The custom text must define Vertex(), which main calls last, so it can still change gl_Position
// and the outputs already written.
std::string MeshVertexShader(const std::string& custom) {
    std::string s = kMeshVertexShader;
    if (custom.empty()) return s;
    // Placed right before main, the custom code sees all attributes, uniforms and outputs declared
    // above it. The search text must match the shader's main line exactly: if it were not found,
    // insert would throw.
    s.insert(s.find("void main() {"), "#define CUSTOM_VERTEX 1\n" + custom + "\n");
    return s;
}

namespace {
// The defines go after the #version line, which must come first.
std::string WithDefines(const char* source, const std::string& defines) {
    std::string s = source;
    if (defines.empty()) return s;
    size_t eol = s.find('\n');
    // The defines must end with a newline, or the source's second line would run on from the last
    // of them.
    s.insert(eol == std::string::npos ? s.size() : eol + 1, defines);
    return s;
}

// The caller owns the shader returned; on failure it is deleted here and 0 comes back.
GLuint Compile(GLenum type, const char* source, std::string* error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so an empty log still reads as a terminated string.
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        if (error)
            *error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

// True only means that a file exists: BuildProgram may still refuse it and compile. Pass the same
// sources and defines as there, since the file name is a hash of the expanded texts.
bool ProgramCached(const char* vertexSource, const char* fragmentSource, const std::string& defines) {
    return ProgramCache::Has(WithDefines(vertexSource, defines).c_str(), WithDefines(fragmentSource, defines).c_str());
}

// Returns a program the caller owns, or 0 with the reason in error, which may be null.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string* error,
                    const std::string& defines) {
    const std::string vertex = WithDefines(vertexSource, defines), fragment = WithDefines(fragmentSource, defines);
    if (GLuint cached = ProgramCache::Load(vertex.c_str(), fragment.c_str())) return cached;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex.c_str(), error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment.c_str(), error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Must come before linking, as the hint takes effect at the next link.
    ProgramCache::BeforeLink(program);
    glLinkProgram(program);
    // Still attached, the shaders are only marked here and go when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program, length, nullptr, log.data());
        if (error) *error = std::string("link: ") + log.data();
        glDeleteProgram(program);
        return 0;
    }
    // Reached only after a good link, with the same texts Load was given, so the next start finds
    // this file. A failed write does not affect the program returned.
    ProgramCache::Store(program, vertex.c_str(), fragment.c_str());
    return program;
}

}  // namespace platform::gl
