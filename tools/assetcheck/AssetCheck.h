#pragma once
// The asset check: finds every asset name the game code asks for (quoted file and frame names, text
// keys, armature and movement names passed to the known calls) and reports those the pack lacks, with
// the source file and line, so that a missing picture fails the build instead of a run.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace assetcheck {

enum class RefKind { File, TextKey, TextKeyPrefix, Armature, Movement };

struct Reference {
    RefKind kind = RefKind::File;
    std::string name;
    std::string file;
    int line = 0;
};

// What the pack holds.
struct PackIndex {
    std::set<std::string> files;      // relative paths
    std::set<std::string> frames;     // frame names of every sheet
    std::set<std::string> movements;  // movement names of every armature
    std::set<std::string> textKeys;   // keys of fonts/strings.xml
};

// Declared ranges of printf-style names: every value of the ranges must exist. Optional names are
// reported but do not fail the check (assets that another tool provides later).
struct CheckRules {
    std::map<std::string, std::vector<std::pair<int, int>>> ranges;
    std::set<std::string> optional;
};

class AssetCheck {
public:
    static PackIndex indexPack(const std::string& packDir);
    static CheckRules readRules(const std::string& path);
    // The references in one source text; comments are ignored.
    static std::vector<Reference> scan(const std::string& source, const std::string& file);
    static std::vector<Reference> scanTree(const std::string& root, const std::vector<std::string>& dirs);
    // The concrete names a reference stands for: its range expansion, or itself.
    static std::vector<std::string> expand(const std::string& name, const CheckRules& rules);
    // Whether the pack satisfies the name (a pattern with % specifiers needs at least one match).
    static bool present(RefKind kind, const std::string& name, const PackIndex& pack);
    // Prints one line per missing name; returns the number of missing names that are not optional.
    static int report(const std::vector<Reference>& refs, const PackIndex& pack, const CheckRules& rules);
    static const char* kindName(RefKind kind);
};

}  // namespace assetcheck
