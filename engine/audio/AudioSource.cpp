#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int MixerVolume(float volume) {
    // With the mixer's maximum of 128, a volume of 0.5 gives 64; values outside 0 to 1 are
    // clamped.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

AudioSource::~AudioSource() { ReleaseChannel(); }

void AudioSource::Play() {
    if (!clip) {
        Stop();
        return;
    }
    Begin(clip, loop, 1.0f);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    Begin(std::move(oneShot), false, volumeScale);
}

void AudioSource::Begin(std::shared_ptr<AudioClip> what, bool looping, float scale) {
    SetUpdateIdle(false);
    _playing = std::move(what);
    _looping = looping;
    _volumeScale = scale;
    _timed = true;
    _endTime = Time::timeAsDouble + _playing->Length();
    _deviceStarted = false;

    AudioSystem* audio = AudioSystem::Current();
    Mix_Chunk* chunk = _playing->Chunk();
    if (!audio || !audio->HasDevice() || !chunk) return;
    if (!audio->Owns(_channel, Id())) _channel = audio->AcquireChannel(Id());
    if (_channel < 0) return;
    _appliedVolume = volume * _volumeScale;
    Mix_Volume(_channel, MixerVolume(_appliedVolume));
    // Playing on the source's own channel replaces whatever it was playing.
    _deviceStarted = Mix_PlayChannel(_channel, chunk, _looping ? -1 : 0) >= 0;
    if (_deviceStarted) AudioSystem::OnChannelStarted(_channel, _playing->Name(), MixerVolume(_appliedVolume));
}

void AudioSource::Stop() {
    if (OnDevice()) Mix_HaltChannel(_channel);
    _playing.reset();
    _timed = false;
    _deviceStarted = false;
}

bool AudioSource::OnDevice() const {
    if (!_deviceStarted) return false;
    const AudioSystem* audio = AudioSystem::HoldingDevice();
    return audio && audio->Owns(_channel, Id());
}

bool AudioSource::IsPlaying() const {
    if (!_playing) return false;
    if (OnDevice()) return Mix_Playing(_channel) != 0;
    // Without a device the clip "plays" for its length in game time.
    if (!_timed) return false;
    return _looping || Time::timeAsDouble < _endTime;
}

void AudioSource::OnEnable() {
    _playedOnEnable = false;
    if (playOnAwake && clip) {
        Play();
        // Tells Start that the clip was already begun here; without it, a very short sound that
        // had finished by then would play twice.
        _playedOnEnable = true;
    }
}

void AudioSource::Start() {
    // A clip assigned right after the component was added still plays on awake.
    if (playOnAwake && !_playedOnEnable && clip && !IsPlaying()) Play();
}

void AudioSource::Update() {
    // Idle: no volume to pass on, no clip to drop, until the next Begin.
    // Most sources of a battle are, most frames.
    if (!_deviceStarted && !_playing) {
        SetUpdateIdle(true);
        return;
    }
    const float wanted = volume * _volumeScale;
    if (OnDevice() && wanted != _appliedVolume) {
        _appliedVolume = wanted;
        Mix_Volume(_channel, MixerVolume(wanted));
        AudioSystem::OnChannelVolume(_channel, MixerVolume(wanted));
    }
    // Drop the finished clip so it can be freed.
    if (_playing && !IsPlaying()) {
        _playing.reset();
        _timed = false;
        _deviceStarted = false;
    }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    ReleaseChannel();
}

void AudioSource::ReleaseChannel() {
    if (AudioSystem* audio = AudioSystem::HoldingDevice()) audio->ReleaseChannel(_channel, Id());
    _channel = -1;
}

}  // namespace engine
