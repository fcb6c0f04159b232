/*
 * Does the bookkeeping shared by the asset modules: loads manifest lines, counts problems and
 * lists the texts drawn into pictures. A problem is logged and added to errors instead of stopping
 * the build. The text list stays in memory until writeTextPictures runs, which must therefore
 * follow the last recordTexts. writeFile only logs a failure and returns false, leaving the count
 * to its caller.
 */
#include "tools/assetgen/BuildContext.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/assetgen/Log.h"
#include "tools/assetgen/Manifest.h"

namespace assetgen {

void BuildContext::fail(const std::string& where, const std::string& what) {
    logLine("%s: %s", where.c_str(), what.c_str());
    ++errors;
}

void BuildContext::recordTexts(const std::string& picture, const Image& image) {
    for (const TextMark& mark : image.texts()) textPictures.push_back(textPictureLine(picture, image, mark));
}

void BuildContext::writeTextPictures() {
    std::string text = "# name\twidth\theight\tpoints\tx\ty\tw\th\tplate|free\tcontrast\tmissing\ttext\n";
    for (const std::string& line : textPictures) text += line + "\n";
    if (!writeFile(out("text-pictures.txt"), text)) fail("text-pictures.txt", "not written");
}

// The contrast is cut to two decimals, so 4.5 is written as 4.50; the other numbers are printed
// whole.
std::string textPictureLine(const std::string& picture, const Image& image, const TextMark& mark) {
    char contrast[32];
    std::snprintf(contrast, sizeof contrast, "%.2f", mark.contrast);
    std::string tab = "\t";
    return picture + tab + std::to_string(image.width()) + tab + std::to_string(image.height()) + tab +
           std::to_string(mark.pointSize) + tab + std::to_string(mark.x) + tab + std::to_string(mark.y) +
           tab + std::to_string(mark.width) + tab + std::to_string(mark.height) + tab +
           (mark.onPlate ? "plate" : "free") + tab + contrast + tab + mark.missing + tab + mark.text;
}

// The reader counts into a plain int, which is then added to the atomic total.
std::vector<ManifestLine> BuildContext::lines(const std::string& manifestName) {
    int problems = 0;
    std::vector<ManifestLine> out = Manifest::read(manifest(manifestName), problems);
    errors += problems;
    return out;
}

bool makeParentDirs(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return !ec;
}

// Replaces an existing file; binary mode keeps the line ends as given.
bool writeFile(const std::string& path, const std::string& data) {
    if (!makeParentDirs(path)) {
        logLine("%s: cannot create the folder", path.c_str());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    if (!out) logLine("%s: cannot write", path.c_str());
    return bool(out);
}

}  // namespace assetgen
