// Hand-made files (configuration and the like) are copied into the pack unchanged, keeping their paths.

#include <filesystem>

#include "tools/assetgen/Modules.h"

namespace assetgen {

void copySourceTree(BuildContext& ctx, const std::string& sourceDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (sourceDir.empty() || !fs::is_directory(sourceDir, ec)) return;
    for (auto it = fs::recursive_directory_iterator(sourceDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string rel = fs::relative(it->path(), sourceDir, ec).string();
        std::string dest = ctx.out(rel);
        makeParentDirs(dest);
        fs::copy_file(it->path(), dest, fs::copy_options::overwrite_existing, ec);
        if (ec) ctx.fail(rel, "cannot copy into the pack");
    }
}

}  // namespace assetgen
