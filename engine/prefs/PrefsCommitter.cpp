#include "engine/prefs/PrefsCommitter.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PrefStore.h"

namespace engine {

PrefsCommitter* PrefsCommitter::Current() {
    return Engine::HasCurrent() ? Engine::Current().FindSubsystem<PrefsCommitter>() : nullptr;
}

void PrefsCommitter::OnFrameEnd() {
    // A failed commit keeps its changes pending and logs by itself; the next
    // frame tries again, so there is nothing to do with the result here.
    if (_store && _store->HasPendingChanges()) _store->Commit();
}

}  // namespace engine
