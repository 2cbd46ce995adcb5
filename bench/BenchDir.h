#pragma once

#include <filesystem>

namespace bench {

// A fresh folder on the real file system for one benchmark's store and
// files, removed with everything in it when it goes.
class BenchDir {
public:
    BenchDir();
    ~BenchDir();
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace bench
