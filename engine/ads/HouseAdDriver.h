#pragma once

#include "engine/core/Subsystem.h"

namespace engine {

class HouseAdProvider;

// Drives a main-loop house-ad service from the frame loop: at the start of
// every frame it lets the frame's unscaled time pass on the service, so loads
// complete after their delay in game time and their events are raised on the
// main thread before the frame's updates.
class HouseAdDriver : public Subsystem {
public:
    // Not owned; must outlive this driver.
    explicit HouseAdDriver(HouseAdProvider& provider) : _provider(provider) {}

    void OnFrameBegin() override;

private:
    HouseAdProvider& _provider;
};

}  // namespace engine
