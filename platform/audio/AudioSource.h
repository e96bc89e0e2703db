#pragma once
// A sound player on a scene object: a clip, a volume, a pitch and a loop flag. Playback follows
// the engine's unscaled clock, so sounds go on through the pause and is-playing means the same with
// a sound device, without one and in headless runs: a clip plays for its length divided by the
// pitch, a looped one until stopped. Deactivating or destroying the object stops it.

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace tb {

class AudioSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;

    // Starts the clip from the beginning (again, if it was playing). Nothing happens without a clip.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeDescriber<AudioSource>& d);

    // The output's voice, for the audio system's per-frame updates.
    int voice() const { return voice_; }
    void ForgetVoice() { voice_ = 0; }

private:
    double Now() const;
    double Position() const;  // seconds of the clip played, before wrapping a loop

    bool playing_ = false;
    double startedAt_ = 0;
    int voice_ = 0;
};

}  // namespace tb
