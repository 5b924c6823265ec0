#pragma once
#include <GLES3/gl3.h>

#include <string>

namespace platform::gl {

// Linked programs kept on disk as the driver's own binaries, so a later start loads them
// instead of compiling their sources. Besides the compile time, a software renderer keeps
// several megabytes of compiler state for the rest of the process once it compiled one
// shader. A file that is damaged or that the driver no longer takes (after an update) is
// compiled from source again and replaced; nothing else depends on the cache.
class ProgramCache {
public:
    // Where the binaries go; empty (the default) keeps none.
    static void SetDirectory(const std::string& dir);
    static const std::string& Directory();

    // The program of these sources from the cache, or 0 when it has none that the driver takes.
    static GLuint Load(const char* vertexSource, const char* fragmentSource);
    // Whether a binary of these sources is kept (not whether the driver still takes it).
    static bool Has(const char* vertexSource, const char* fragmentSource);
    // Asks the driver to keep the binary of a program about to be linked from source.
    static void BeforeLink(GLuint program);
    // Keeps the binary of the program, linked after BeforeLink, for later starts.
    static void Store(GLuint program, const char* vertexSource, const char* fragmentSource);
    // The file for these sources on this driver.
    static std::string FileFor(const char* vertexSource, const char* fragmentSource);
};

}  // namespace platform::gl
