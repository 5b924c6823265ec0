/*
 * Holds the GLSL sources and turns a pair of them into a linked program. A variant is chosen by a
 * text of defines put into both sources, which the fragment shaders test with #if. BuildProgram
 * asks the program cache first and compiles, links and stores when that returns 0. The cache is
 * keyed by the expanded text, so each set of defines has a file of its own, and ProgramCached must
 * expand the sources the same way to find it.
 */
#include "platform/gl/GlShaders.h"

#include <vector>

#include "platform/gl/GlProgramCache.h"

namespace platform::gl {

// Locations 0 to 2 advance per vertex, 3 to 10 per instance; the model matrix arrives as four
// columns. The v flip turns 0.25 into 0.75. A scaled model changes the normal's length, which the
// mesh fragment shader evens out by normalising. That shader reads iParams as selection look (x),
// picture layer (y, below 0 for none) and share of lighting (z, 0 for unlit). An inset of 0.1 in
// iFace.z stretches uv 0.1 to 0.9 over the whole inner picture: (0.1 - 0.1) / 0.8 is 0 and (0.9 -
// 0.1) / 0.8 is 1.
const char* const kMeshVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;
layout(location = 9) in vec4 iFace;
layout(location = 10) in vec4 iFaceColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
out vec4 vFace;
out vec4 vFaceColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uViewProj * (model * vec4(aPosition, 1.0));
    vNormal = mat3(model) * aNormal;
    // Mesh coordinates count v from the bottom; pictures are stored top row first.
    vUv = vec2(aUv.x, 1.0 - aUv.y);
    vColor = iColor;
    vParams = iParams;
    vFace = iFace;
    vFaceColor = iFaceColor;
}
)";

// Built with TEXTURE_MODE (0 none, 1 uTexture, 2 layers of uLayers with the inset picture) and
// SELECTION (0 or 1) defined: a software renderer runs both sides of every branch on every pixel,
// so what a draw does not use is left out of its program rather than skipped at run time.
const char* const kMeshFragmentShader = R"(#version 300 es
precision mediump float;
precision mediump sampler2DArray;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
in vec4 vFace;       // the picture inside the inset: layer, selection look, inset, unused
in vec4 vFaceColor;
uniform sampler2D uTexture;
uniform sampler2DArray uLayers;
uniform vec3 uLightDirection;  // towards the light, world space
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
#if SELECTION
// Selected tiles, on every side: a warm tint over their own picture, an orange glow from the
// edges and a gold border, so the selection reads at a glance.
vec3 Selected(vec3 rgb, vec2 uv, float look) {
    float h = clamp(look, 0.0, 1.0);
    if (h <= 0.0) return rgb;
    vec2 e = min(uv, 1.0 - uv);
    float edge = min(e.x, e.y);
    vec3 warm = rgb * vec3(1.08, 0.96, 0.72) + vec3(0.2, 0.14, 0.0);
    warm = mix(warm, vec3(1.0, 0.5, 0.08), 0.75 * (1.0 - smoothstep(0.0, 0.2, edge)));
    warm = mix(warm, vec3(1.0, 0.78, 0.16), 1.0 - smoothstep(0.03, 0.05, edge));
    return mix(rgb, warm, h);
}
#else
vec3 Selected(vec3 rgb, vec2 uv, float look) { return rgb; }
#endif
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uLightDirection), 0.0);
    vec3 light = mix(vec3(1.0), uAmbient + uLightColor * diffuse, vParams.z);
    // How much of the pixel the picture covers; its border is smoothed over a pixel, as the
    // edge of a surface of its own would be.
    float cover = 0.0;
    vec2 faceUv = vec2(0.0);
#if TEXTURE_MODE == 2
    if (vFace.z > 0.0) {
        faceUv = (vUv - vFace.z) / (1.0 - 2.0 * vFace.z);
        vec2 inside = min(faceUv, 1.0 - faceUv) / max(fwidth(faceUv), vec2(1e-4));
        cover = clamp(inside.x + 0.5, 0.0, 1.0) * clamp(inside.y + 0.5, 0.0, 1.0);
    }
#endif
    vec4 color = vec4(0.0);
    if (cover < 1.0) {
        vec4 base = vColor;
#if TEXTURE_MODE == 1
        base *= texture(uTexture, vUv);
#elif TEXTURE_MODE == 2
        if (vParams.y >= 0.0) base *= texture(uLayers, vec3(vUv, vParams.y));
#endif
        color = vec4(Selected(base.rgb * light, vUv, vParams.x), base.a);
    }
#if TEXTURE_MODE == 2
    if (cover > 0.0) {
        vec4 face = vFaceColor;
        if (vFace.x >= 0.0) face *= texture(uLayers, vec3(faceUv, vFace.x));
        color = mix(color, vec4(Selected(face.rgb * light, faceUv, vFace.y), face.a), cover);
    }
#endif
    fragColor = color;
}
)";

// Takes its inputs from the mesh vertex shader. The reflection is multiplied by the surface's own
// colour, so a white surface shows it unchanged and a dark one dims it. In an 800x600 viewport the
// pixel centre (400.5, 300.5) looks up about (0.5, 0.5); as this is a fraction, the reflection may
// have another resolution. uViewportSize must match the viewport being drawn, or the picture
// shifts against the surface. Alpha comes from the surface alone.
const char* const kMirrorFragmentShader = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform sampler2D uReflection;
uniform vec3 uReflectionColor;  // without a reflection: what it shows instead
uniform vec2 uViewportSize;
out vec4 fragColor;
// Built for each texture mode (0, 1) and with or without a reflection, so that a floor covering
// the whole view samples only what it shows.
void main() {
    vec4 base = vColor;
#if TEXTURE_MODE == 1
    base *= texture(uTexture, vUv);
#endif
#if REFLECTION
    // The reflection was drawn with the mirrored view and the same projection, so each point of
    // the surface finds its reflection at its own screen position.
    vec3 reflection = texture(uReflection, gl_FragCoord.xy / uViewportSize).rgb;
#else
    vec3 reflection = uReflectionColor;
#endif
    fragColor = vec4(base.rgb * reflection, base.a);
}
)";

// Has no model matrix: the corners arrive already placed in the space uViewProj starts from, world
// or screen. Position, uv and colour sit at the same locations as in the mesh shader, but uv
// passes through without the flip, so the quads must bring coordinates that count v from the
// picture's top.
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

// For a glyph, a red channel of 0.5 under an opaque red vertex colour gives (1, 0, 0, 0.5): the
// atlas shapes the alpha and the vertex colours the text.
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

namespace {
// The defines go after the #version line, which must come first.
std::string WithDefines(const char* source, const std::string& defines) {
    std::string s = source;
    if (defines.empty()) return s;
    // The version line is 15 characters long, so the defines go in at position 16, the start of
    // the second line. They must end with a line break of their own, or the next source line would
    // run into the last define.
    size_t eol = s.find('\n');
    s.insert(eol == std::string::npos ? s.size() : eol + 1, defines);
    return s;
}

// Gives a shader the caller must delete, or 0 with the driver's log in error. The error text is
// left alone on success and may be null.
GLuint Compile(GLenum type, const char* source, std::string* error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so the log is a valid empty string even when the driver
        // reports no length.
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

// Tells whether a build could skip compiling. The driver may still refuse the stored binary, and
// BuildProgram then compiles after all.
bool ProgramCached(const char* vertexSource, const char* fragmentSource, const std::string& defines) {
    return ProgramCache::Has(WithDefines(vertexSource, defines).c_str(), WithDefines(fragmentSource, defines).c_str());
}

// The caller owns the returned program. On 0 the shaders and program made on the way are deleted,
// and error, when given, says which stage failed.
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
    // The hint takes effect at the next link, so it has to come before it.
    ProgramCache::BeforeLink(program);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them together with the program.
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
    // Reached after a good link only, so a broken program is not kept. The same expanded sources
    // as in Load give the same file name.
    ProgramCache::Store(program, vertex.c_str(), fragment.c_str());
    return program;
}

}  // namespace platform::gl
