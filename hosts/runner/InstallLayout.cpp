/*
 * Finds the assets and the server by path arithmetic from the runner's folder, trying the
 * installed place first and falling back to the build tree's.
 */
#include "hosts/runner/InstallLayout.h"

#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

#ifndef RUNNER_INSTALLED_ASSETS
#error "RUNNER_INSTALLED_ASSETS (the installed pack relative to the runner's folder) comes from the build"
#endif

InstallLayout InstallLayout::ofRunningProgram() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If the link can't be read, the current folder stands in.
    return InstallLayout(ec ? std::string(".") : exe.parent_path().string());
}

InstallLayout::InstallLayout(std::string programDir) : programDir_(std::move(programDir)) {
    // "<dir>/" would make the folder its own parent.
    while (programDir_.size() > 1 && programDir_.back() == '/') programDir_.pop_back();
}

std::string InstallLayout::assetPack() const {
    const fs::path dir(programDir_);
    // From build/hosts the fallback goes up one level to build/assets.
    return preferExisting((dir / RUNNER_INSTALLED_ASSETS).lexically_normal().string(),
                          (dir.parent_path() / "assets").string());
}

std::string InstallLayout::rankingServer() const {
    const fs::path dir(programDir_);
    return preferExisting((dir / "ranking-server").string(),
                          (dir.parent_path() / "server" / "ranking-server").string());
}

std::string InstallLayout::preferExisting(const std::string& installed, const std::string& built) {
    std::error_code ec;
    // An error from exists counts as not found; the fallback is returned unchecked, so callers may
    // get a path that doesn't exist.
    return fs::exists(installed, ec) ? installed : built;
}
