#pragma once
// Finds asset files under the asset root and search paths, reads whole files, and knows where data is kept.

#include <cstdint>
#include <string>
#include <vector>

namespace tern {

class FileUtils {
public:
    static FileUtils* getInstance();

    // Asset names ("maps/map1-1-1.tmx", "sounds/battle.mp3") are relative to the root, then to each
    // search path in the order added.
    void setAssetRoot(const std::string& root);
    const std::string& getAssetRoot() const { return root_; }
    void addSearchPath(const std::string& path);
    void clearSearchPaths() { searchPaths_.clear(); }

    // The full path of the first existing match; an absolute name is returned as it is; with no match,
    // the name under the root (so that messages show where it was looked for).
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    // Whole-file reads; a missing or unreadable file gives an empty result.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;

    // Where everything the game stores lives; created on first use. Always ends with '/'.
    void setWritablePath(const std::string& path);
    std::string getWritablePath() const;
    // The user's data directory ($XDG_DATA_HOME or ~/.local/share, then the given application folder).
    static std::string defaultDataDirectory(const std::string& application);

    // Writes a file so that a crash at any moment leaves the old or the new content, never a mix:
    // temporary file, flushed to disk, renamed over the old one, directory synced.
    static bool writeFileAtomically(const std::string& path, const std::string& data);
    static bool createDirectories(const std::string& path);
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

private:
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace tern
