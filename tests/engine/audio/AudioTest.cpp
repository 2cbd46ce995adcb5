/*
 * Exercises sound clips, the sources that play them and the system that mixes them, first without
 * a device and then through SDL's dummy driver. Clip tests build samples in memory or write small
 * files to a temporary directory, then check the length, format and samples that come back. Source
 * tests share a fixture whose audio system has no device, so a sound lasts for its clip's length
 * in game time and advancing frames moves it along. Device tests set the driver variable before
 * opening the system, because the driver is picked from it, and then count playing channels.
 * Nearly all the clips are generated sine tones.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace engine {
namespace {

// Makes a 440 Hz sine at amplitude 8000, well inside the 16-bit range. Rounding keeps a float
// product just under a whole number from losing a frame: 0.5 s at 22050 Hz gives 11025 frames.
std::vector<int16_t> Tone(float seconds, int rate, int channels = 1) {
    const auto frames = static_cast<size_t>(std::lround(seconds * static_cast<float>(rate)));
    std::vector<int16_t> samples(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < samples.size(); ++i) {
        // Dividing the sample index by the channel count gives the frame index, so the interleaved
        // samples of one frame share one moment and one value.
        const double t = static_cast<double>(i / static_cast<size_t>(channels)) / rate;
        samples[i] = static_cast<int16_t>(8000.0 * std::sin(2.0 * 3.14159265 * 440.0 * t));
    }
    return samples;
}

std::shared_ptr<AudioClip> ToneClip(float seconds, std::string name = "tone") {
    return AudioClip::FromSamples(Tone(seconds, 22050), 22050, 1, std::move(name));
}

// Sets (or clears) an environment variable for one test.
class EnvOverride {
public:
    // Only the pointer to the name is kept, so the name must outlive this object; the tests pass
    // string literals.
    EnvOverride(const char* name, const char* value) : _name(name) {
        // The old value is copied into a string because the setenv that follows may invalidate
        // what getenv returned.
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value, 1);
    }
    ~EnvOverride() {
        if (_old) {
            setenv(_name, _old->c_str(), 1);
        } else {
            // A variable that was unset before is removed again rather than left empty, since
            // getenv tells the two apart.
            unsetenv(_name);
        }
    }
    // A copy would restore the variable a second time, perhaps over a newer value.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* _name;
    // Empty when the variable was not set at all, which differs from being set to an empty string.
    std::optional<std::string> _old;
};

// Length is samples divided by channels and then by rate: 44100 stereo samples are 22050 frames,
// which last 0.5 s at 44100 Hz.
TEST(AudioClipTest, GeneratedClipLengthFollowsFramesAndRate) {
    struct Case {
        size_t samples;
        int rate;
        int channels;
        float length;
    };
    const Case cases[] = {
        {44100, 44100, 1, 1.0f},
        {44100, 44100, 2, 0.5f},  // interleaved: two samples per frame
        {11025, 22050, 1, 0.5f},
        {1, 8000, 1, 1.0f / 8000.0f},
    };
    for (const Case& c : cases) {
        auto clip = AudioClip::FromSamples(std::vector<int16_t>(c.samples, 100), c.rate, c.channels);
        ASSERT_TRUE(clip) << c.samples << " samples";
        EXPECT_FLOAT_EQ(clip->Length(), c.length) << c.samples << " samples at " << c.rate;
        EXPECT_EQ(clip->Samples().size(), c.samples);
        EXPECT_EQ(clip->Chunk(), nullptr) << "no device is open";
    }
}

// Each row breaks one rule and keeps the other values valid, so a failure points at a single
// check. In the last row, 101 samples over 2 channels leave half a frame at the end.
TEST(AudioClipTest, RejectsSamplesThatAreNotASound) {
    struct Case {
        const char* what;
        size_t samples;
        int rate;
        int channels;
    };
    const Case cases[] = {
        {"empty", 0, 44100, 1},
        {"zero rate", 100, 0, 1},
        {"no channels", 100, 44100, 0},
        {"too many channels", 100, 44100, 3},
        {"partial stereo frame", 101, 44100, 2},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(AudioClip::FromSamples(std::vector<int16_t>(c.samples, 1), c.rate, c.channels)) << c.what;
    }
}

TEST(AudioClipTest, LoadsAssetWavsByNameOnceAndKnowsTheirLength) {
    auto path = Resources::AssetDir() / "sounds" / "button.wav";
    ASSERT_TRUE(std::filesystem::exists(path));
    auto clip = AudioClip::Named("button");
    ASSERT_TRUE(clip);
    // Comparing the shared pointers proves that the second lookup returned the same clip, not an
    // equal one loaded again.
    EXPECT_EQ(AudioClip::Named("button"), clip) << "named clips are shared";
    EXPECT_GT(clip->Length(), 0.0f);
    // The integer division turns samples into whole frames before the rate is applied, so the
    // expected value holds for a mono or a stereo asset.
    EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(clip->Samples().size() / static_cast<size_t>(clip->Channels())) /
                                        static_cast<float>(clip->SampleRate()));
    EXPECT_FALSE(AudioClip::Named("no_such_sound"));
}

TEST(AudioClipTest, RoundTripsASavedWavAndRejectsOtherFiles) {
    testsupport::TempDir dir;
    // A stereo WAV written by hand: 4 frames of 16-bit samples at 8 kHz.
    const int16_t pcm[] = {1, -1, 2, -2, 3, -3, 4, -4};
    // Both helpers write the value's bytes in the host's order, which matches the little-endian
    // fields of a WAV file on a little-endian machine.
    auto put32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [](std::ofstream& out, uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    {
        // The enclosing block closes the stream, so all the bytes have reached the file before the
        // clip is loaded from it.
        std::ofstream out(dir.Path() / "four.wav", std::ios::binary);
        out.write("RIFF", 4);
        // The RIFF size counts what follows this field: 4 bytes for the WAVE tag, 24 for the
        // format chunk, 8 for the data header and 16 of samples, 52 in all.
        put32(out, 36 + sizeof(pcm));
        out.write("WAVEfmt ", 8);
        put32(out, 16);
        // Format 1 is plain PCM. The fields after it must agree with each other: 2 channels of 2
        // bytes make a 4-byte frame, and 8000 frames a second make 32000 bytes a second.
        put16(out, 1);
        put16(out, 2);
        put32(out, 8000);
        put32(out, 8000 * 4);
        put16(out, 4);
        put16(out, 16);
        out.write("data", 4);
        put32(out, sizeof(pcm));
        out.write(reinterpret_cast<const char*>(pcm), sizeof(pcm));
    }
    auto clip = AudioClip::Load(dir.Path() / "four.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_EQ(clip->Samples(), std::vector<int16_t>(std::begin(pcm), std::end(pcm)));
    EXPECT_FLOAT_EQ(clip->Length(), 4.0f / 8000.0f);

    // The temporary stream closes at the end of this statement, so the load below sees the full
    // text.
    std::ofstream(dir.Path() / "text.wav") << "not a sound at all";
    EXPECT_FALSE(AudioClip::Load(dir.Path() / "text.wav"));
    EXPECT_FALSE(AudioClip::Load(dir.Path() / "missing.wav"));
}

// An Ogg page: header, one segment table entry per 255 bytes, the body.
std::string OggPage(uint8_t type, int64_t granule, uint32_t serial, uint32_t sequence, const std::string& body) {
    // The fixed header takes 27 bytes: the capture pattern, version, type, granule position,
    // serial, sequence, checksum and segment count. The lacing table and then the body follow it.
    std::string page = "OggS";
    page += '\0';
    page += static_cast<char>(type);
    // Shifting writes the low byte first whatever the host's order. A granule of 66150 is 0x10266,
    // so its bytes begin 66 02 01.
    for (int i = 0; i < 8; ++i) page += static_cast<char>((static_cast<uint64_t>(granule) >> (8 * i)) & 0xff);
    for (int i = 0; i < 4; ++i) page += static_cast<char>((serial >> (8 * i)) & 0xff);
    for (int i = 0; i < 4; ++i) page += static_cast<char>((sequence >> (8 * i)) & 0xff);
    page += std::string(4, '\0');  // checksum, not checked by the length reader
    std::string lacing;
    size_t left = body.size();
    // A value below 255 ends a packet, so a body of 300 bytes is laced as 255, 45 and one of
    // exactly 255 bytes as 255, 0.
    while (left >= 255) {
        lacing += static_cast<char>(255);
        left -= 255;
    }
    lacing += static_cast<char>(left);
    // The count has to fit in one byte, which limits a body to 65024 bytes: 254 full segments and
    // a last one of 254.
    page += static_cast<char>(lacing.size());
    return page + lacing + body;
}

TEST(AudioClipTest, ReadsTheLengthOfAnOggVorbisStreamWithoutDecoding) {
    testsupport::TempDir dir;
    std::string ident = "\x01vorbis";
    ident += std::string(4, '\0');                    // version
    ident += '\x02';                                  // channels
    // The explicit length keeps the two zero bytes, at which a plain C string would end. Read low
    // byte first, the four bytes are 0xac44, or 44100.
    ident += std::string("\x44\xac\x00\x00", 4);      // 44100 Hz
    ident += std::string(13, '\0');
    const uint32_t serial = 77;
    // Type 2 marks the first page of the stream and type 4 the last. The last granule position is
    // 66150 frames, which at 44100 Hz is 1.5 s. The page bodies are filler that no decoder could
    // play, so the length can come only from the headers.
    std::string stream = OggPage(2, 0, serial, 0, ident) + OggPage(0, 44100, serial, 1, std::string(300, 'x')) +
                         OggPage(4, 3 * 44100 / 2, serial, 2, std::string(10, 'y'));
    std::ofstream(dir.Path() / "music.ogg", std::ios::binary) << stream;
    auto clip = AudioClip::Load(dir.Path() / "music.ogg");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_FLOAT_EQ(clip->Length(), 1.5f);
    EXPECT_TRUE(clip->Samples().empty());

    // Twenty bytes end inside the first page's 27-byte header, so neither the format nor the
    // length can be read.
    std::ofstream(dir.Path() / "cut.ogg", std::ios::binary) << stream.substr(0, 20);
    EXPECT_FALSE(AudioClip::Load(dir.Path() / "cut.ogg"));
}

// Gives each test a fresh engine with a registered audio system that has no device. Sources then
// time their clips by the engine's frames, so results do not depend on the real clock.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.AddSubsystem(&audio);
        EXPECT_FALSE(audio.Open(true));
    }

    AudioSource* MakeSource(const char* name = "speaker") {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }

    // Frames of the fixed headless frame time.
    void Seconds(float seconds) {
        // Rounds to whole frames, so a quotient such as 26.9999 does not lose one. The seconds are
        // frame time before Time::timeScale is applied.
        engine.Frames(static_cast<int>(std::lround(seconds / Engine::HeadlessFrameTime)));
    }

    Engine engine;
    // Declared after the engine and therefore destroyed before it, so the system can still leave a
    // living engine.
    AudioSystem audio;
};

TEST_F(AudioSourceTest, SilentPlayLastsTheClipsLengthInGameTime) {
    AudioSource* source = MakeSource();
    source->clip = ToneClip(0.5f);
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->PlayingClip(), source->clip.get());
    // The checks at 0.45 s and 0.55 s sit on either side of the clip's 0.5 s, with room for frame
    // rounding.
    Seconds(0.45f);
    EXPECT_TRUE(source->IsPlaying());
    Seconds(0.1f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->PlayingClip(), nullptr);

    // Fast play runs game time twice as fast, and the sound with it.
    Time::timeScale = 2.0f;
    source->Play();
    // At double speed 0.2 s of frames is 0.4 s of sound, still short of 0.5 s. The next 0.1 s
    // brings it to 0.6 s, past the end.
    Seconds(0.2f);
    EXPECT_TRUE(source->IsPlaying());
    Seconds(0.1f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, ANewPlayCutsOffTheClipStillPlaying) {
    AudioSource* source = MakeSource();
    auto longClip = ToneClip(5.0f, "long");
    auto shortClip = ToneClip(0.25f, "short");
    source->clip = longClip;
    source->Play();
    Seconds(0.5f);
    source->clip = shortClip;
    source->Play();
    EXPECT_EQ(source->PlayingClip(), shortClip.get());
    // The short clip ends at 0.25 s, while the long one would still have seconds left, so a source
    // that went back to it would be caught here.
    Seconds(0.35f);
    EXPECT_FALSE(source->IsPlaying()) << "the long clip must not resume after the short one";

    // A one-shot also replaces the current sound but leaves `clip` alone.
    source->Play();
    source->PlayOneShot(longClip);
    EXPECT_EQ(source->PlayingClip(), longClip.get());
    EXPECT_EQ(source->clip, shortClip);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingUntilStopped) {
    AudioSource* source = MakeSource();
    source->clip = ToneClip(0.2f);
    source->loop = true;
    source->Play();
    // Two seconds are about ten passes of the 0.2 s clip, so a source that ignored the loop flag
    // would have fallen silent long before.
    Seconds(2.0f);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, StopsWhenDisabledAndPlaysOnAwakeWhenEnabled) {
    AudioSource* source = MakeSource();
    source->clip = ToneClip(1.0f);
    source->Play();
    // Disabling takes effect at once, with no frame in between, and so does deactivating the
    // object further down.
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());

    source->playOnAwake = true;
    // The flag applies on each enabling, not just the first: the source starts again here and once
    // more when its object is reactivated.
    source->SetEnabled(true);
    EXPECT_TRUE(source->IsPlaying());
    source->gameObject->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    source->gameObject->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());

    // A clip set right after AddComponent (the object was already awake) still plays before the first frame.
    AudioSource* music = MakeSource("music");
    music->playOnAwake = true;
    // Looping keeps the check after the frame independent of how short this clip is.
    music->loop = true;
    music->clip = ToneClip(0.1f);
    EXPECT_FALSE(music->IsPlaying());
    engine.Frame(Engine::HeadlessFrameTime);
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipStopsAndNothingPlays) {
    AudioSource* source = MakeSource();
    source->clip = ToneClip(1.0f);
    source->Play();
    source->clip = nullptr;
    // Playing with no clip still cuts off the sound that was running; it is not simply ignored.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioSystemTest, ReportsCurrentOnlyWhileRegistered) {
    EXPECT_EQ(AudioSystem::Current(), nullptr);
    Engine engine;
    EXPECT_EQ(AudioSystem::Current(), nullptr);
    {
        // The inner scope destroys the system while the engine lives on, so the last check sees an
        // engine whose subsystem has gone.
        AudioSystem audio;
        engine.AddSubsystem(&audio);
        EXPECT_EQ(AudioSystem::Current(), &audio);
    }
    EXPECT_EQ(AudioSystem::Current(), nullptr) << "a destroyed system leaves the engine";
}

TEST(AudioSystemTest, DummyDriverPlaysEachSourceOnItsOwnChannel) {
    // Set before the device opens and declared first, so the old value comes back only after the
    // audio system has been destroyed.
    EnvOverride driver("SDL_AUDIODRIVER", "dummy");
    Engine engine;
    AudioSystem audio;
    engine.AddSubsystem(&audio);
    ASSERT_TRUE(audio.Open(false));
    EXPECT_TRUE(audio.HasDevice());
    EXPECT_EQ(audio.DriverName(), "dummy");

    // The mixer runs in real time here, so the clips last 30 s to keep any from ending by itself
    // while channels are counted.
    auto longClip = ToneClip(30.0f, "long");
    auto otherClip = ToneClip(30.0f, "other");
    ASSERT_NE(longClip->Chunk(), nullptr) << "a clip made while the device is open is ready for the mixer";

    // More sources than the mixer starts with, so channels must grow.
    std::vector<AudioSource*> sources;
    // All twenty sources share one clip, so the count also shows that playback belongs to the
    // source and not to the clip.
    for (int i = 0; i < 20; ++i) {
        sources.push_back(GameObject::Create("s")->AddComponent<AudioSource>());
        sources.back()->clip = longClip;
        sources.back()->Play();
    }
    EXPECT_EQ(audio.PlayingChannels(), 20);
    for (AudioSource* s : sources) EXPECT_TRUE(s->IsPlaying());

    sources[0]->clip = otherClip;
    sources[0]->Play();
    EXPECT_EQ(audio.PlayingChannels(), 20) << "the new clip replaces the old one on the same channel";
    EXPECT_EQ(sources[0]->PlayingClip(), otherClip.get());

    sources[1]->Stop();
    EXPECT_EQ(audio.PlayingChannels(), 19);
    EXPECT_FALSE(sources[1]->IsPlaying());

    engine.GetWorld().Destroy(sources[2]->gameObject);
    // Destruction is carried out at the end of a frame, so the channel count is read only after
    // one has run.
    engine.Frame(Engine::HeadlessFrameTime);
    EXPECT_EQ(audio.PlayingChannels(), 18) << "a destroyed source stops";

    audio.Close();
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_EQ(longClip->Chunk(), nullptr);
    // Sources outlive the device and fall back to timing their clips.
    sources[3]->Play();
    EXPECT_TRUE(sources[3]->IsPlaying());
}

// A source keeps its mixer channel by its id on the open device: after the
// device is closed and opened again, the channel number it remembers may
// belong to another source, which it must neither stop nor share.
TEST(AudioSystemTest, AChannelFromAnEarlierDeviceIsNeverReused) {
    EnvOverride driver("SDL_AUDIODRIVER", "dummy");
    Engine engine;
    AudioSystem audio;
    engine.AddSubsystem(&audio);
    ASSERT_TRUE(audio.Open(false));
    auto clip = ToneClip(30.0f, "long");
    auto* first = GameObject::Create("first")->AddComponent<AudioSource>();
    first->clip = clip;
    first->Play();
    ASSERT_EQ(audio.PlayingChannels(), 1);

    // The device closes while the first source is still playing, which leaves that source with a
    // channel number from a device that no longer exists.
    audio.Close();
    ASSERT_TRUE(audio.Open(false));
    auto* second = GameObject::Create("second")->AddComponent<AudioSource>();
    second->clip = clip;
    second->Play();
    ASSERT_EQ(audio.PlayingChannels(), 1);

    // Going by the remembered number alone, this call would silence the second source.
    first->Stop();
    EXPECT_TRUE(second->IsPlaying()) << "the first source's old channel is the second's now";
    EXPECT_EQ(audio.PlayingChannels(), 1);
    first->Play();
    EXPECT_EQ(audio.PlayingChannels(), 2) << "the first source plays on a channel of its own";
    EXPECT_TRUE(second->IsPlaying());
}

// The listening tap counts what each clip fed the mixer at its channel's
// volume: a muted source or one that never plays is not heard.
TEST(AudioSystemTest, ListeningHearsOnlyClipsThatSound) {
    EnvOverride driver("SDL_AUDIODRIVER", "dummy");
    Engine engine;
    AudioSystem audio;
    engine.AddSubsystem(&audio);
    ASSERT_TRUE(audio.Open(false));
    // The switch is static and not tied to this audio system, so the test turns it off again at
    // the end.
    AudioSystem::SetListening(true);

    struct Case {
        const char* clip;
        float volume;
        bool heard;
    };
    const Case cases[] = {{"loud", 1.0f, true}, {"quiet", 0.2f, true}, {"muted", 0.0f, false}};
    for (const Case& c : cases) {
        auto* source = GameObject::Create(c.clip)->AddComponent<AudioSource>();
        source->clip = ToneClip(1.0f, c.clip);
        source->volume = c.volume;
        source->Play();
    }
    ToneClip(1.0f, "never played");
    // The dummy driver mixes in real time on its own thread.
    for (int i = 0; i < 400 && AudioSystem::Heard()["quiet"].loudFrames == 0; ++i) {
        // Sleeps for at most 400 times 5 ms, or 2 s, and leaves early once the quiet clip has been
        // heard. The loud one was started before it.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    auto heard = AudioSystem::Heard();
    // Indexing adds a zeroed entry for a name that was not recorded, so a muted clip passes
    // whether it has no entry or one with no loud frames.
    for (const Case& c : cases) EXPECT_EQ(heard[c.clip].loudFrames > 0, c.heard) << c.clip;
    // Both clips hold the same tone, so their peaks differ only by the volumes 1.0 and 0.2.
    EXPECT_GT(heard["loud"].peak, heard["quiet"].peak);
    EXPECT_FALSE(heard.count("never played"));
    AudioSystem::SetListening(false);
    EXPECT_TRUE(AudioSystem::Heard().empty());
}

TEST(AudioSystemTest, FallsBackToTheDummyDriverWithOneWarning) {
    EnvOverride driver("SDL_AUDIODRIVER", "no-such-driver");
    // Created before the device is opened so that it catches the warning logged during the
    // fallback.
    LogCapture log;
    Engine engine;
    AudioSystem audio;
    engine.AddSubsystem(&audio);
    ASSERT_TRUE(audio.Open(false));
    EXPECT_EQ(audio.DriverName(), "dummy");
    EXPECT_EQ(log.Count("no sound device"), 1u);
    // The variable must still hold this test's value after opening: falling back may not leave
    // "dummy" in the environment.
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "no-such-driver") << "the fallback does not stick";

    AudioSource* source = GameObject::Create("s")->AddComponent<AudioSource>();
    source->clip = ToneClip(30.0f);
    source->loop = true;
    source->Play();
    EXPECT_EQ(audio.PlayingChannels(), 1);
}

}  // namespace
}  // namespace engine
