#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/ui/PanelHost.h"

namespace game {

// A panel's way back to its host: reads as null once the host's behaviour
// is destroyed, like any handle.
class PanelHostHandle {
public:
    PanelHostHandle() = default;
    template <class Host>
    PanelHostHandle(Host* host) : _behaviour(host) {}  // NOLINT: a handle converts as Handle does

    PanelHost* Get() const { return dynamic_cast<PanelHost*>(_behaviour.Get()); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    engine::Handle<engine::Behaviour> _behaviour;
};

}  // namespace game
