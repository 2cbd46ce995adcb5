/*
 * Snapshots a store folder into a private temporary one and opens the copy.
 */
#include "support/StoreOnDisk.h"

#include <string>

namespace testsupport {

StoreOnDisk::StoreOnDisk(const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const char* name : {"prefs.sqlite3", "prefs.sqlite3-wal"}) {
        // The log may be absent, so a file is copied only if it exists.
        if (fs::exists(dataDir / name, ec)) fs::copy_file(dataDir / name, _copy.Path() / name, ec);
    }
    std::string error;
    _store = engine::PrefStore::Open(_copy.Path(), error);
}

}  // namespace testsupport
