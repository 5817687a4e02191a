// SPDX-License-Identifier: MIT
#include "app/run_files.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/core/output_file.h"

namespace irorov {
namespace {
struct Named {
    const char* option;
    const std::string* file;
};
}  // namespace

bool checkRunFiles(const Options& o, std::string& error) {
    const std::vector<Named> inputs = {{"--input", &o.inputFile}, {"--board", &o.boardFile}};
    const std::vector<Named> outputs = {{"--record", &o.recordFile},
                                        {"--log", &o.logFile},
                                        {"--dump-state", &o.dumpStateFile},
                                        {"--shot-states", &o.shotStatesFile},
                                        {"--screenshot", &o.screenshotFile}};
    struct Seen {
        Named named;
        FileIdentity id;
    };
    std::vector<Seen> seen;
    // Inputs first, so that an output naming one is told as overwriting it.
    for (const Named& n : inputs) {
        if (n.file->empty()) continue;
        struct stat st {};
        // A missing input is told when it is read; a pipe or device is refused before anything
        // may wait on it.
        if (::stat(n.file->c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
            error = *n.file + ": is " + specialKind(st.st_mode) + ", not a regular file (" + n.option + ")";
            return false;
        }
        FileIdentity id;
        if (fileIdentity(*n.file, id)) seen.push_back({n, id});
    }
    for (const Named& n : outputs) {
        if (n.file->empty() || (*n.file == "-" && std::string(n.option) == "--log")) continue;
        if (!checkWritable(*n.file, error)) return false;
        FileIdentity id;
        if (!fileIdentity(*n.file, id)) continue;
        for (const Seen& s : seen)
            if (s.id == id) {
                error = *n.file + ": " + s.named.option + " and " + n.option + " name the same file";
                return false;
            }
        seen.push_back({n, id});
    }
    return true;
}

}  // namespace irorov
