#pragma once
// What every asset module needs: where the manifests are, where the pack goes, the painter, and a count
// of the problems met so far (the tool fails when it is not zero).

#include <atomic>
#include <string>
#include <vector>

#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/Painter.h"

namespace assetgen {

struct BuildContext {
    std::string manifestDir;  // ends with '/'
    std::string outDir;       // ends with '/'
    Painter& painter;
    TextRenderer& text;
    std::atomic<int> errors{0};

    std::string manifest(const std::string& name) const { return manifestDir + name; }
    std::string out(const std::string& name) const { return outDir + name; }
    void fail(const std::string& where, const std::string& what);
    // The lines of a manifest of the manifest folder; its broken lines count as problems.
    std::vector<ManifestLine> lines(const std::string& manifestName);
};

// Creates the parent folders and writes the bytes; false (and a log line) when that fails.
bool writeFile(const std::string& path, const std::string& data);
bool makeParentDirs(const std::string& path);

}  // namespace assetgen
