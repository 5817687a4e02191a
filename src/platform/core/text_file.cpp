// SPDX-License-Identifier: MIT
#include "platform/core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/core/output_file.h"

namespace irorov {

// Loads a whole text file into memory under a size limit and a line-length limit. Type and size
// are checked on the open descriptor rather than the path, then the content is read in 64 KB
// blocks and both limits are applied to the bytes that really arrive. `text` starts empty, but a
// failure partway leaves the blocks already accepted in it, so its content counts only when the
// result is true.
bool readTextFile(const std::string& file, const char* what, std::string& text, std::string& error) {
    text.clear();
    // Not blocking: a pipe with no writer would hang the start. Then only a regular file is read.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        error = file + ": cannot open " + what + ": " + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    // Once fdopen succeeds the stream owns the descriptor, and every return below closes it.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(::fdopen(fd, "rb"), std::fclose);
    if (!in) {
        ::close(fd);
        error = file + ": cannot open " + what + ": " + std::strerror(errno);
        return false;
    }
    if (!regularFile(file, st.st_mode, error)) return false;
    auto tooBig = [&]() {
        error = file + ": " + what + " larger than " + std::to_string(kMaxTextFileBytes >> 20) + " MB";
        return false;
    };
    if (size_t(st.st_size) > kMaxTextFileBytes) return tooBig();
    // Block by block, the limits checked again: the file may grow while it is read.
    char block[65536];
    // Carried from block to block, so a line split between two reads is measured whole. The
    // newline is not counted: 4096 bytes pass, 4097 fail.
    size_t lineLength = 0;
    int line = 1;
    for (;;) {
        size_t n = std::fread(block, 1, sizeof block, in.get());
        for (size_t i = 0; i < n; ++i) {
            if (block[i] == '\n') {
                ++line;
                lineLength = 0;
            } else if (++lineLength > kMaxTextLineBytes) {
                error = file + ":" + std::to_string(line) + ": line longer than " +
                        std::to_string(kMaxTextLineBytes) + " bytes";
                return false;
            }
        }
        if (text.size() + n > kMaxTextFileBytes) return tooBig();
        text.append(block, n);
        // A short block means end of file or a read error; ferror tells which.
        if (n < sizeof block) break;
    }
    if (std::ferror(in.get())) {
        error = file + ": cannot read " + what + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace irorov
