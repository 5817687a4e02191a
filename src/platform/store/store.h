#pragma once
// A persistent store of integers by key, in one small file under the user's data folder.
// Writes replace the file atomically; a damaged or missing file reads as empty.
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

    // The store of the running game.
    static Store& instance();
    static void setInstance(Store* s);

  private:
    bool write();
    std::string file_;
    std::map<std::string, int> values_;
    bool damaged_ = false;
    bool reported_ = false;
};

}  // namespace irorov
