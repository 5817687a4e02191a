#include "platform/store/store.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <unistd.h>

#include "platform/core/log.h"

namespace irorov {
namespace {
constexpr const char* kHeader = "irorov-store 1";
Store* gStore = nullptr;

bool validKey(const std::string& k) {
    if (k.empty() || k.size() > 200) return false;
    for (char c : k)
        if (c == '\n' || c == '\r' || c == '\t' || c == '\0') return false;
    return true;
}
}  // namespace

std::string Store::defaultFile() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.local/share";
    }
    return base + "/irorov/store.txt";
}

Store::Store(std::string file) : file_(std::move(file)) {
    std::ifstream in(file_);
    if (!in) return;  // missing: empty
    std::string line;
    if (!std::getline(in, line) || line != kHeader) {
        damaged_ = true;
        return;
    }
    std::map<std::string, int> read;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        auto tab = line.find('\t');
        if (tab == std::string::npos) {
            damaged_ = true;
            return;
        }
        std::string key = line.substr(0, tab), num = line.substr(tab + 1);
        errno = 0;
        char* end = nullptr;
        long v = std::strtol(num.c_str(), &end, 10);
        if (num.empty() || *end != '\0' || errno != 0 || v < INT_MIN || v > INT_MAX || !validKey(key)) {
            damaged_ = true;
            return;
        }
        read[key] = int(v);
    }
    values_ = std::move(read);
}

int Store::get(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool Store::set(const std::string& key, int value) {
    if (!validKey(key)) {
        logOnce("store-key", "store: refused a key with control characters");
        return false;
    }
    values_[key] = value;
    return write();
}

bool Store::remove(const std::string& key) {
    if (!values_.erase(key)) return true;
    return write();
}

bool Store::write() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(file_);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Keep a damaged file aside rather than overwrite what it held.
    if (damaged_) {
        fs::rename(target, fs::path(file_ + ".damaged"), ec);
        damaged_ = false;
    }
    std::string tmp = file_ + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "w");
    bool ok = f != nullptr;
    if (ok) {
        std::string body = std::string(kHeader) + "\n";
        for (auto& [k, v] : values_) body += k + "\t" + std::to_string(v) + "\n";
        ok = std::fwrite(body.data(), 1, body.size(), f) == body.size();
        ok = (std::fflush(f) == 0) && ok;
        ok = (fsync(fileno(f)) == 0) && ok;
        ok = (std::fclose(f) == 0) && ok;
        if (ok) ok = std::rename(tmp.c_str(), file_.c_str()) == 0;
        if (!ok) std::remove(tmp.c_str());
    }
    if (!ok && !reported_) {
        reported_ = true;
        Log::line("store: cannot write " + file_ + ": " + std::strerror(errno) +
                  "; settings are kept for this run only");
    }
    return ok;
}

Store& Store::instance() {
    if (!gStore) {
        static std::unique_ptr<Store> fallback;
        fallback = std::make_unique<Store>(defaultFile());
        gStore = fallback.get();
    }
    return *gStore;
}

void Store::setInstance(Store* s) {
    gStore = s;
}

}  // namespace irorov
