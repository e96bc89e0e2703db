#pragma once
// The engine's sound: one output (OpenAL, or silent without a device) that every AudioSource of
// the engine plays through. Once a frame it hands volume, pitch and loop changes made in code to
// the output and releases the voices of sounds that ended.

#include <memory>

#include "platform/audio/AudioOutput.h"
#include "platform/engine/EngineSystem.h"

namespace tb {

class Engine;

class AudioSystem : public EngineSystem {
public:
    AudioSystem(Engine& engine, std::unique_ptr<AudioOutput> output);
    // OpenAL on the default device, else silent (logged once).
    static std::unique_ptr<AudioOutput> OpenBestOutput();

    void Render() override;
    AudioOutput& output() { return *output_; }

private:
    Engine& engine_;
    std::unique_ptr<AudioOutput> output_;
};

}  // namespace tb
