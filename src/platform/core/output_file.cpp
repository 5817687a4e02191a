// SPDX-License-Identifier: MIT
#include "platform/core/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

namespace irorov {
namespace {
// Follows a chain of links to the path it ends in, even when that does not exist yet.
std::string finalTarget(std::string path) {
    namespace fs = std::filesystem;
    // The limit ends links that lead round in a circle.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // lstat looks at the link itself, not at what it leads to. A missing path ends the chain
        // and is returned, so that it can be created.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char to[PATH_MAX];
        ssize_t n = ::readlink(path.c_str(), to, sizeof to - 1);
        if (n < 0) return path;
        // readlink writes no terminating zero, so the length it returned sets the end.
        fs::path next(std::string(to, size_t(n)));
        // A relative link counts from its own folder: out/log leading to x/run.txt becomes
        // out/x/run.txt.
        path = next.is_absolute() ? next.string() : (fs::path(path).parent_path() / next).string();
    }
    return path;
}
}  // namespace

// Takes the st_mode of a stat call and gives words that fit after "is"; empty for a regular file.
std::string specialKind(unsigned mode) {
    if (S_ISREG(mode)) return "";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

bool regularFile(const std::string& file, unsigned mode, std::string& error) {
    if (S_ISREG(mode)) return true;
    error = S_ISDIR(mode) ? file + ": is a folder, not a file"
                          : file + ": is " + specialKind(mode) + ", not a regular file";
    return false;
}

bool checkWritable(const std::string& file, std::string& error) {
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        if (!regularFile(file, st.st_mode, error)) return false;
        // Append mode truncates nothing; not blocking, in case it became a pipe since.
        int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) {
            error = file + ": cannot write: " + std::strerror(errno);
            return false;
        }
        ::close(fd);
        return true;
    }
    // Only a missing file goes on to the trial creation; other errors, such as a folder that may
    // not be searched, are final.
    if (errno != ENOENT) {
        error = file + ": cannot write: " + std::strerror(errno);
        return false;
    }
    // Made to find out and removed again: the target, never the link that leads to it.
    std::string target = finalTarget(file);
    // O_EXCL makes sure the file removed below was made here: if another process creates it first,
    // this open fails and that file is left alone.
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = file + ": cannot write: " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(target.c_str());
    return true;
}

std::FILE* openOutput(const std::string& file, std::string& error) {
    // O_NONBLOCK makes a named pipe with no reader fail at once instead of hanging, and O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        error = file + ": cannot write: " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    // Judges the open descriptor, not the path, so the answer is about what was really opened.
    if (!regularFile(file, st.st_mode, error)) {
        ::close(fd);
        return nullptr;
    }
    // On success the stream owns the descriptor and fclose closes it; on failure it is still ours
    // to close.
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        error = file + ": cannot write: " + std::strerror(errno);
        ::close(fd);
    }
    return f;
}

bool closeChecked(std::FILE*& f, const std::string& file, std::string& error) {
    if (!f) return true;
    // ferror also catches writes that failed before this flush.
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    // Saved now because fclose may change errno.
    int err = errno;
    // Runs even after a failed flush, so the stream is released either way, but the first error is
    // the one reported.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    f = nullptr;
    if (!ok) error = file + ": cannot write: " + std::strerror(err ? err : EIO);
    return ok;
}

bool writeWholeFile(const std::string& file, const std::string& bytes, std::string& error) {
    std::FILE* f = openOutput(file, error);
    if (!f) return false;
    errno = 0;
    bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int err = errno;
    bool closed = closeChecked(f, file, error);
    // If closing failed too, closeChecked has already filled in the error.
    if (!wrote && closed) error = file + ": cannot write: " + std::strerror(err ? err : EIO);
    return wrote && closed;
}

bool fileIdentity(const std::string& path, FileIdentity& id) {
    namespace fs = std::filesystem;
    struct stat st {};
    id = {};
    // stat follows links, so a link and its target get the same identity; the name stays empty for
    // an existing file.
    if (::stat(path.c_str(), &st) == 0) {
        id.device = st.st_dev;
        id.inode = st.st_ino;
        return true;
    }
    // A file not there yet is known by its folder and its name, so "out.txt" and "./out.txt" still
    // match.
    fs::path target(finalTarget(path));
    fs::path folder = target.parent_path();
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0) return false;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.name = target.filename().string();
    return true;
}

bool sameFile(const std::string& a, const std::string& b) {
    FileIdentity ia, ib;
    // False also when either path cannot be identified, so it does not prove that the files
    // differ.
    return fileIdentity(a, ia) && fileIdentity(b, ib) && ia == ib;
}

}  // namespace irorov
