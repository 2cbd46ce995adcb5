/*
 * Takes a non-blocking exclusive flock on the folder's descriptor and ties it to the returned
 * object's lifetime; of the failures, only a lock conflict yields nullptr.
 */
#include "engine/prefs/DataDirLock.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <fmt/format.h>
#include <system_error>

namespace engine {

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& dataDir, std::string& error) {
    const std::string shown = Log::Printable(dataDir.string(), 1024);
    // Without O_CLOEXEC a program started from this one would inherit the descriptor and could
    // keep the folder locked after this process ends.
    const int fd = ::open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int rc = fd < 0 ? -1 : 0;
    if (fd >= 0) {
        do rc = ::flock(fd, LOCK_EX | LOCK_NB);
        while (rc != 0 && errno == EINTR);
    }
    if (rc == 0) return std::unique_ptr<DataDirLock>(new DataDirLock(fd));

    // Holds the error of either open or flock, saved before close can overwrite errno.
    const int err = errno;
    if (fd >= 0) ::close(fd);
    if (err == EWOULDBLOCK) {
        error = fmt::format("data folder {} is in use by another townguard; close it first", shown);
        return nullptr;
    }
    // A file system without these locks still has the store's own: SQLite
    // holds its file exclusively while the game runs.
    Log::Warn("cannot lock data folder {}: {}; relying on the store's own lock", shown,
              std::generic_category().message(err));
    return std::unique_ptr<DataDirLock>(new DataDirLock(-1));
}

DataDirLock::~DataDirLock() {
    // Closing drops the lock; -1 means none was taken.
    if (_fd >= 0) ::close(_fd);
}

}  // namespace engine
