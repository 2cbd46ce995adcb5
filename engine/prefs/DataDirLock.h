#pragma once

#include <filesystem>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Keeps a data folder to one program at a time: the game, or the store tool.
// Two games on one folder would each play from their own memory and the last
// to exit would overwrite the other's progress, so the second is turned away
// at start. The lock is the kernel's (flock on the folder itself): it needs no
// file of its own, and it goes with the process, however that ends.
class DataDirLock {
public:
    // Locks `dataDir`, which must exist. Returns nullptr and a one-line
    // reason when another process holds it. Where the folder cannot be locked
    // at all (a file system without flock) it logs that and goes on unlocked.
    static std::unique_ptr<DataDirLock> Acquire(const std::filesystem::path& dataDir, std::string& error);

    // The folder at the path the lock was taken on is still the one locked;
    // when it was deleted and made again (or something was mounted over
    // it), locks the new one as well, until Settle says which to keep.
    // False, and why, when another process holds the new folder.
    bool Renew(std::string& error);
    // After a Renew: `written` keeps the new folder's lock (the store was
    // written there) and lets the old one go; otherwise the new one goes, so
    // that nothing of ours keeps a folder mounted over the old one busy.
    void Settle(bool written);

    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

private:
    DataDirLock(std::filesystem::path dataDir, int fd);
    // Opens and locks `dataDir`: the descriptor, or -1 and errno.
    static int LockFolder(const std::filesystem::path& dataDir);
    std::filesystem::path _dataDir;
    int _fd;
    uint64_t _device = 0, _inode = 0;
    int _pendingFd = -1;
};

}  // namespace engine
