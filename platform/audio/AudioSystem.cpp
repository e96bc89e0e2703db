/*
 * Keeps the output in step with the enabled sources. Render walks a list shared by all engines,
 * skips sources of other engines, stops voices whose clip has run out and passes on the current
 * settings for the rest.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/OpenAlAudioOutput.h"
#include "platform/audio/SourceList.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace tb {

// A null output is replaced by the silent one, so output() can dereference without a check.
AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioOutput> output)
    : engine_(engine), output_(output ? std::move(output) : std::make_unique<SilentAudioOutput>()) {}

std::unique_ptr<AudioOutput> AudioSystem::OpenBestOutput() {
    std::string error;
    if (auto al = OpenAlAudioOutput::Open(error)) {
        Log::Info("sound: " + al->name());
        return al;
    }
    Log::Warning("sound: " + error + "; playing silently");
    return std::make_unique<SilentAudioOutput>();
}

void AudioSystem::Render() {
    for (AudioSource* s : SourceList::Items()) {
        if (&s->engine() != &engine_ || !s->voice()) continue;
        if (!s->isPlaying()) {
            output_->Stop(s->voice());
            s->ForgetVoice();
            continue;
        }
        output_->Update(s->voice(), s->volume, s->pitch, s->loop);
    }
}

}  // namespace tb
