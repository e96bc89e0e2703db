#pragma once
// A sound in memory: 16-bit samples, interleaved by channel. Clips come from assets/audio
// ("EatCoin" reads audio/EatCoin.wav or audio/EatCoin.ogg) and keep that name, which game code
// compares. Loaded clips live for the process.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/scene/FieldTraits.h"

namespace tb {

class Engine;

class AudioClip {
public:
    std::string name;
    int channels = 1;
    int sampleRate = 44100;
    std::vector<int16_t> samples;

    // Seconds at pitch 1.
    float length() const;
    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    uint64_t uid() const { return uid_; }

    // Decodes WAV (any format SDL reads) or Ogg Vorbis bytes, told apart by their signature.
    static std::shared_ptr<AudioClip> Decode(const uint8_t* data, size_t size, const std::string& name,
                                             std::string& error);
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path, const std::string& name,
                                               std::string& error);

    AudioClip();

private:
    uint64_t uid_;
};

using AudioClipRef = std::shared_ptr<AudioClip>;

namespace AudioLibrary {
// The clip of that name, or nullptr (logged) when there is none or it cannot be read.
AudioClipRef Get(Engine& engine, const std::string& name);
}  // namespace AudioLibrary

template <>
struct FieldTraits<AudioClipRef> {
    static void Read(const Json& j, AudioClipRef& out, ReferenceReader& refs, const std::string& where);
    static Json Write(const AudioClipRef& v);
    static void Copy(const AudioClipRef& from, AudioClipRef& to, const ObjectRemap&) { to = from; }
};

}  // namespace tb
