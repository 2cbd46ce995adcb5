/*
 * Creates a uniquely named folder under the system's temporary directory and deletes it
 * recursively on destruction, ignoring deletion errors.
 */
#include "BenchDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace bench {

BenchDir::BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "townguard-bench-XXXXXX").string();
    // mkdtemp replaces the trailing Xs in place, so it needs a writable buffer.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    _path = pattern;
}

BenchDir::~BenchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace bench
