#include "platform/core/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace irorov {

bool checkWritable(const std::string& file, std::string& error) {
    struct stat st {};
    bool existed = ::stat(file.c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) {
        error = file + ": is a folder, not a file";
        return false;
    }
    // Append mode truncates nothing that is there; a file made only to find out goes again.
    // Not blocking: a pipe nobody reads yet is refused rather than hanging the start.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = file + ": cannot write: " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    if (!existed) ::unlink(file.c_str());
    return true;
}

bool closeChecked(std::FILE*& f, const std::string& file, std::string& error) {
    if (!f) return true;
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    int err = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    f = nullptr;
    if (!ok) error = file + ": cannot write: " + std::strerror(err ? err : EIO);
    return ok;
}

bool writeWholeFile(const std::string& file, const std::string& bytes, std::string& error) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        error = file + ": cannot write: " + std::strerror(errno);
        return false;
    }
    errno = 0;
    bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int err = errno;
    bool closed = closeChecked(f, file, error);
    if (!wrote && closed) error = file + ": cannot write: " + std::strerror(err ? err : EIO);
    return wrote && closed;
}

bool sameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec1, ec2;
    if (fs::equivalent(a, b, ec1)) return true;
    fs::path ca = fs::weakly_canonical(a, ec1), cb = fs::weakly_canonical(b, ec2);
    return !ec1 && !ec2 && ca == cb;
}

}  // namespace irorov
