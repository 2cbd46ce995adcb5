#pragma once

#include "engine/core/Subsystem.h"

namespace engine {

class PrefStore;

// Ends every frame by handing that frame's preference changes to the store's
// writer, which commits them in one transaction off the frame thread; after
// removals and scene loads, so that whatever they saved is part of the same
// commit.
class PrefsCommitter : public Subsystem {
public:
    // Not owned; nullptr commits nothing.
    explicit PrefsCommitter(PrefStore* store = nullptr) : _store(store) {}

    // The committer registered with the current engine, nullptr when none.
    static PrefsCommitter* Current();

    void SetStore(PrefStore* store) { _store = store; }
    PrefStore* Store() const { return _store; }

    void OnFrameEnd() override;

private:
    PrefStore* _store;
};

}  // namespace engine
