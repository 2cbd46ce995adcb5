#pragma once

#include <filesystem>
#include <string_view>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes. The tests and the benchmarks keep their
// stores and files in one; its name starts with `prefix`.
class TempDir {
public:
    explicit TempDir(std::string_view prefix = "townguard-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace testsupport
