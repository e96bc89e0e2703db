#pragma once
// Where playing sounds are heard. AudioSource keeps the playback state itself (what plays, how
// far it got, whether it ended), so every output shows the same behaviour; an output only makes
// the sound. SilentAudioOutput is the output of machines without a sound device and of headless
// runs.

#include <memory>
#include <string>

namespace tb {

class AudioClip;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts `clip` from `offsetSeconds`; returns a voice id, or 0 when it cannot play.
    virtual int Start(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop,
                      float offsetSeconds) = 0;
    virtual void Update(int voice, float volume, float pitch, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual std::string name() const = 0;
};

class SilentAudioOutput : public AudioOutput {
public:
    int Start(const std::shared_ptr<AudioClip>&, float, float, bool, float) override { return 0; }
    void Update(int, float, float, bool) override {}
    void Stop(int) override {}
    std::string name() const override { return "silent"; }
};

}  // namespace tb
