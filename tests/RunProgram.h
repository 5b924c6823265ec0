#pragma once
// Runs a program through the shell as a player's terminal would, for tests of the real binary
// (its path is in TRITILE_BINARY, set by the build).
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace testing_support {

struct ProgramRun {
    int status = -1;     // the exit status; -1 when it did not exit normally
    std::string output;  // standard output and standard error together
};

// The game binary's path; empty when the tests run without it.
inline std::string GameBinary() {
    const char* bin = std::getenv("TRITILE_BINARY");
    return bin ? bin : "";
}

// A word the shell passes on unchanged.
inline std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a shell command line with standard error joined to the output.
inline ProgramRun RunCommand(const std::string& commandLine) {
    ProgramRun run;
    FILE* pipe = ::popen((commandLine + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace testing_support
