/*
 * Decodes WAV and Ogg Vorbis sounds into interleaved 16-bit samples and keeps them for the life of
 * the process. AudioLibrary::Get turns a name into a path, LoadFile reads the bytes, and Decode
 * picks a decoder by the first four of them. Failures travel back as a null clip with an error
 * text, which Get logs. Scene fields store just the name and go through Get again when read.
 */
#include "platform/audio/AudioClip.h"

#include <SDL2/SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <unordered_map>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace tb {
namespace {

// Guards the cache. Get holds it while loading too, so two threads asking for one sound decode it
// once, and the second waits.
std::mutex g_mutex;
std::unordered_map<std::string, AudioClipRef>& Cache() {
    static std::unordered_map<std::string, AudioClipRef> cache;
    return cache;
}

bool DecodeWav(const uint8_t* data, size_t size, AudioClip& clip, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_AudioSpec wavFormat;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream, on failure as well. The buffer is SDL's and has to go back
    // through SDL_FreeWAV on every way out.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) {
        error = std::string("unreadable WAV: ") + SDL_GetError();
        return false;
    }
    if (wavFormat.channels < 1 || wavFormat.freq < 1) {
        SDL_FreeWAV(buffer);
        error = "WAV without channels or rate";
        return false;
    }
    SDL_AudioCVT cvt;
    // Only the sample format changes; channels and rate stay those of the file. The result is
    // negative on error, 0 when no conversion is needed and 1 when one is.
    int built = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS,
                                  wavFormat.channels, wavFormat.freq);
    if (built < 0) {
        SDL_FreeWAV(buffer);
        error = std::string("WAV sample format not convertible: ") + SDL_GetError();
        return false;
    }
    // SDL converts in place, so the buffer must have room for the largest stage: 1000 bytes of
    // 8-bit sound become 2000.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (built > 0 && SDL_ConvertAudio(&cvt) != 0) {
        error = std::string("WAV conversion failed: ") + SDL_GetError();
        return false;
    }
    // The converted length counts only if a conversion ran; otherwise the data is as long as it
    // was loaded.
    size_t bytes = built > 0 ? static_cast<size_t>(cvt.len_cvt) : length;
    clip.channels = wavFormat.channels;
    clip.sampleRate = wavFormat.freq;
    clip.samples.resize(bytes / 2);
    std::memcpy(clip.samples.data(), work.data(), clip.samples.size() * 2);
    return true;
}

bool DecodeOgg(const uint8_t* data, size_t size, AudioClip& clip, std::string& error) {
    int channels = 0, rate = 0;
    short* out = nullptr;
    // The count is in frames, one sample per channel, hence the multiplication below: 100 stereo
    // frames are 200 samples. The decoder allocates the output with malloc, so it is released with
    // free after copying.
    int frames = stb_vorbis_decode_memory(data, static_cast<int>(size), &channels, &rate, &out);
    if (frames < 0 || !out || channels < 1 || rate < 1) {
        if (out) std::free(out);
        error = "unreadable Ogg Vorbis data";
        return false;
    }
    clip.channels = channels;
    clip.sampleRate = rate;
    clip.samples.assign(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(out);
    return true;
}

}  // namespace

AudioClip::AudioClip() {
    // Atomic, so clips made on different threads get different ids. Counting starts at 1, so no
    // clip gets 0.
    static std::atomic<uint64_t> next{1};
    uid_ = next.fetch_add(1);
}

float AudioClip::length() const {
    return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f;
}

std::shared_ptr<AudioClip> AudioClip::Decode(const uint8_t* data, size_t size, const std::string& name,
                                             std::string& error) {
    // The lower limit keeps the four-byte comparisons below inside the data; the upper one is
    // there because both decoders take the size as an int.
    if (!data || size < 12 || size > static_cast<size_t>(INT32_MAX)) {
        error = "no sound data";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    bool ok = false;
    if (std::memcmp(data, "OggS", 4) == 0)
        ok = DecodeOgg(data, size, *clip, error);
    else if (std::memcmp(data, "RIFF", 4) == 0)
        ok = DecodeWav(data, size, *clip, error);
    else
        error = "neither WAV nor Ogg Vorbis";
    return ok ? clip : nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, const std::string& name,
                                               std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return nullptr;
    }
    // One read of the whole file: the music is megabytes, and a byte at a time cost the start-up a
    // tenth of a second.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // A failed size query gives -1 and so an empty buffer, which Decode turns down as "no sound
    // data".
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    if (!bytes.empty() &&
        !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot read " + path;
        return nullptr;
    }
    auto clip = Decode(bytes.data(), bytes.size(), name, error);
    if (!clip) error = path + ": " + error;
    return clip;
}

AudioClipRef AudioLibrary::Get(Engine& engine, const std::string& name) {
    std::string path = engine.FindAsset("audio/" + name + ".ogg");
    if (path.empty()) path = engine.FindAsset("audio/" + name + ".wav");
    std::lock_guard<std::mutex> lock(g_mutex);
    // The "?" keeps names without a file apart from real paths. The path is looked up on every
    // call, so a name that was missing loads once its file exists, while a file that failed to
    // decode stays null.
    std::string key = path.empty() ? "?" + name : path;
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    AudioClipRef clip;
    if (path.empty()) {
        Log::Error("no sound named '" + name + "' (audio/" + name + ".ogg or .wav)");
    } else {
        std::string error;
        clip = AudioClip::LoadFile(path, name, error);
        if (!clip) Log::Error("sound " + error);
    }
    Cache()[key] = clip;  // a missing or broken clip is reported once
    return clip;
}

// Null clears the field, and so does a name that cannot be loaded; a value of another kind is
// reported and leaves the field as it was.
void FieldTraits<AudioClipRef>::Read(const Json& j, AudioClipRef& out, ReferenceReader&,
                                     const std::string& where) {
    if (j.is_null())
        out = nullptr;
    else if (j.is_string())
        out = AudioLibrary::Get(Engine::Current(), j.get<std::string>());
    else
        ReportFieldError(where, "expected a sound name");
}

Json FieldTraits<AudioClipRef>::Write(const AudioClipRef& v) {
    if (!v) return nullptr;
    return v->name;
}

}  // namespace tb
