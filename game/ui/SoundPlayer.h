#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
}

namespace game {

// Plays one clip on its object's audio source (added on demand), only while
// sound effects are switched on.
class SoundPlayer : public engine::Behaviour {
public:
    std::shared_ptr<engine::AudioClip> SoundClip;
    float Volumn = 1.0f;
    bool PlayAtStart = true;

    void Play();
    // Gives the object's audio source `clip`, then plays.
    void Play(std::shared_ptr<engine::AudioClip> clip);

    void Start() override;

private:
    // Adds an audio source that does not play by itself when there is a clip
    // and no source.
    void CheckSoundSource();
    // The object's audio source, kept once found: hit sparks play theirs many
    // times a second, and looking it up among the object's components each
    // time cost more than playing it.
    engine::AudioSource* Source();
    engine::Handle<engine::AudioSource> _source;
};

}  // namespace game
