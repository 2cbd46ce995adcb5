/*
 * Holds a kernel lock through an open descriptor of the data folder and follows the path when
 * another folder appears there. Acquire takes the first lock; Renew compares the path's device and
 * inode with the recorded ones and locks a changed folder as a second, pending descriptor. Settle
 * then keeps one of the two. An _fd of -1 means the program runs without a folder lock.
 */
#include "engine/prefs/DataDirLock.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fmt/format.h>
#include <system_error>

namespace engine {

int DataDirLock::LockFolder(const std::filesystem::path& dataDir) {
    // O_CLOEXEC keeps a program started from this one from inheriting the descriptor, and the lock
    // with it.
    const int fd = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) return fd;
    // Saved because close may change errno, and callers tell a held lock from other failures by
    // EWOULDBLOCK.
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
}

DataDirLock::DataDirLock(std::filesystem::path dataDir, int fd) : _dataDir(std::move(dataDir)), _fd(fd) {
    struct stat info {};
    // Asked of the descriptor, not the path, so the identity is that of the folder really locked.
    if (_fd >= 0 && ::fstat(_fd, &info) == 0) {
        _device = static_cast<uint64_t>(info.st_dev);
        _inode = static_cast<uint64_t>(info.st_ino);
    }
}

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& dataDir, std::string& error) {
    const std::string shown = Log::Printable(dataDir.string(), 1024);
    const int fd = LockFolder(dataDir);
    if (fd >= 0) return std::unique_ptr<DataDirLock>(new DataDirLock(dataDir, fd));

    const int err = errno;
    if (err == EWOULDBLOCK) {
        error = fmt::format("data folder {} is in use by another townguard; close it first", shown);
        return nullptr;
    }
    // A file system without these locks still has the store's own: SQLite
    // holds its file exclusively while the game runs.
    Log::Warn("cannot lock data folder {}: {}; relying on the store's own lock", shown,
              std::generic_category().message(err));
    return std::unique_ptr<DataDirLock>(new DataDirLock(dataDir, -1));
}

bool DataDirLock::Renew(std::string& error) {
    // A folder that could not be locked at start has only the store's own lock.
    if (_fd < 0) return true;
    struct stat info {};
    // Gone: whoever makes it again locks it then.
    if (::stat(_dataDir.c_str(), &info) != 0) return true;
    if (static_cast<uint64_t>(info.st_dev) == _device && static_cast<uint64_t>(info.st_ino) == _inode) return true;
    // An earlier pending lock goes first: flock belongs to each open, so locking the same folder
    // through a second descriptor would collide with our own.
    if (_pendingFd >= 0) ::close(_pendingFd);
    _pendingFd = LockFolder(_dataDir);
    if (_pendingFd >= 0) return true;
    if (errno != EWOULDBLOCK) return true;  // as at start: the store's own lock is left
    error = fmt::format("data folder {} was deleted and made again, and another townguard now uses it",
                        Log::Printable(_dataDir.string(), 1024));
    return false;
}

void DataDirLock::Settle(bool written) {
    if (_pendingFd < 0) return;
    // _fd, _device and _inode still describe the old folder, so the next Renew sees the difference
    // again and retries.
    if (!written) {
        ::close(_pendingFd);
        _pendingFd = -1;
        return;
    }
    ::close(_fd);
    _fd = _pendingFd;
    _pendingFd = -1;
    struct stat locked {};
    if (::fstat(_fd, &locked) == 0) {
        _device = static_cast<uint64_t>(locked.st_dev);
        _inode = static_cast<uint64_t>(locked.st_ino);
    }
    Log::Info("data folder {} was made again; locked the new one", Log::Printable(_dataDir.string(), 1024));
}

DataDirLock::~DataDirLock() {
    if (_pendingFd >= 0) ::close(_pendingFd);
    if (_fd >= 0) ::close(_fd);
}

}  // namespace engine
