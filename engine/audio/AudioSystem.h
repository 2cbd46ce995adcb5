#pragma once

#include "engine/core/Subsystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The sound device. Silent mode opens nothing: sources then time their clips
// in game time, so game logic that waits for a sound behaves the same
// headless. Without a usable device the system falls back to SDL's dummy
// driver (sounds are mixed and dropped), and failing that to silent mode.
class AudioSystem final : public Subsystem {
public:
    static constexpr int Frequency = 44100;

    AudioSystem() = default;
    // Closes the device and leaves the engine it was registered with.
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The instance registered with the current engine, or nullptr.
    static AudioSystem* Current();

    // Returns true when a device (real or dummy) is open.
    bool Open(bool silent);
    void Close();

    bool HasDevice() const { return _session != 0; }
    // The SDL driver in use ("pulseaudio", "dummy"); empty when silent.
    const std::string& DriverName() const { return _driver; }
    // Channels currently sounding, across every source.
    int PlayingChannels() const;

    // Non-zero while a device is open; changes with every opening, so a
    // channel or chunk from an earlier device is never reused.
    static uint64_t Session();

    // A mixer channel for one source, growing the mixer as needed; -1 without a device.
    int AcquireChannel();
    void ReleaseChannel(int channel);

private:
    bool OpenDevice(std::string& error);

    uint64_t _session = 0;
    std::string _driver;
    std::vector<bool> _channelInUse;
};

}  // namespace engine
