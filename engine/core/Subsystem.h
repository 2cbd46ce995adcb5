#pragma once

namespace engine {

// A platform service the frame loop drives (input, physics, store, renderer).
// Each hook runs at its fixed place in the frame; services registered earlier
// run first within a phase.
class Subsystem {
public:
    virtual ~Subsystem() = default;

    // Before anything else in the frame: turn platform events into input.
    virtual void OnFrameBegin() {}
    // After every FixedUpdate of one fixed step: step the simulation.
    virtual void OnFixedStep() {}
    // After destroyed objects are removed and a pending scene load has run.
    virtual void OnFrameEnd() {}
    // Last: draw the frame.
    virtual void OnRender() {}
    // A scene is about to be torn down (objects not surviving it are going).
    virtual void OnSceneUnload() {}
};

}  // namespace engine
