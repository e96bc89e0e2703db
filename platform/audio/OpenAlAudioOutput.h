#pragma once
// Sound through OpenAL Soft: one buffer per clip, uploaded on first play, and a fixed pool of
// sources; when every source is busy the oldest voice is cut off.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioOutput.h"

namespace tb {

class OpenAlAudioOutput : public AudioOutput {
public:
    // Opens the default device; nullptr with `error` when there is none.
    static std::unique_ptr<OpenAlAudioOutput> Open(std::string& error);
    ~OpenAlAudioOutput() override;

    int Start(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop,
              float offsetSeconds) override;
    void Update(int voice, float volume, float pitch, bool loop) override;
    void Stop(int voice) override;
    std::string name() const override { return "OpenAL: " + device_; }

    // What OpenAL itself holds for a voice, read back from its source; nothing once it is gone.
    struct VoiceState {
        bool playing = false;
        bool looping = false;
        float gain = 0;
    };
    std::optional<VoiceState> StateOf(int voice) const;
    // Sounds started so far.
    uint64_t starts() const { return starts_; }

    static constexpr int kSources = 32;

private:
    OpenAlAudioOutput() = default;
    unsigned Buffer(const AudioClip& clip);
    int SourceOf(int voice) const;

    void* deviceHandle_ = nullptr;
    void* context_ = nullptr;
    std::string device_;
    std::vector<unsigned> sources_;
    std::vector<int> voiceOfSource_;
    std::vector<uint64_t> startedAt_;
    std::unordered_map<uint64_t, unsigned> buffers_;
    std::vector<std::shared_ptr<AudioClip>> clips_;  // keeps every uploaded clip's buffer valid
    int nextVoice_ = 1;
    uint64_t starts_ = 0;
};

}  // namespace tb
