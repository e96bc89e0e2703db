/*
 * Playback is a flag and a start time: position, time and is-playing are worked out from the
 * engine clock when asked, and the output's voice only makes the sound. Play goes through Stop
 * first, so a source holds at most one voice. Enabling lists the source for the audio system, and
 * disabling stops it before unlisting it.
 */
#include "platform/audio/AudioSource.h"

#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SourceList.h"
#include "platform/engine/Engine.h"
#include "platform/scene/ComponentRegistry.h"

namespace tb {

double AudioSource::Now() const { return engine().time.unscaledTime; }

double AudioSource::Position() const {
    return playing_ ? (Now() - startedAt_) * std::max(static_cast<double>(pitch), 0.0) : 0.0;
}

void AudioSource::Play() {
    Stop();
    if (!clip || clip->length() <= 0) return;
    playing_ = true;
    startedAt_ = Now();
    // A returned voice of 0 leaves playing_ set, so timing runs on unheard.
    if (auto* audio = engine().GetSystem<AudioSystem>())
        voice_ = audio->output().Start(clip, volume, pitch, loop, 0);
}

void AudioSource::Stop() {
    if (voice_) {
        if (auto* audio = engine().GetSystem<AudioSystem>()) audio->output().Stop(voice_);
        voice_ = 0;
    }
    playing_ = false;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    return loop || Position() < clip->length();
}

float AudioSource::time() const {
    if (!isPlaying()) return 0;
    double p = Position(), len = clip->length();
    // A looped 2 second clip at position 5 reports fmod(5, 2) = 1.
    return static_cast<float>(loop && len > 0 ? std::fmod(p, len) : p);
}

void AudioSource::OnEnable() {
    SourceList::Add(this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    SourceList::Remove(this);
}

void AudioSource::Describe(TypeDescriber<AudioSource>& d) {
    d.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake);
    d.Operation("Play", &AudioSource::Play).Operation("Stop", &AudioSource::Stop);
}

TB_COMPONENT(AudioSource)

}  // namespace tb
