// SPDX-License-Identifier: MIT
#pragma once
// Output files (state dumps, recordings, screenshots): checked before a run, so that a path that
// cannot be written fails at start and not after an hour of play, and checked on every write.
#include <cstdio>
#include <string>

namespace irorov {

// Whether `file` can be written: refuses a folder, a missing folder, a folder that may not be
// written, and anything that is not a regular file (a pipe, a device), which could block or never
// end. A symbolic link is written through to its target, even a dangling one. Changes nothing: a
// target made only to find out is removed again, and the link itself is never touched.
bool checkWritable(const std::string& file, std::string& error);
// The kind of a file that is not a regular one, for messages ("a named pipe"); empty for a file.
std::string specialKind(unsigned mode);
// False, with "FILE: is a folder, not a file" or "FILE: is a named pipe, not a regular file" in
// `error`, for anything with this mode that is not a regular file.
bool regularFile(const std::string& file, unsigned mode, std::string& error);
// Creates or truncates `file` for writing, through a link to its target. Refuses, without waiting,
// a pipe or a device. Error: "FILE: reason".
std::FILE* openOutput(const std::string& file, std::string& error);
// Writes `bytes` to `file`, checking every write and the close. Error: "FILE: reason".
bool writeWholeFile(const std::string& file, const std::string& bytes, std::string& error);
// Closes `f` (when open) and reports whether everything written to it reached the file.
bool closeChecked(std::FILE*& f, const std::string& file, std::string& error);
// Where a path leads: the file's device and inode when it exists; otherwise the device and inode of
// the folder it would be made in, and its name there (after following dangling links).
struct FileIdentity {
    unsigned long long device = 0, inode = 0;
    std::string name;  // empty for a file that exists
    bool operator==(const FileIdentity&) const = default;
};
// False when neither the file nor the folder it would be made in exists.
bool fileIdentity(const std::string& path, FileIdentity& id);
// Whether the two paths name the same file (through links and relative paths too).
bool sameFile(const std::string& a, const std::string& b);

}  // namespace irorov
