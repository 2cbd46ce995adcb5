#pragma once

#include "engine/core/ObjectId.h"
#include "engine/core/Subsystem.h"

#include <cstdint>
#include <map>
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

    bool HasDevice() const { return _open; }
    // The SDL driver in use ("pulseaudio", "dummy"); empty when silent.
    const std::string& DriverName() const { return _driver; }
    // Channels currently sounding, across every source.
    int PlayingChannels() const;

    // The system holding the mixer (one per process), or nullptr.
    static AudioSystem* HoldingDevice();

    // A mixer channel for the source `owner`, growing the mixer as needed;
    // -1 without a device. Channels are kept by their owner's id, so a
    // source holds on to its channel only while this device lasts, and a
    // source made at a removed one's address never finds that one's channel.
    int AcquireChannel(ObjectId owner);
    bool Owns(int channel, ObjectId owner) const;
    // Frees `channel` if `owner` holds it.
    void ReleaseChannel(int channel, ObjectId owner);

    // What the mixer was fed, per clip, while listening: counted on the audio
    // thread from each channel's samples at the channel's volume, so a clip
    // that is started but silenced or cut off before it sounds is not heard.
    struct HeardClip {
        int64_t frames = 0;      // output frames the clip's channel was mixed for
        int64_t loudFrames = 0;  // of them, frames above the noise floor
        int peak = 0;            // the loudest sample, 0..32767
    };
    static void SetListening(bool on);
    static std::map<std::string, HeardClip> Heard();
    // A source started `clipName` on `channel` at a mixer volume of 0..128.
    static void OnChannelStarted(int channel, const std::string& clipName, int mixerVolume);
    static void OnChannelVolume(int channel, int mixerVolume);

private:
    bool OpenDevice(std::string& error);

    bool _open = false;
    std::string _driver;
    std::vector<ObjectId> _channelOwners;  // ObjectId::None: free
};

}  // namespace engine
