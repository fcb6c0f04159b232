// The runner finds its asset pack and its ranking server both in a build tree and after an install.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/runner/InstallLayout.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Creates the listed entries under `root`: a name ending in '/' is a folder, any other a file.
void makeTree(const std::string& root, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        const fs::path path = fs::path(root) / entry;
        if (entry.back() == '/') {
            fs::create_directories(path);
        } else {
            fs::create_directories(path.parent_path());
            std::ofstream(path) << "x";
        }
    }
}

std::string installedPack() {
    return (fs::path("bin") / RUNNER_INSTALLED_ASSETS).lexically_normal().string();
}

TEST(InstallLayoutTest, FindsThePackAndTheServerOfEachLayout) {
    const struct {
        const char* name;
        std::vector<std::string> tree;
        std::string programDir;
        std::string pack;
        std::string server;
    } cases[] = {
        {"build tree",
         {"hosts/", "assets/", "server/ranking-server"},
         "hosts",
         "assets",
         "server/ranking-server"},
        {"installed",
         {"bin/ranking-server", installedPack() + "/"},
         "bin",
         installedPack(),
         "bin/ranking-server"},
        // Nothing shipped: the build tree's paths, so that the warning names where the pack belongs.
        {"empty", {"bin/"}, "bin", "assets", "server/ranking-server"},
    };
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        ASSERT_FALSE(dir.path().empty());
        makeTree(dir.path(), c.tree);
        for (const std::string& programDir : {dir.file(c.programDir), dir.file(c.programDir) + "/"}) {
            const InstallLayout layout(programDir);
            EXPECT_EQ(fs::path(layout.assetPack()), fs::path(dir.file(c.pack))) << c.name;
            EXPECT_EQ(fs::path(layout.rankingServer()), fs::path(dir.file(c.server))) << c.name;
        }
    }
}

}  // namespace
