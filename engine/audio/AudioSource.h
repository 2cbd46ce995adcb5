#pragma once

#include "engine/core/Behaviour.h"

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// Plays one clip at a time on its own mixer channel: a new Play cuts off the
// sound still playing. A looping source (music) repeats until stopped. Stops
// when disabled or destroyed.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    bool loop = false;
    // Plays `clip` whenever the source is enabled.
    bool playOnAwake = false;

    ~AudioSource() override;

    void Play();
    // Plays `oneShot` once at volume * volumeScale without changing `clip`.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    void Stop();
    bool IsPlaying() const;
    // The clip sounding now, or nullptr.
    const AudioClip* PlayingClip() const { return IsPlaying() ? _playing.get() : nullptr; }

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Begin(std::shared_ptr<AudioClip> what, bool looping, float scale);
    bool OnDevice() const;
    void ReleaseChannel();

    std::shared_ptr<AudioClip> _playing;
    bool _looping = false;
    bool _playedOnEnable = false;
    float _volumeScale = 1.0f;
    float _appliedVolume = -1.0f;
    double _endTime = 0.0;  // game time the clip ends when no device plays it
    bool _timed = false;    // the silent timer is running
    int _channel = -1;  // a mixer channel, while the open device keeps it for this source's id
    bool _deviceStarted = false;
};

}  // namespace engine
