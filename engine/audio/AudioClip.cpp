#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

namespace engine {

namespace {

// Every live clip, so closing the device can free the mixer copies before the
// mixer goes away.
struct ClipRegistry {
    std::mutex mutex;
    std::set<const AudioClip*> clips;
};

ClipRegistry& Registry() {
    static ClipRegistry registry;
    return registry;
}

struct NamedCache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
    std::filesystem::path readFolder;  // the asset folder whose sounds were all read
};

NamedCache& Cache() {
    // The registry must outlive the cached clips, whose destructors use it.
    Registry();
    // Function statics are destroyed in reverse order of construction, so with the registry built
    // first, the cache and its clips go before it.
    static NamedCache cache;
    return cache;
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t ReadLe32(const uint8_t* p) {
    // Assembled byte by byte, so neither host byte order nor alignment matters; the caller
    // guarantees four readable bytes. 80 BB 00 00 gives 0xBB80, or 48000.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t ReadLe64(const uint8_t* p) {
    return static_cast<uint64_t>(ReadLe32(p)) | (static_cast<uint64_t>(ReadLe32(p + 4)) << 32);
}

// Writes little-endian fields into a buffer sized up front.
class LeWriter {
public:
    explicit LeWriter(std::vector<uint8_t>& out) : _out(out) {}
    void U16(uint16_t v) {
        // Nothing here checks bounds or grows the buffer, so the caller must size it for exactly
        // the fields it writes.
        _out[_pos++] = static_cast<uint8_t>(v & 0xff);
        _out[_pos++] = static_cast<uint8_t>(v >> 8);
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v & 0xffff));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void Tag(const char (&tag)[5]) {
        for (int i = 0; i < 4; ++i) _out[_pos++] = static_cast<uint8_t>(tag[i]);
    }

private:
    std::vector<uint8_t>& _out;
    size_t _pos = 0;
};

// A RIFF file around the samples, the form the mixer converts to its device format.
std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples, int sampleRate, int channels) {
    // Four stereo samples at 44100 Hz give 8 data bytes, a block align of 4, a byte rate of 176400
    // and a 52-byte file.
    const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    const auto blockAlign = static_cast<uint16_t>(channels * 2);
    std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
    LeWriter w(out);
    w.Tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8, plus the data.
    w.U32(36 + dataBytes);
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(16);
    w.U16(1);  // PCM
    w.U16(static_cast<uint16_t>(channels));
    w.U32(static_cast<uint32_t>(sampleRate));
    w.U32(static_cast<uint32_t>(sampleRate) * blockAlign);
    w.U16(blockAlign);
    w.U16(16);
    w.Tag("data");
    w.U32(dataBytes);
    for (int16_t s : samples) w.U16(static_cast<uint16_t>(s));
    return out;
}

struct OggInfo {
    int sampleRate = 0;
    int channels = 0;
    float length = 0.0f;
};

// Reads rate, channels and length of a Vorbis or Opus stream from its page
// headers: the last page's granule position counts the stream's sample frames.
std::optional<OggInfo> ParseOgg(const std::vector<uint8_t>& bytes) {
    OggInfo info;
    bool opus = false;
    uint32_t opusPreSkip = 0;
    uint32_t serial = 0;
    int64_t lastGranule = -1;
    size_t pos = 0;
    bool first = true;
    // A page is a 27-byte header, a table of segment lengths and the body. Both size checks below
    // stop at a truncated page, keeping the granule position found so far.
    while (pos + 27 <= bytes.size() && std::memcmp(&bytes[pos], "OggS", 4) == 0) {
        const uint8_t* page = &bytes[pos];
        const size_t segments = page[26];
        if (pos + 27 + segments > bytes.size()) break;
        size_t bodySize = 0;
        // The body length is the sum of the table: entries 255, 255 and 10 make 520 bytes.
        for (size_t i = 0; i < segments; ++i) bodySize += page[27 + i];
        const size_t body = pos + 27 + segments;
        if (body + bodySize > bytes.size()) break;
        const uint32_t pageSerial = ReadLe32(page + 14);
        if (first) {
            first = false;
            // The first page picks the stream to measure; later pages with another serial number
            // are skipped.
            serial = pageSerial;
            const uint8_t* packet = &bytes[body];
            if (bodySize >= 16 && packet[0] == 1 && std::memcmp(packet + 1, "vorbis", 6) == 0) {
                info.channels = packet[11];
                info.sampleRate = static_cast<int>(ReadLe32(packet + 12));
            } else if (bodySize >= 19 && std::memcmp(packet, "OpusHead", 8) == 0) {
                opus = true;
                info.channels = packet[9];
                opusPreSkip = static_cast<uint32_t>(packet[10]) | (static_cast<uint32_t>(packet[11]) << 8);
                info.sampleRate = 48000;  // Opus granules always count 48 kHz frames
            } else {
                return std::nullopt;
            }
        } else if (pageSerial == serial) {
            const auto granule = static_cast<int64_t>(ReadLe64(page + 6));
            // A position of -1 marks a page on which no packet ends, so the previous value stands.
            if (granule >= 0) lastGranule = granule;
        }
        pos = body + bodySize;
    }
    // The first page never sets lastGranule, so a file holding nothing beyond it is rejected here.
    if (info.sampleRate <= 0 || info.channels <= 0 || lastGranule < 0) return std::nullopt;
    // Opus positions include the decoder's lead-in, which isn't heard. Position 96312 with a
    // pre-skip of 312 leaves 96000 frames, or 2 seconds at 48 kHz.
    int64_t frames = lastGranule - (opus ? static_cast<int64_t>(opusPreSkip) : 0);
    info.length = static_cast<float>(static_cast<double>(std::max<int64_t>(frames, 0)) / info.sampleRate);
    return info;
}

// Decodes a WAV file to 16-bit samples at its own rate and channel count.
bool DecodeWav(const std::vector<uint8_t>& bytes, std::vector<int16_t>& samples, int& sampleRate, int& channels,
               std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close rw, on failure as well, so no path here has to.
    if (!SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS,
                          wavFormat.channels, wavFormat.freq) < 0) {
        error = SDL_GetError();
        SDL_FreeWAV(buffer);
        return false;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate size. With a
    // len_mult of 2, 1000 bytes of input get 2000.
    std::vector<uint8_t> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return false;
    }
    const size_t converted = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    samples.resize(converted / sizeof(int16_t));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
    sampleRate = wavFormat.freq;
    channels = wavFormat.channels;
    if (channels <= 0 || sampleRate <= 0) {
        error = "bad format";
        return false;
    }
    // Drops a trailing partial frame: 7 stereo samples become 6. Code that divides by the channel
    // count can then rely on whole frames.
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
    return true;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, std::vector<uint8_t> encoded, int sampleRate,
                     int channels, float length)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _encoded(std::move(encoded)),
      _sampleRate(sampleRate),
      _channels(channels),
      _length(length) {
    auto& reg = Registry();
    std::lock_guard lock(reg.mutex);
    reg.clips.insert(this);
}

AudioClip::~AudioClip() {
    {
        auto& reg = Registry();
        std::lock_guard lock(reg.mutex);
        // Unregistering comes first, so a concurrent ReleaseChunks can no longer reach this clip
        // when its chunk is freed below.
        reg.clips.erase(this);
    }
    FreeChunk();
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& path) {
    auto bytes = ReadBytes(path);
    const std::string name = path.stem().string();
    if (!bytes) {
        Log::Warn("audio: cannot read {}", path.string());
        return nullptr;
    }
    std::shared_ptr<AudioClip> result;
    if (bytes->size() >= 4 && std::memcmp(bytes->data(), "OggS", 4) == 0) {
        auto info = ParseOgg(*bytes);
        if (!info) {
            Log::Warn("audio: {} is not an Ogg Vorbis or Opus stream", path.string());
            return nullptr;
        }
        // The constructor is private, which rules out make_shared; hence the plain new.
        result.reset(new AudioClip(name, {}, std::move(*bytes), info->sampleRate, info->channels, info->length));
    } else {
        std::vector<int16_t> samples;
        int rate = 0;
        int channels = 0;
        std::string error;
        if (!DecodeWav(*bytes, samples, rate, channels, error)) {
            Log::Warn("audio: cannot read {} as WAV: {}", path.string(), error);
            return nullptr;
        }
        // Samples are divided into frames before the rate is applied: 88200 stereo samples at
        // 44100 Hz are 44100 frames, or 1 second.
        const float length = static_cast<float>(static_cast<double>(samples.size() / static_cast<size_t>(channels)) / rate);
        result.reset(new AudioClip(name, std::move(samples), {}, rate, channels, length));
    }
    // Decode for the device now rather than on the first play, which would stall a frame.
    result->Chunk();
    return result;
}

namespace {

// The clip a sound's name stands for in `dir`: its .wav, else its .ogg; null
// when neither is there or it cannot be read.
std::shared_ptr<AudioClip> LoadSound(const std::filesystem::path& dir, std::string_view name) {
    std::error_code error;
    for (const char* ext : {".wav", ".ogg"}) {
        auto file = dir / (std::string(name) + ext);
        if (std::filesystem::exists(file, error)) return AudioClip::Load(file);
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Named(std::string_view name) {
    auto& cache = Cache();
    bool readFolder = false;
    {
        std::lock_guard lock(cache.mutex);
        // Asked while a battle runs: found without building a path.
        if (cache.readFolder == Resources::AssetDir()) {
            if (auto it = cache.clips.find(name); it != cache.clips.end()) return it->second;
        } else {
            cache.readFolder = Resources::AssetDir();
            readFolder = true;
        }
    }
    const auto dir = Resources::AssetDir() / "sounds";
    // The whole folder at the first ask, while the screen is being built: a
    // sound first wanted in the middle of a battle (the gold text's) would
    // otherwise be read, and its buffers made, inside a frame. Each name
    // takes the file it would have been asked for by (.wav before .ogg).
    if (readFolder) {
        std::set<std::string> stems;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
            const auto& path = entry.path();
            if (path.extension() == ".wav" || path.extension() == ".ogg") stems.insert(path.stem().string());
        }
        for (const std::string& stem : stems) {
            {
                std::lock_guard lock(cache.mutex);
                if (cache.clips.find(stem) != cache.clips.end()) continue;
            }
            std::shared_ptr<AudioClip> clip = LoadSound(dir, stem);
            std::lock_guard lock(cache.mutex);
            cache.clips.emplace(stem, std::move(clip));
        }
    }
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.clips.find(name); it != cache.clips.end()) return it->second;
    }
    std::shared_ptr<AudioClip> clip = LoadSound(dir, name);
    if (!clip) Log::Warn("audio: no sound named {} in {}", name, dir.string());
    std::lock_guard lock(cache.mutex);
    // A missing sound is remembered too, so it is reported once.
    return cache.clips.emplace(std::string(name), clip).first->second;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> samples, int sampleRate, int channels,
                                                  std::string name) {
    if (samples.empty() || sampleRate <= 0 || channels < 1 || channels > 2 ||
        samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Warn("audio: cannot make clip {} from {} samples at {} Hz, {} channels", name, samples.size(),
                  sampleRate, channels);
        return nullptr;
    }
    const float length =
        static_cast<float>(static_cast<double>(samples.size() / static_cast<size_t>(channels)) / sampleRate);
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), std::move(samples), {}, sampleRate, channels, length));
    clip->Chunk();
    return clip;
}

Mix_Chunk* AudioClip::Chunk() const {
    // Every clip's copy is freed before a device closes (ReleaseChunks), so
    // a copy made is always the open device's.
    if (!AudioSystem::HoldingDevice()) return nullptr;
    if (_chunkMade) return _chunk;
    _chunkMade = true;
    std::vector<uint8_t> wav;
    const std::vector<uint8_t>* source = &_encoded;
    if (_encoded.empty()) {
        wav = WavBytes(_samples, _sampleRate, _channels);
        source = &wav;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(source->data(), static_cast<int>(source->size()));
    _chunk = Mix_LoadWAV_RW(rw, 1);
    if (!_chunk) Log::Warn("audio: the mixer cannot read {}: {}", _name, Mix_GetError());
    return _chunk;
}

void AudioClip::FreeChunk() const {
    // Freeing halts any channel still playing the chunk.
    if (_chunk) Mix_FreeChunk(_chunk);
    _chunk = nullptr;
    _chunkMade = false;
}

void AudioClip::ReleaseChunks() {
    auto& reg = Registry();
    std::lock_guard lock(reg.mutex);
    // FreeChunk doesn't touch the registry, so calling it under this non-recursive lock can't
    // deadlock. It also resets the session, letting a clip build a new chunk once a device opens
    // again.
    for (const AudioClip* clip : reg.clips) clip->FreeChunk();
}

}  // namespace engine
