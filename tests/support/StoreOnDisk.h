#pragma once

#include "engine/prefs/PrefStore.h"
#include "support/TempDir.h"

#include <filesystem>
#include <memory>

namespace testsupport {

// What a store folder holds on disk at this moment, read through a copy of
// its files (the database and its write-ahead log, as a crash would leave
// them): an open store keeps its file to itself, so a second connection to
// the file would be refused.
class StoreOnDisk {
public:
    explicit StoreOnDisk(const std::filesystem::path& dataDir);

    explicit operator bool() const { return _store != nullptr; }
    engine::PrefStore* operator->() const { return _store.get(); }
    engine::PrefStore& operator*() const { return *_store; }

private:
    TempDir _copy;
    std::unique_ptr<engine::PrefStore> _store;
};

}  // namespace testsupport
