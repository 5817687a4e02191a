#pragma once
// Output files (state dumps, recordings, screenshots): checked before a run, so that a path that
// cannot be written fails at start and not after an hour of play, and checked on every write.
#include <cstdio>
#include <string>

namespace irorov {

// Whether `file` can be written: refuses a folder, a missing folder and a folder that may not be
// written. Leaves nothing behind: a file created to find out is removed again.
bool checkWritable(const std::string& file, std::string& error);
// Writes `bytes` to `file`, checking every write and the close. Error: "FILE: reason".
bool writeWholeFile(const std::string& file, const std::string& bytes, std::string& error);
// Closes `f` (when open) and reports whether everything written to it reached the file.
bool closeChecked(std::FILE*& f, const std::string& file, std::string& error);
// Whether the two paths name the same file (through links and relative paths too).
bool sameFile(const std::string& a, const std::string& b);

}  // namespace irorov
