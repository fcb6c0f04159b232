/*
 * Logs and counts the problems met while the pack is built, and writes files after creating their
 * folders.
 */
#include "tools/assetgen/BuildContext.h"

#include <filesystem>
#include <fstream>

#include "tools/assetgen/Log.h"
#include "tools/assetgen/Manifest.h"

namespace assetgen {

void BuildContext::fail(const std::string& where, const std::string& what) {
    logLine("%s: %s", where.c_str(), what.c_str());
    ++errors;
}

// The reader counts in a plain int, which is then added to the atomic total in one step.
std::vector<ManifestLine> BuildContext::lines(const std::string& manifestName) {
    int problems = 0;
    std::vector<ManifestLine> out = Manifest::read(manifest(manifestName), problems);
    errors += problems;
    return out;
}

// A folder that already exists is no error.
bool makeParentDirs(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return !ec;
}

bool writeFile(const std::string& path, const std::string& data) {
    if (!makeParentDirs(path)) {
        logLine("%s: cannot create the folder", path.c_str());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    // A failed open leaves the stream in its fail state, so this test covers opening too.
    if (!out) logLine("%s: cannot write", path.c_str());
    return bool(out);
}

}  // namespace assetgen
