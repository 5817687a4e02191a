#include "platform/core/text_file.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace irorov {

bool readTextFile(const std::string& file, const char* what, std::string& text, std::string& error) {
    text.clear();
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        error = file + ": cannot open " + what + ": " + std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        error = file + ": is a folder, not a file";
        return false;
    }
    auto tooBig = [&]() {
        error = file + ": " + what + " larger than " + std::to_string(kMaxTextFileBytes >> 20) + " MB";
        return false;
    };
    if (S_ISREG(st.st_mode) && size_t(st.st_size) > kMaxTextFileBytes) return tooBig();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) {
        error = file + ": cannot open " + what + ": " + std::strerror(errno);
        return false;
    }
    // Block by block: a device or pipe has no size to check up front.
    char block[65536];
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
        if (n < sizeof block) break;
    }
    if (std::ferror(in.get())) {
        error = file + ": cannot read " + what + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace irorov
