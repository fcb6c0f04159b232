// assetcheck: fails when the game code names an asset that the pack lacks.
//   assetcheck --pack DIR --root DIR --rules FILE [--stamp FILE] SOURCE_DIR...
// SOURCE_DIRs are relative to the root; each missing name is printed as "file:line: error: ...".

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/assetcheck/AssetCheck.h"

using namespace assetcheck;

int main(int argc, char** argv) {
    std::string pack, root, rules, stamp;
    std::vector<std::string> dirs;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string* target = arg == "--pack"    ? &pack
                              : arg == "--root"  ? &root
                              : arg == "--rules" ? &rules
                              : arg == "--stamp" ? &stamp
                                                 : nullptr;
        if (target && i + 1 < argc)
            *target = argv[++i];
        else
            dirs.push_back(arg);
    }
    if (pack.empty() || root.empty() || dirs.empty()) {
        std::fprintf(stderr,
                     "usage: assetcheck --pack DIR --root DIR --rules FILE [--stamp FILE] SOURCE_DIR...\n");
        return 2;
    }
    std::vector<Reference> refs = AssetCheck::scanTree(root, dirs);
    int missing = AssetCheck::report(refs, AssetCheck::indexPack(pack), AssetCheck::readRules(rules));
    if (missing > 0) {
        std::fprintf(stderr, "assetcheck: %d asset name(s) used by the game are missing from %s\n", missing,
                     pack.c_str());
        return 1;
    }
    std::fprintf(stderr, "assetcheck: %zu asset reference(s) checked, all present\n", refs.size());
    if (!stamp.empty()) std::ofstream(stamp) << "ok\n";
    return 0;
}
