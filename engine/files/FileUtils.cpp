#include "engine/files/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"

namespace tern {

namespace fs = std::filesystem;

namespace {

// An empty path stays empty, so an unset root leaves names relative to the working directory
// instead of turning them into "/name".
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool regularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool fsyncPath(const std::string& path, int flags) {
    int fd = ::open(path.c_str(), flags);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setAssetRoot(const std::string& root) {
    root_ = withSlash(root);
}

void FileUtils::addSearchPath(const std::string& path) {
    searchPaths_.push_back(withSlash(path));
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || isAbsolutePath(name)) return name;
    if (regularFile(root_ + name)) return root_ + name;
    // The first folder holding the file wins. A relative folder lies under the root: root "a/",
    // folder "hd/" and name "x.png" give "a/hd/x.png".
    for (const std::string& dir : searchPaths_) {
        std::string candidate = isAbsolutePath(dir) ? dir + name : root_ + dir + name;
        if (regularFile(candidate)) return candidate;
    }
    // Without a match the path under the root is still returned, so a non-empty result does not
    // prove that the file exists.
    return root_ + name;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return regularFile(fullPathForFilename(name));
}

// Opened straight under the root first, which spares the lookup's stat in the common case, then sized
// from the file and read in large blocks: a stream read character by character took longer than parsing
// the map chunk it held.
std::string FileUtils::getStringFromFile(const std::string& name) const {
    struct stat st {};
    int fd = name.empty() || isAbsolutePath(name) ? -1 : ::open((root_ + name).c_str(), O_RDONLY | O_CLOEXEC);
    // A read-only open() also succeeds on a directory, so the kind is checked here; otherwise a
    // directory of that name would hide a file in a search folder.
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        fd = ::open(fullPathForFilename(name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::string();
        if (::fstat(fd, &st) != 0) st.st_size = 0;
    }
    size_t expected = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    std::string text(expected + 1, '\0');  // one byte more, so that the end is seen without a regrowth
    // A regular file gives less than was asked for only at its end.
    bool regular = S_ISREG(st.st_mode);
    size_t used = 0;
    for (;;) {
        // The reported size is only a hint: a file that reports 0 starts with a one-byte buffer,
        // which doubles as data arrives.
        if (used == text.size()) text.resize(text.size() * 2);
        size_t asked = text.size() - used;
        ssize_t n = ::read(fd, &text[used], asked);
        if (n < 0 && errno == EINTR) continue;
        // An error midway discards what was read, so the caller does not get a truncated text.
        if (n < 0) used = 0;
        if (n <= 0) break;
        used += static_cast<size_t>(n);
        // Saves the extra read() that would return 0: a 100-byte file is asked for 101 bytes,
        // gives 100 and is done. Pipes may give short reads earlier, so they continue until 0.
        if (regular && static_cast<size_t>(n) < asked) break;
    }
    ::close(fd);
    text.resize(used);
    return text;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string text = getStringFromFile(name);
    return std::vector<uint8_t>(text.begin(), text.end());
}

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = withSlash(path);
}

std::string FileUtils::getWritablePath() const {
    std::string path = writablePath_.empty() ? withSlash(defaultDataDirectory("runner")) : writablePath_;
    createDirectories(path);
    return path;
}

std::string FileUtils::defaultDataDirectory(const std::string& application) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The suffix applies only to the fallback: HOME "/home/u" gives "/home/u/.local/share", while
    // a non-empty XDG_DATA_HOME is taken as it is.
    std::string base = xdg && *xdg ? xdg : std::string(home && *home ? home : "/tmp") + "/.local/share";
    return withSlash(base) + application;
}

bool FileUtils::createDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return !ec;
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& data) {
    // The temporary name is unique to its writer, so two writers of one file never rename each other's
    // half-written copy; it keeps the ".tmp" extension by which leftovers of a kill are found.
    std::string temp = path + ".XXXXXX.tmp";
    int fd = ::mkstemps(temp.data(), 4);
    if (fd >= 0) ::fchmod(fd, 0644);
    if (fd < 0) {
        log(LogLevel::Error, "cannot write %s", temp.c_str());
        return false;
    }
    size_t written = 0;
    while (written < data.size()) {
        ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    bool ok = written == data.size() && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        log(LogLevel::Error, "cannot replace %s", path.c_str());
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself must reach the disk too.
    std::string dir = fs::path(path).parent_path().string();
    fsyncPath(dir.empty() ? "." : dir, O_RDONLY | O_DIRECTORY);
    return true;
}

}  // namespace tern
