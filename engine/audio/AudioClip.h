#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;

namespace engine {

// A sound: decoded 16-bit PCM (WAV files and sounds made in code) or the bytes
// of an OGG file. Its length is known without a sound device, so headless runs
// can ask how long a sound lasts. While a device is open the clip also holds
// the mixer's copy, converted to the device's format.
class AudioClip {
public:
    // Reads a WAV or OGG file (told apart by its contents). nullptr, with a
    // log line, when the file is missing or not a sound the engine reads.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& path);
    // assets/sounds/<name>.wav (or .ogg), loaded once and shared.
    static std::shared_ptr<AudioClip> Named(std::string_view name);
    // Interleaved samples, `channels` (1 or 2) per frame. nullptr, with a log
    // line, for an empty buffer, a bad rate or channel count, or a partial frame.
    static std::shared_ptr<AudioClip> FromSamples(std::vector<int16_t> samples, int sampleRate, int channels,
                                                  std::string name = "generated");

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return _name; }
    // Seconds.
    float Length() const { return _length; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    // Interleaved 16-bit samples; empty for an OGG clip (it stays compressed).
    const std::vector<int16_t>& Samples() const { return _samples; }

    // The mixer's copy for the open device, made on first use; nullptr
    // without a device or when the mixer cannot read the sound.
    Mix_Chunk* Chunk() const;
    // Frees every clip's mixer copy; the device is about to close.
    static void ReleaseChunks();

private:
    AudioClip(std::string name, std::vector<int16_t> samples, std::vector<uint8_t> encoded, int sampleRate,
              int channels, float length);
    void FreeChunk() const;

    std::string _name;
    std::vector<int16_t> _samples;
    std::vector<uint8_t> _encoded;  // OGG bytes, decoded by the mixer
    int _sampleRate = 0;
    int _channels = 0;
    float _length = 0.0f;
    mutable Mix_Chunk* _chunk = nullptr;
    mutable bool _chunkMade = false;  // tried for the open device (_chunk may be nullptr)
};

}  // namespace engine
