// SPDX-License-Identifier: MIT
#include "platform/store/store.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/log.h"

namespace irorov {
namespace {
constexpr const char* kHeader = "irorov-store 1";
constexpr size_t kMaxFileBytes = 1u << 20;  // a few hundred keys need a few kilobytes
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
    damaged_ = readFile(values_) == Disk::Damaged;
    if (damaged_) values_.clear();
}

Store::Disk Store::readFile(std::map<std::string, int>& into) const {
    into.clear();
    // Not blocking, and only a regular file: a pipe where the store lives would hang the game.
    int fd = ::open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno == ENOENT ? Disk::Missing : Disk::Damaged;  // unreadable is not missing
    struct stat st {};
    std::FILE* f = nullptr;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !(f = ::fdopen(fd, "rb"))) {
        ::close(fd);
        return Disk::Damaged;
    }
    std::string text;
    char block[4096];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, f)) > 0 && text.size() < kMaxFileBytes)
        text.append(block, n);
    bool readFailed = std::ferror(f) != 0 || text.size() >= kMaxFileBytes;
    std::fclose(f);
    if (readFailed) return Disk::Damaged;
    return parse(text, into) ? Disk::Read : Disk::Damaged;
}

bool Store::parse(const std::string& text, std::map<std::string, int>& into) {
    into.clear();
    auto damaged = [&] {
        into.clear();
        return false;
    };
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return damaged();
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        auto tab = line.find('\t');
        if (tab == std::string::npos) return damaged();
        std::string key = line.substr(0, tab), num = line.substr(tab + 1);
        errno = 0;
        char* end = nullptr;
        long v = std::strtol(num.c_str(), &end, 10);
        // Written as the store writes it: an optional '-', then digits only.
        bool plain = !num.empty() && num.find_first_not_of("-0123456789") == std::string::npos &&
                     num.find('-', 1) == std::string::npos && num != "-";
        if (!plain || *end != '\0' || errno != 0 || v < INT_MIN || v > INT_MAX || !validKey(key))
            return damaged();
        into[key] = int(v);
    }
    return true;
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
    return write(key, &value);
}

bool Store::remove(const std::string& key) {
    if (!values_.count(key)) return true;
    return write(key, nullptr);
}

bool Store::keepDamagedCopy() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A copy kept from an earlier run is not replaced either.
    std::string aside = file_ + ".damaged";
    for (int i = 2; fs::symlink_status(aside, ec).type() != fs::file_type::not_found && i < 1000; ++i)
        aside = file_ + ".damaged." + std::to_string(i);
    if (std::rename(file_.c_str(), aside.c_str()) != 0) return errno == ENOENT;  // gone already
    Log::line("store: " + file_ + " could not be read; it is kept as " + aside);
    return true;
}

// Under the lock no other writer is between its temporary file and its rename, so a temporary file
// left by a writer that is gone (killed on the way) is stale.
void Store::removeStaleTemporaries() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(file_);
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string prefix = target.filename().string() + ".tmp.";
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // FILE.tmp.PID.XXXXXX; older names carry no writer.
        long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        bool alive = pid > 0 && pid != long(::getpid()) && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
        if (!alive) ::unlink(it->path().c_str());
    }
}

// A temporary file beside the store (FILE.tmp.PID.N), made with the umask's mode.
int Store::makeTemporary(std::string& name) const {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[64];
        std::snprintf(suffix, sizeof suffix, ".tmp.%ld.%u", long(::getpid()), counter++);
        name = file_ + suffix;
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool Store::write(const std::string& key, const int* value) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(file_);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    auto change = [&](std::map<std::string, int>& m) {
        if (value)
            m[key] = *value;
        else
            m.erase(key);
    };
    change(values_);  // kept for this run whatever happens on disk
    std::string why;
    bool ok = false;
    // The lock is a file of its own: the store file itself is replaced on every write.
    int lock = ::open((file_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        why = std::strerror(errno);
    } else {
        removeStaleTemporaries();
        // Damaged or not is decided by the file as it is now: another game that found it damaged
        // too may have put a good one in its place since.
        std::map<std::string, int> disk;
        Disk d = readFile(disk);
        if (d == Disk::Read) {
            change(disk);  // what another game wrote since we read is kept
            values_ = std::move(disk);
        }
        if (d == Disk::Damaged && !keepDamagedCopy()) {
            why = std::string("cannot keep the damaged file aside: ") + std::strerror(errno);
        } else {
            damaged_ = false;
            std::string tmp;
            int fd = makeTemporary(tmp);
            if (fd < 0) {
                why = std::strerror(errno);
            } else {
                std::string body = std::string(kHeader) + "\n";
                for (auto& [k, v] : values_) body += k + "\t" + std::to_string(v) + "\n";
                ok = ::write(fd, body.data(), body.size()) == ssize_t(body.size());
                ok = ok && ::fsync(fd) == 0;
                if (!ok) why = std::strerror(errno);
                if (::close(fd) != 0 && ok) ok = false, why = std::strerror(errno);
                if (ok && std::rename(tmp.c_str(), file_.c_str()) != 0)
                    ok = false, why = std::strerror(errno);
                if (!ok) ::unlink(tmp.c_str());
            }
        }
    }
    if (lock >= 0) ::close(lock);  // releases the lock
    if (!ok && !reported_) {
        reported_ = true;
        Log::line("store: cannot write " + file_ + ": " + why + "; settings are kept for this run only");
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
