// SPDX-License-Identifier: MIT
#pragma once
// A persistent store of integers by key, in one small file under the user's data folder.
// Writes replace the file atomically. A missing file reads as empty; a damaged or unreadable one
// reads as empty too and is kept aside as FILE.damaged before anything replaces it (so is a pipe
// or a folder where the file should be). Two games writing at once lose nothing: each write
// re-reads the file under a lock and changes one key. The file's mode follows the umask.
#include <map>
#include <string>

namespace irorov {

class Store {
  public:
    // Opens the store file at `file` (reading it now).
    explicit Store(std::string file);
    // $XDG_DATA_HOME/irorov/store.txt, or ~/.local/share/irorov/store.txt.
    static std::string defaultFile();

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    int get(const std::string& key, int fallback = 0) const;
    // Sets and writes through. Returns false when the file could not be written (reported once).
    bool set(const std::string& key, int value);
    bool remove(const std::string& key);
    const std::string& file() const { return file_; }
    // Whether the file on disk was damaged when it was read.
    bool wasDamaged() const { return damaged_; }

    // Reads a store file's text; false, and nothing read, when it is damaged.
    static bool parse(const std::string& text, std::map<std::string, int>& into);

    // The store of the running game.
    static Store& instance();
    static void setInstance(Store* s);

  private:
    enum class Disk { Missing, Read, Damaged };
    // Reads the file into `into`; Damaged when it exists but cannot be read or parsed.
    Disk readFile(std::map<std::string, int>& into) const;
    // Under the lock: the file's keys, then `key` set (or removed when `value` is empty), written back.
    bool write(const std::string& key, const int* value);
    bool keepDamagedCopy();
    void removeStaleTemporaries() const;
    int makeTemporary(std::string& name) const;
    std::string file_;
    std::map<std::string, int> values_;
    bool damaged_ = false;
    bool reported_ = false;
};

}  // namespace irorov
