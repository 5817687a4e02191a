// SPDX-License-Identifier: MIT
// Every test process gets a home folder of its own before any test runs: what the program or the
// store writes under HOME or the XDG folders (the store, the window's log, fontconfig's cache)
// lands there and is removed at exit, never in the user's home.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

struct TemporaryHome {
    std::string root;
    TemporaryHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "irorov_home_XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        setenv("HOME", root.c_str(), 1);
        for (const char* v : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            std::string dir = root + "/" + v;
            std::filesystem::create_directories(dir);
            setenv(v, dir.c_str(), 1);
        }
    }
    ~TemporaryHome() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

const TemporaryHome home;

}  // namespace
