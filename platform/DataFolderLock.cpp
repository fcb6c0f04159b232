#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"

namespace {

const char* const kLockFile = "runner.lock";

// The descriptor stays open for the life of the process: closing it would drop the lock.
struct Held {
    int fd = -1;
    std::string folder;
    DataFolderLock::State state = DataFolderLock::State::Unwritable;
};

Held& held() {
    static Held instance;
    return instance;
}

}  // namespace

const char* DataFolderLock::fileName() {
    return kLockFile;
}

DataFolderLock::State DataFolderLock::state() {
    return held().state;
}

DataFolderLock::State DataFolderLock::acquire(const std::string& folder) {
    Held& lock = held();
    if (lock.fd >= 0 && lock.folder == folder) return lock.state;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (std::filesystem::path(folder) / kLockFile).string();
    // A lock file that exists but cannot be written (a read-only folder) still locks when opened for
    // reading: two games never share the folder, even when neither can store anything in it.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const bool writable = fd >= 0;
    const int openError = errno;
    if (!writable) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        lock.state = State::Busy;
        return lock.state;
    }
    if (!writable)
        tern::log(tern::LogLevel::Warning, "data folder %s cannot be written (%s); nothing will be stored",
                  folder.c_str(), std::strerror(openError));
    if (lock.fd >= 0) ::close(lock.fd);
    lock.fd = fd;
    lock.folder = folder;
    lock.state = writable ? State::Held : State::Unwritable;
    return lock.state;
}
