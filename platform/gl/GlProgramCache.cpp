#include "platform/gl/GlProgramCache.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/Hash.h"
#include "engine/SafeFile.h"
#include "platform/DataDir.h"

namespace platform::gl {

namespace {

// A function-local static is built on first use, so the directory can be set or read during the
// start-up of other statics.
std::string& Dir() {
    static std::string dir;
    return dir;
}

std::string GlText(GLenum name) {
    const GLubyte* s = glGetString(name);
    // glGetString gives null on an error, such as a missing context, and a std::string must not be
    // built from null.
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

void ProgramCache::SetDirectory(const std::string& dir) {
    Dir() = dir;
    // A write killed before its rename leaves a temporary that no later start would replace.
    if (!dir.empty()) engine::RemoveStaleTemporaries(dir);
}

const std::string& ProgramCache::Directory() { return Dir(); }

std::string ProgramCache::FileFor(const char* vertexSource, const char* fragmentSource) {
    // The driver's names and version: another driver, or an update, takes other binaries.
    engine::Hash h;
    h.Text(vertexSource).Text(fragmentSource);
    h.Text(GlText(GL_VENDOR)).Text(GlText(GL_RENDERER)).Text(GlText(GL_VERSION));
    char name[32];
    // Sixteen hex digits with leading zeros, ".bin" and the terminator take 21 of the 32
    // characters.
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(h.value()));
    return Dir() + "/" + name;
}

#ifdef __EMSCRIPTEN__
// WebGL offers no program binaries, so here the cache is always empty and programs are built from
// source.
bool ProgramCache::Has(const char*, const char*) { return false; }
GLuint ProgramCache::Load(const char*, const char*) { return 0; }
void ProgramCache::BeforeLink(GLuint) {}
void ProgramCache::Store(GLuint, const char*, const char*) {}
#else
namespace {

constexpr char kMagic[4] = {'T', 'T', 'P', 'B'};
constexpr uint32_t kVersion = 1;
constexpr size_t kMaxFileBytes = 64u << 20;

// Written to disk as it lies in memory, 24 bytes in the machine's own byte order. A change to
// these fields needs a new kVersion, or older files would be misread.
struct Header {
    char magic[4];
    uint32_t version;
    uint32_t format;
    uint32_t length;
    uint64_t checksum;
};

uint64_t Checksum(const std::vector<char>& bytes) {
    engine::Hash h;
    h.Bytes(bytes.data(), bytes.size());
    return h.value();
}

// Binaries only exist where the driver offers a format for them.
bool Supported() {
    if (Dir().empty()) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

}  // namespace

bool ProgramCache::Has(const char* vertexSource, const char* fragmentSource) {
    std::error_code ec;
    return Supported() && std::filesystem::exists(FileFor(vertexSource, fragmentSource), ec);
}

GLuint ProgramCache::Load(const char* vertexSource, const char* fragmentSource) {
    if (!Supported()) return 0;
    // A plain file of a sane size only: whatever else sits at the name is compiled past.
    const engine::FileText file = engine::ReadFileCapped(FileFor(vertexSource, fragmentSource), kMaxFileBytes);
    if (!file.ok() || file.text.size() < sizeof(Header)) return 0;
    Header header{};
    std::memcpy(&header, file.text.data(), sizeof header);
    // The size must match exactly: with a length of 1000 the file has to hold 1024 bytes. Cut-off
    // files and trailing bytes both fail.
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kVersion || header.length == 0 ||
        file.text.size() != sizeof header + header.length)
        return 0;
    const std::vector<char> bytes(file.text.begin() + sizeof header, file.text.end());
    // The driver is given only what was written whole: a torn or altered file is compiled anew.
    if (Checksum(bytes) != header.checksum) return 0;
    GLuint program = glCreateProgram();
    glProgramBinary(program, header.format, bytes.data(), static_cast<GLsizei>(bytes.size()));
    GLint ok = 0;
    // The driver may still refuse the binary; that shows as a failed link, and the empty program
    // is deleted.
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void ProgramCache::BeforeLink(GLuint program) {
    if (Supported()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void ProgramCache::Store(GLuint program, const char* vertexSource, const char* fragmentSource) {
    if (!Supported()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::vector<char> bytes(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei got = 0;
    glGetProgramBinary(program, length, &got, &format, bytes.data());
    if (got <= 0) return;
    bytes.resize(static_cast<size_t>(got));
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.format = format;
    header.length = static_cast<uint32_t>(bytes.size());
    header.checksum = Checksum(bytes);

    if (MakeDirectories(Dir()) != 0) return;
    std::string file(reinterpret_cast<const char*>(&header), sizeof header);
    file.append(bytes.data(), bytes.size());
    // Replaced whole, so a reader never sees half a file; a start that cannot write simply
    // compiles again next time.
    std::string error;
    engine::WriteFileReplacing(FileFor(vertexSource, fragmentSource), file, error);
}
#endif

}  // namespace platform::gl
