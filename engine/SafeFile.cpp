/*
 * Reads, replaces, appends to and moves aside files through POSIX calls, reporting trouble as a
 * sentence for the caller. A replacement is built in a temporary file beside the target, synced,
 * then renamed over it, so whoever opens the path finds either the old contents or the new. Each
 * successful replacement also sweeps out old temporaries that interrupted writes left for the same
 * name. Functions taking an error string clear it on success and fill it on failure.
 */
#include "engine/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace engine {

namespace {

std::string Why(const std::string& what, const std::string& path, int err) {
    return "Cannot " + what + " " + path + ": " + std::strerror(err);
}

// Loops because write may accept only part of the data. An interrupted call is repeated, while a
// result of zero counts as failure so the loop cannot spin without progress.
bool WriteAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, data, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        data += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Gives "a" for "a/b", "/" for "/b" and "." for a bare "b", so the result can always be opened as
// a directory.
std::string DirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// An empty name matches temporaries of every file in the directory. Failures are ignored, since a
// leftover does no harm to the next write.
void RemoveStaleTemporaries(const std::string& dir, const std::string& name) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const time_t now = ::time(nullptr);
    const std::string marker = ".tmp-";
    while (dirent* e = ::readdir(d)) {
        const std::string entry = e->d_name;
        // NAME.tmp-XXXXXX, as WriteFileReplacing makes them: the six characters mkstemp chose.
        const size_t at = entry.size() >= marker.size() + 6 ? entry.size() - marker.size() - 6 : std::string::npos;
        // For "save.tmp-AbC123", 15 characters long, the marker must start at 15 - 5 - 6 = 4,
        // leaving "save" as the name. Comparing that whole prefix keeps "mysave" from matching
        // "save".
        if (at == std::string::npos || at == 0 || entry.compare(at, marker.size(), marker) != 0) continue;
        if (!name.empty() && entry.compare(0, at, name) != 0) continue;
        const std::string full = dir + "/" + entry;
        struct stat st {};
        // The age test spares a temporary that another running copy may still be writing. With
        // lstat a symbolic link is judged as itself, so it fails the regular file test and stays.
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kStaleTemporarySeconds) {
            ::unlink(full.c_str());
        }
    }
    ::closedir(d);
}

FileText ReadFileCapped(const std::string& path, size_t maxBytes) {
    FileText out;
    // Non-blocking, so that opening a FIFO does not wait for a writer; the type is checked on
    // what was opened, not on the name, so nothing can be swapped in between.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        out.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        if (out.status == ReadStatus::Failed) out.error = Why("read", path, errno);
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.error = Why("read", path, errno);
        ::close(fd);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.status = ReadStatus::NotAFile;
        out.error =
            "Cannot read " + path + ": " + (S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a plain file");
        ::close(fd);
        return out;
    }
    // Refuses by the reported size before reading anything; a file exactly at the cap is accepted.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        out.status = ReadStatus::TooLarge;
        out.error = "Cannot read " + path + ": it is larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return out;
    }
    // The size may change while it is read: read at most one byte past the cap to tell.
    std::string text;
    char chunk[1 << 16];
    for (;;) {
        ssize_t r = ::read(fd, chunk, sizeof chunk);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            out.error = Why("read", path, errno);
            ::close(fd);
            return out;
        }
        if (r == 0) break;
        text.append(chunk, static_cast<size_t>(r));
        if (text.size() > maxBytes) {
            out.status = ReadStatus::TooLarge;
            out.error = "Cannot read " + path + ": it is larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return out;
        }
    }
    ::close(fd);
    // The text is handed over only here, so a read that fails or outgrows the cap midway returns
    // none of it.
    out.status = ReadStatus::Ok;
    out.text = std::move(text);
    return out;
}

bool WriteFileReplacing(const std::string& path, const std::string& bytes, std::string& error) {
    // mkstemp opens with O_CREAT | O_EXCL under a name of its own choice: a link planted at a
    // guessable temporary name is of no use.
    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Why("create a file beside", path, errno);
        return false;
    }
    // The message is built before close and unlink, because either may overwrite errno.
    auto fail = [&](const std::string& what) {
        error = Why(what, path, errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    };
    // mkostemp creates the file readable by its owner alone; fchmod sets the final mode regardless
    // of the umask.
    if (::fchmod(fd, 0644) != 0) return fail("set the mode of a file for");
    if (!WriteAll(fd, bytes.data(), bytes.size())) return fail("write");
    // Must come before the rename: otherwise a crash could leave the path naming a file whose data
    // never reached the disk.
    if (::fsync(fd) != 0) return fail("sync");
    // Does not go through fail, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        error = Why("write", path, errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = Why("replace", path, errno);
        ::unlink(temp.c_str());
        return false;
    }
    const size_t slash = path.find_last_of('/');
    RemoveStaleTemporaries(DirectoryOf(path), slash == std::string::npos ? path : path.substr(slash + 1));
    // The rename itself lasts only once the directory is on disk.
    if (int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    error.clear();
    return true;
}

// Returns a descriptor the caller must close, or -1. Opening without blocking makes a FIFO that
// has no reader fail with ENXIO instead of waiting for one.
int OpenForAppend(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        error = errno == ELOOP   ? "Cannot open " + path + ": it is a symbolic link"
                : errno == ENXIO ? "Cannot open " + path + ": it is not a plain file"
                                 : Why("open", path, errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "Cannot open " + path + ": it is not a plain file";
        ::close(fd);
        return -1;
    }
    // Writes wait for the disk as usual.
    ::fcntl(fd, F_SETFL, O_APPEND);
    error.clear();
    return fd;
}

// An empty answer means no objection, which includes a path that does not exist or cannot be
// examined.
std::string WhyNotOwnPlainFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    if (S_ISDIR(st.st_mode)) return "a directory";
    if (S_ISLNK(st.st_mode)) return "a symbolic link";
    if (!S_ISREG(st.st_mode)) return "not a plain file";
    if (st.st_nlink > 1) return "a file with " + std::to_string(st.st_nlink) + " names (hard links)";
    // Root may use anyone's files; anyone else only their own.
    const uid_t me = ::geteuid();
    if (me != 0 && st.st_uid != me) return "owned by another user (uid " + std::to_string(st.st_uid) + ")";
    return {};
}

std::string MoveAside(const std::string& path, std::string& error) {
    const time_t now = ::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
    const std::string base = path + ".aside-" + stamp;
    std::string target = base;
    struct stat taken {};
    // rename would silently replace an existing target, so a free name is looked for first: base,
    // then base-2, base-3. lstat also counts a dangling link as taken.
    for (int n = 2; ::lstat(target.c_str(), &taken) == 0; ++n) target = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        error = Why("move aside", path, errno);
        return {};
    }
    error.clear();
    return target;
}

}  // namespace engine
