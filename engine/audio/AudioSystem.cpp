/*
 * Opens the process's one SDL_mixer device, hands its channels to sources by object id, and can
 * measure what each clip's channel was fed. Open tries the normal driver, then the dummy one, and
 * fills the owner table; Close empties that table, so a channel number kept from an earlier device
 * is no longer owned. A source acquires a channel, starts its sound there and reports it through
 * OnChannelStarted, which hooks Tap into the channel. Tap then runs on the audio thread and adds
 * to the totals Heard returns. A mutex guards that shared listening state, while the owner table
 * has no lock of its own.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace engine {

namespace {

// The mixer is one per process: the system that holds it.
AudioSystem* g_open = nullptr;

constexpr int InitialChannels = 16;

// Sets an environment variable for the lifetime of the object, then puts the
// old value back, so the fallback does not leak into later openings.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        // Copied at once, because setting the variable may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) _old = old;
        SDL_setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (_old) {
            SDL_setenv(_name, _old->c_str(), 1);
        } else {
            // A variable that was unset is removed again, since one set to an empty text is not
            // the same as none.
            unsetenv(_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

// The listening tap: the audio thread writes, the main thread reads.
struct Listening {
    std::mutex mutex;
    bool on = false;
    std::map<int, std::pair<std::string, int>> channels;  // clip name, mixer volume
    std::map<std::string, AudioSystem::HeardClip> heard;
};

Listening& Listen() {
    static Listening state;
    return state;
}

// Quieter than this (about -54 dBFS) is silence.
constexpr int NoiseFloor = 64;

// Runs on the audio thread for each buffer of a tapped channel. The samples arrive before the
// channel volume is applied, so it is multiplied in here: a sample of -8192 at volume 64 gives
// 8192 * 64 / 128 = 4096.
void Tap(int channel, void* stream, int length, void*) {
    Listening& l = Listen();
    std::lock_guard lock(l.mutex);
    auto it = l.channels.find(channel);
    if (!l.on || it == l.channels.end()) return;
    const auto* samples = static_cast<const int16_t*>(stream);
    const int count = length / static_cast<int>(sizeof(int16_t));
    const int volume = it->second.second;
    AudioSystem::HeardClip& heard = l.heard[it->second.first];
    // Output is 16-bit stereo: two samples a frame.
    for (int i = 0; i + 1 < count; i += 2) {
        const int level = std::max(std::abs(samples[i]), std::abs(samples[i + 1])) * volume / MIX_MAX_VOLUME;
        heard.peak = std::max(heard.peak, level);
        heard.loudFrames += level > NoiseFloor;
        ++heard.frames;
    }
}

}  // namespace

void AudioSystem::SetListening(bool on) {
    Listening& l = Listen();
    std::lock_guard lock(l.mutex);
    l.on = on;
    // Cleared when turning off as well, so read Heard before ending a listening session.
    l.heard.clear();
}

std::map<std::string, AudioSystem::HeardClip> AudioSystem::Heard() {
    Listening& l = Listen();
    std::lock_guard lock(l.mutex);
    // Returns a copy made under the lock, so the caller can walk it while the audio thread goes on
    // counting.
    return l.heard;
}

void AudioSystem::OnChannelStarted(int channel, const std::string& clipName, int mixerVolume) {
    Listening& l = Listen();
    {
        // The lock ends before the effect is registered. Registering takes the mixer's own lock,
        // which the audio thread holds while Tap waits for this one, so nesting them here could
        // deadlock.
        std::lock_guard lock(l.mutex);
        if (!l.on) return;
        l.channels[channel] = {clipName, mixerVolume};
    }
    // A channel's effects end with what it plays, so each start registers anew.
    Mix_RegisterEffect(channel, Tap, nullptr, nullptr);
}

void AudioSystem::OnChannelVolume(int channel, int mixerVolume) {
    Listening& l = Listen();
    std::lock_guard lock(l.mutex);
    if (auto it = l.channels.find(channel); it != l.channels.end()) it->second.second = mixerVolume;
}

AudioSystem::~AudioSystem() {
    Close();
    if (Engine::HasCurrent()) Engine::Current().RemoveSubsystem(this);
}

AudioSystem* AudioSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().FindSubsystem<AudioSystem>() : nullptr;
}

AudioSystem* AudioSystem::HoldingDevice() { return g_open; }

bool AudioSystem::OpenDevice(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(Frequency, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        // Balances the init above, so that a second attempt starts SDL audio afresh and picks its
        // driver again.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool AudioSystem::Open(bool silent) {
    Close();
    if (silent) return false;
    if (g_open) {
        // Another system holds the mixer; two cannot share it.
        Log::Warn("audio: a sound device is already open; this one stays silent");
        return false;
    }
    std::string error;
    bool opened = OpenDevice(error);
    if (!opened) {
        std::string dummyError;
        {
            // SDL reads the variable while initialising audio, so it need only be set around this
            // call.
            ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
            opened = OpenDevice(dummyError);
        }
        if (opened) {
            Log::Warn("audio: no sound device ({}); sounds go to the dummy driver", error);
        } else {
            Log::Warn("audio: no sound device ({}) and no dummy driver ({}); sound is off", error, dummyError);
            return false;
        }
    }
    // OGG support is optional: without it only OGG clips fail to play.
    Mix_Init(MIX_INIT_OGG);
    const char* driver = SDL_GetCurrentAudioDriver();
    _driver = driver ? driver : "";
    Mix_AllocateChannels(InitialChannels);
    // The index in this table is the mixer channel number, so both must keep the same size.
    _channelOwners.assign(InitialChannels, ObjectId::None);
    _open = true;
    g_open = this;
    return true;
}

void AudioSystem::Close() {
    if (!_open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Must come before the mixer closes, as the chunks belong to it.
    AudioClip::ReleaseChunks();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _open = false;
    if (g_open == this) g_open = nullptr;
    _driver.clear();
    _channelOwners.clear();
}

int AudioSystem::PlayingChannels() const { return _open ? Mix_Playing(-1) : 0; }

// Takes the lowest free channel, or doubles the table: with all 16 taken it grows to 32 and
// returns 16. It does not look for a channel the owner already has, so callers check Owns first.
int AudioSystem::AcquireChannel(ObjectId owner) {
    if (!_open || owner == ObjectId::None) return -1;
    for (size_t i = 0; i < _channelOwners.size(); ++i) {
        if (_channelOwners[i] == ObjectId::None) {
            _channelOwners[i] = owner;
            return static_cast<int>(i);
        }
    }
    const size_t channel = _channelOwners.size();
    // Growing keeps the channels already playing.
    Mix_AllocateChannels(static_cast<int>(channel * 2));
    _channelOwners.resize(channel * 2, ObjectId::None);
    _channelOwners[channel] = owner;
    return static_cast<int>(channel);
}

bool AudioSystem::Owns(int channel, ObjectId owner) const {
    // None is refused because free slots hold it and would otherwise match.
    return _open && owner != ObjectId::None && channel >= 0 && static_cast<size_t>(channel) < _channelOwners.size() &&
           _channelOwners[static_cast<size_t>(channel)] == owner;
}

void AudioSystem::ReleaseChannel(int channel, ObjectId owner) {
    if (!Owns(channel, owner)) return;
    // Halted before it is marked free, so the next owner gets a quiet channel.
    Mix_HaltChannel(channel);
    _channelOwners[static_cast<size_t>(channel)] = ObjectId::None;
}

}  // namespace engine
