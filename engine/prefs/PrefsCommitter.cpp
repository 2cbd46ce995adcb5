#include "engine/prefs/PrefsCommitter.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"

namespace engine {

PrefsCommitter* PrefsCommitter::Current() {
    return Engine::HasCurrent() ? Engine::Current().FindSubsystem<PrefsCommitter>() : nullptr;
}

void PrefsCommitter::OnFrameEnd() {
    // The writer thread commits them; a failed commit keeps its changes
    // pending and is tried again at the next hand-over, and what the writer
    // logs is said here, on the frame thread.
    if (_store) _store->HandOver();
}

}  // namespace engine
