/*
 * Leads every way of playing through the plain Play, which reads the sound setting each time, so a
 * changed setting counts from the next play on.
 */
#include "game/ui/SoundPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Consts.h"

#include <utility>

namespace game {

void SoundPlayer::CheckSoundSource() {
    // Without a clip nothing is added, and Play then finds no source and stays silent.
    if (!SoundClip || gameObject->GetComponent<engine::AudioSource>()) return;
    auto* source = gameObject->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->clip = SoundClip;
}

void SoundPlayer::Start() {
    CheckSoundSource();
    if (PlayAtStart) Play();
}

void SoundPlayer::Play() {
    if (!engine::Prefs::GetBool(Consts::Key_SoundOn, true)) return;
    CheckSoundSource();
    if (auto* source = gameObject->GetComponent<engine::AudioSource>()) {
        source->volume = Volumn;
        source->Play();
    }
}

void SoundPlayer::Play(std::shared_ptr<engine::AudioClip> clip) {
    auto* source = gameObject->GetComponent<engine::AudioSource>();
    if (!source) {
        // No source yet: this clip becomes the player's own, so one is made.
        SoundClip = clip;
        CheckSoundSource();
        source = gameObject->GetComponent<engine::AudioSource>();
    }
    // Done even when sound is off, so the clip is in place for a later Play.
    if (source) source->clip = std::move(clip);
    Play();
}

}  // namespace game
