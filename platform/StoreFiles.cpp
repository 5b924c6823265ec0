#include "platform/StoreFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/SafeFile.h"
#include "platform/SqlitePreferenceStore.h"

namespace platform {

namespace {

constexpr size_t kDbHeaderBytes = 100;
constexpr size_t kWalHeaderBytes = 32;
constexpr size_t kFrameHeaderBytes = 24;
constexpr uint32_t kWalMagicLittle = 0x377f0682;  // the low bit tells the checksums' byte order
constexpr uint32_t kWalVersion = 3007000;

uint32_t Big32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
};

// A read of the disk that failed: no verdict on the files can be made from it.
struct ReadFailed {};

// Reads up to `n` bytes at `offset` of an open file; fewer at its end. Throws ReadFailed.
size_t ReadAt(int fd, unsigned char* out, size_t n, off_t offset) {
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::pread(fd, out + got, n - got, offset + static_cast<off_t>(got));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) throw ReadFailed{};
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    return got;
}

// A plain file opened for reading without following a link or waiting on a FIFO; -1 otherwise.
int OpenPlain(const std::string& path, struct stat& st) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    // The check is made on the open descriptor, so it describes the very file that will be read
    // even if the path is renamed meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The log's running checksum over `n` bytes (a multiple of 8), in the byte order of its magic.
void Checksum(const unsigned char* p, size_t n, bool bigEndian, uint32_t& s0, uint32_t& s1) {
    // Each sum feeds the other, so the order of the words matters, and overflow wraps modulo 2^32.
    // From s0 = s1 = 0, the words 1, 2 give s0 = 1, s1 = 3; the words 3, 4 after them give s0 = 7,
    // s1 = 14.
    for (size_t i = 0; i + 8 <= n; i += 8) {
        uint32_t a, b;
        if (bigEndian) {
            a = Big32(p + i);
            b = Big32(p + i + 4);
        } else {
            a = uint32_t{p[i]} | (uint32_t{p[i + 1]} << 8) | (uint32_t{p[i + 2]} << 16) | (uint32_t{p[i + 3]} << 24);
            b = uint32_t{p[i + 4]} | (uint32_t{p[i + 5]} << 8) | (uint32_t{p[i + 6]} << 16) |
                (uint32_t{p[i + 7]} << 24);
        }
        s0 += a + s1;
        s1 += b + s0;
    }
}

// The main header's two-byte field cannot hold 65536, so 1 stands for it; the log header has four
// bytes for the size and needs no such step.
uint32_t PageSizeOf(uint32_t field) { return field == 1 ? 65536u : field; }

// A power of two shares no bit with the number below it: 4096 & 4095 is 0, 5000 & 4999 is not.
bool ValidPageSize(uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

}  // namespace

OddFiles MoveAsideOddFiles(const std::string& path) {
    OddFiles out;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string name = path + suffix;
        std::string kind = engine::WhyNotOwnPlainFile(name);
        struct stat st {};
        if (kind.empty() && std::string(suffix) == "-journal" && ::lstat(name.c_str(), &st) == 0) {
            kind = "a rollback journal, which a store of this game never has";
        }
        if (kind.empty()) continue;
        const std::string what = *suffix ? "The preference store's side file " + name : "The preference store " + name;
        std::string error;
        const std::string target = engine::MoveAside(name, error);
        if (target.empty()) {
            throw StoreError(what + " is " + kind + " and cannot be moved aside: " + error +
                             ". Remove it while the game is not running.");
        }
        out.lines.push_back(what + " was " + kind + "; moved it to " + target);
        if (!*suffix) out.mainMovedTo = target;
    }
    return out;
}

namespace {

std::string DamageFound(const std::string& path, int applicationId) {
    struct stat walStat {};
    int wal = OpenPlain(path + "-wal", walStat);
    if (wal < 0) return {};
    Closer closeWal{wal};
    const auto walBytes = static_cast<uint64_t>(walStat.st_size);
    if (walBytes == 0) return {};

    struct stat mainStat {};
    unsigned char dbHeader[kDbHeaderBytes] = {};
    size_t dbHeaderBytes = 0;
    if (int db = OpenPlain(path, mainStat); db >= 0) {
        Closer closeDb{db};
        dbHeaderBytes = ReadAt(db, dbHeader, sizeof dbHeader, 0);
    }
    if (dbHeaderBytes < kDbHeaderBytes) {
        return "the main file is " + std::string(dbHeaderBytes == 0 ? "empty or missing" : "shorter than its header") +
               " while its write-ahead log holds " + std::to_string(walBytes) + " bytes";
    }

    unsigned char header[kWalHeaderBytes];
    if (ReadAt(wal, header, sizeof header, 0) < sizeof header) {
        return "its write-ahead log is shorter than a log header";
    }
    uint32_t magic = Big32(header);
    bool bigEndian = (magic & 1) != 0;
    uint32_t walPageSize = Big32(header + 8);
    uint32_t s0 = 0, s1 = 0;
    Checksum(header, 24, bigEndian, s0, s1);
    if ((magic & ~1u) != kWalMagicLittle || Big32(header + 4) != kWalVersion || !ValidPageSize(walPageSize) ||
        s0 != Big32(header + 24) || s1 != Big32(header + 28)) {
        return "its write-ahead log does not start with a valid log header";
    }

    uint32_t dbPageSize = PageSizeOf((uint32_t{dbHeader[16]} << 8) | dbHeader[17]);
    if (std::memcmp(dbHeader, "SQLite format 3", 16) == 0 && walPageSize != dbPageSize) {
        return "its write-ahead log belongs to another database (pages of " + std::to_string(walPageSize) +
               " bytes, the store's are " + std::to_string(dbPageSize) + ")";
    }

    // Frames count only while their salts match the header and the running checksum holds; the
    // first that fails ends the log, as it does for SQLite. A first page written by another
    // application in a valid frame means the log is not this store's.
    const uint32_t mainAppId = Big32(dbHeader + 68);
    std::vector<unsigned char> frame(kFrameHeaderBytes + walPageSize);
    for (uint64_t offset = kWalHeaderBytes; offset + frame.size() <= walBytes; offset += frame.size()) {
        if (ReadAt(wal, frame.data(), frame.size(), static_cast<off_t>(offset)) < frame.size()) break;
        if (std::memcmp(frame.data() + 8, header + 16, 8) != 0) break;
        uint32_t c0 = s0, c1 = s1;
        Checksum(frame.data(), 8, bigEndian, c0, c1);
        Checksum(frame.data() + kFrameHeaderBytes, walPageSize, bigEndian, c0, c1);
        if (c0 != Big32(frame.data() + 16) || c1 != Big32(frame.data() + 20)) break;
        s0 = c0;
        s1 = c1;
        if (Big32(frame.data()) == 1) {
            uint32_t appId = Big32(frame.data() + kFrameHeaderBytes + 68);
            if (appId != static_cast<uint32_t>(applicationId) && appId != mainAppId) {
                return "its write-ahead log belongs to another database (application id " + std::to_string(appId) + ")";
            }
        }
    }
    return {};
}

}  // namespace

std::string DamageBeforeOpen(const std::string& path, int applicationId) {
    try {
        return DamageFound(path, applicationId);
    } catch (const ReadFailed&) {
        // The store's own reads meet the same disk and are tried again there.
        return {};
    }
}

}  // namespace platform
