// Whole-file reads: which file a name finds, and that what comes back is the file, byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/files/FileUtils.h"
#include "tests/support/TempDir.h"

namespace {

using tern::FileUtils;

void write(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

TEST(FileUtilsRead, NamesFindTheFirstRegularFileUnderTheRootThenTheSearchPaths) {
    testsupport::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    std::string big(200000, '\0');  // larger than any single read, with NULs and every byte value
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 256);
    write(dir.file("root/maps/a.tmx"), "under the root");
    write(dir.file("root/extra/maps/a.tmx"), "shadowed by the root");
    write(dir.file("root/extra/maps/b.tmx"), "from the search path");
    write(dir.file("root/big.bin"), big);
    write(dir.file("root/empty.txt"), "");
    std::filesystem::create_directories(dir.file("root/folder.tmx"));
    write(dir.file("root/extra/folder.tmx"), "a file where the root has a folder");

    FileUtils* files = FileUtils::getInstance();
    files->setAssetRoot(dir.file("root"));
    files->clearSearchPaths();
    files->addSearchPath("extra");
    struct Case {
        std::string name;
        std::string content;
    } cases[] = {
        {"maps/a.tmx", "under the root"},
        {"maps/b.tmx", "from the search path"},
        {"big.bin", big},
        {"empty.txt", ""},
        {"folder.tmx", "a file where the root has a folder"},
        {"missing.tmx", ""},
        {"", ""},
        {dir.file("root/maps/a.tmx"), "under the root"},  // absolute names are taken as they are
    };
    for (const Case& c : cases) EXPECT_EQ(files->getStringFromFile(c.name), c.content) << c.name;
    files->clearSearchPaths();
}

}  // namespace
