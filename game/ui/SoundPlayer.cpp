/*
 * Both Play overloads end in the same path: check the stored sound switch, make sure there is a
 * source, set its volume and start it.
 */
#include "game/ui/SoundPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Consts.h"

#include <utility>

namespace game {

engine::AudioSource* SoundPlayer::Source() {
    if (engine::AudioSource* known = _source.Get()) return known;
    engine::AudioSource* found = gameObject->GetComponent<engine::AudioSource>();
    _source = found;
    return found;
}

void SoundPlayer::CheckSoundSource() {
    if (!SoundClip || Source()) return;
    auto* source = gameObject->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->clip = SoundClip;
    _source = source;
}

void SoundPlayer::Start() {
    CheckSoundSource();
    if (PlayAtStart) Play();
}

void SoundPlayer::Play() {
    if (!engine::Prefs::GetBool(Consts::Key_SoundOn, true)) return;
    CheckSoundSource();
    if (auto* source = Source()) {
        source->volume = Volumn;
        source->Play();
    }
}

void SoundPlayer::Play(std::shared_ptr<engine::AudioClip> clip) {
    auto* source = Source();
    if (!source) {
        // No source yet: this clip becomes the player's own, so one is made.
        SoundClip = clip;
        // Needs SoundClip set first: without a clip no source is made, so a null clip on an object
        // with no source plays nothing.
        CheckSoundSource();
        source = Source();
    }
    // The clip stays on the source, so a later Play without an argument repeats it, not SoundClip.
    if (source) source->clip = std::move(clip);
    Play();
}

}  // namespace game
