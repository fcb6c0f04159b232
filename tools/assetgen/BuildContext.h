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
    // One line per text drawn into a picture (see textPictureLine); the main thread's modules only.
    std::vector<std::string> textPictures;

    std::string manifest(const std::string& name) const { return manifestDir + name; }
    std::string out(const std::string& name) const { return outDir + name; }
    void fail(const std::string& where, const std::string& what);
    // The lines of a manifest of the manifest folder; its broken lines count as problems.
    std::vector<ManifestLine> lines(const std::string& manifestName);
    // Every picture written into the pack comes through here, so that none holding text is left out of
    // the list a screen check reads.
    void recordTexts(const std::string& picture, const Image& image);
    // The list as text-pictures.txt of the pack.
    void writeTextPictures();
};

// The line of text-pictures.txt for one text: tab-separated, the picture's name, its width and height,
// the point size, the text's box in the picture (x, y from the top-left, width, height), "plate" or
// "free", the contrast measured on the plate (0 when free), the characters without a glyph, the text.
std::string textPictureLine(const std::string& picture, const Image& image, const TextMark& mark);

// Creates the parent folders and writes the bytes; false (and a log line) when that fails.
bool writeFile(const std::string& path, const std::string& data);
bool makeParentDirs(const std::string& path);

}  // namespace assetgen
