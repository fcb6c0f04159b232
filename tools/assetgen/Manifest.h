#pragma once
// The asset manifests: plain text, one asset per line, fields separated by blanks ("double quotes" keep
// blanks inside a field; '#' at the start of a line or followed by a blank starts a comment). A field may
// hold ranges such as "item_gold_{1..5}.png" or
// "{a,b}": the line then stands for every combination, and "$1", "$2"... in any field are replaced by the
// value of the first, second... range. A field "c1|c2|c3" picks one alternative by the position of the
// first range's value, so that each member of a family can get its own colour.

#include <string>
#include <vector>

namespace assetgen {

struct ManifestLine {
    std::string file;
    int line = 0;
    std::vector<std::string> fields;

    const std::string& field(size_t i) const;  // empty when absent
    // Fields from `first` on, joined by single blanks (a caption).
    std::string rest(size_t first) const;
    std::string where() const { return file + ":" + std::to_string(line); }
};

class Manifest {
public:
    // Lines of the file with their ranges expanded; a line with a broken range (or an unreadable file)
    // is reported, counted in `problems` and skipped.
    static std::vector<ManifestLine> read(const std::string& path, int& problems);
    static std::vector<ManifestLine> parse(const std::string& text, const std::string& file, int& problems);
    // "{1..3}" -> 1 2 3, "{a,b}" -> a b; false when the text is not a valid range.
    static bool expandRange(const std::string& inside, std::vector<std::string>& values);
    static std::vector<std::string> tokenize(const std::string& line);
};

}  // namespace assetgen
