/*
 * Plays clips on a fixed pool of OpenAL sources, handing out a voice id for each sound started.
 * Start finds or uploads the clip's buffer, picks a source, sets it up and records the new id
 * beside it; Update, Stop and StateOf look the source up again by that id. Ids count upward and a
 * reused source gets a new one, so a caller holding an old id cannot touch the sound that took its
 * place.
 */
#include "platform/audio/OpenAlAudioOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace tb {

std::unique_ptr<OpenAlAudioOutput> OpenAlAudioOutput::Open(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no sound device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the sound device refused a context";
        return nullptr;
    }
    // From here the object owns device and context, so a later failure only has to return and let
    // the destructor clean up.
    std::unique_ptr<OpenAlAudioOutput> out(new OpenAlAudioOutput());
    out->deviceHandle_ = device;
    out->context_ = context;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    out->device_ = name ? name : "default";
    out->sources_.resize(kSources);
    alGenSources(kSources, out->sources_.data());
    if (alGetError() != AL_NO_ERROR) {
        error = "the sound device has no free sources";
        return nullptr;  // the destructor releases device and context
    }
    out->voiceOfSource_.assign(kSources, 0);
    out->startedAt_.assign(kSources, 0);
    for (unsigned s : out->sources_)
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);  // sounds are not placed in space
    return out;
}

OpenAlAudioOutput::~OpenAlAudioOutput() {
    if (!sources_.empty()) {
        // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
        // source. Both need the context, which is therefore released after them, and the device
        // last.
        for (unsigned s : sources_) alSourceStop(s);
        alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    }
    for (auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(static_cast<ALCcontext*>(context_));
    if (deviceHandle_) alcCloseDevice(static_cast<ALCdevice*>(deviceHandle_));
}

// Returns the OpenAL buffer for the clip, uploading it on the first call and finding it by uid
// afterwards. 0 means the clip cannot be played.
unsigned OpenAlAudioOutput::Buffer(const AudioClip& clip) {
    auto it = buffers_.find(clip.uid());
    if (it != buffers_.end()) return it->second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    ALenum format = clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    std::vector<int16_t> stereo;
    const int16_t* data = clip.samples.data();
    size_t count = clip.samples.size();
    if (clip.channels > 2) {
        // OpenAL plays mono or stereo: keep the first two channels.
        stereo.reserve(static_cast<size_t>(clip.frames()) * 2);
        // Samples are interleaved, so frame f begins at f * channels. A 6-channel clip of 12
        // samples has 2 frames and keeps samples 0, 1, 6 and 7.
        for (int f = 0; f < clip.frames(); ++f) {
            stereo.push_back(clip.samples[static_cast<size_t>(f * clip.channels)]);
            stereo.push_back(clip.samples[static_cast<size_t>(f * clip.channels + 1)]);
        }
        data = stereo.data();
        count = stereo.size();
    }
    alBufferData(buffer, format, data, static_cast<ALsizei>(count * sizeof(int16_t)), clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("sound " + clip.name + ": the sound device refused its samples");
        alDeleteBuffers(1, &buffer);
        buffer = 0;
    }
    // A failure is stored as 0 too, so a refused clip is neither uploaded nor logged again on
    // later plays.
    buffers_[clip.uid()] = buffer;
    return buffer;
}

int OpenAlAudioOutput::SourceOf(int voice) const {
    if (voice <= 0) return -1;
    for (size_t i = 0; i < voiceOfSource_.size(); ++i) {
        if (voiceOfSource_[i] == voice) return static_cast<int>(i);
    }
    return -1;
}

int OpenAlAudioOutput::Start(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop,
                             float offsetSeconds) {
    if (!clip || clip->samples.empty()) return 0;
    if (std::find(clips_.begin(), clips_.end(), clip) == clips_.end()) clips_.push_back(clip);
    ALuint buffer = Buffer(*clip);
    if (!buffer) return 0;
    // A free source, else the one that started longest ago.
    int chosen = -1;
    for (size_t i = 0; i < sources_.size(); ++i) {
        ALint state = AL_STOPPED;
        alGetSourcei(sources_[i], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && state != AL_PAUSED) {
            chosen = static_cast<int>(i);
            break;
        }
    }
    // startedAt_ holds the running start count, not a time, so its smallest value marks the oldest
    // sound. With all 32 sources busy after starts 1 to 32, start 33 takes the source holding 1,
    // and the voice that was there is no longer found by SourceOf.
    if (chosen < 0)
        chosen =
            static_cast<int>(std::min_element(startedAt_.begin(), startedAt_.end()) - startedAt_.begin());
    auto s = static_cast<size_t>(chosen);
    ALuint source = sources_[s];
    // OpenAL does not allow the buffer of a playing source to be changed, so a source taken from
    // another voice must stop first.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, std::max(volume, 0.0f));
    // OpenAL needs a pitch above zero: a pitch of 0 or less becomes 0.01.
    alSourcef(source, AL_PITCH, std::clamp(pitch, 0.01f, 4.0f));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_SEC_OFFSET, std::max(offsetSeconds, 0.0f));
    alSourcePlay(source);
    voiceOfSource_[s] = nextVoice_++;
    startedAt_[s] = ++starts_;
    return voiceOfSource_[s];
}

void OpenAlAudioOutput::Update(int voice, float volume, float pitch, bool loop) {
    int s = SourceOf(voice);
    if (s < 0) return;
    ALuint source = sources_[static_cast<size_t>(s)];
    alSourcef(source, AL_GAIN, std::max(volume, 0.0f));
    alSourcef(source, AL_PITCH, std::clamp(pitch, 0.01f, 4.0f));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

// A sound that ran out still has its source here, with playing false, until Stop clears the id or
// another Start takes the source.
std::optional<OpenAlAudioOutput::VoiceState> OpenAlAudioOutput::StateOf(int voice) const {
    int s = SourceOf(voice);
    if (s < 0) return std::nullopt;
    ALuint source = sources_[static_cast<size_t>(s)];
    ALint state = AL_STOPPED, looping = AL_FALSE;
    VoiceState out;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_LOOPING, &looping);
    alGetSourcef(source, AL_GAIN, &out.gain);
    out.playing = state == AL_PLAYING;
    out.looping = looping == AL_TRUE;
    return out;
}

void OpenAlAudioOutput::Stop(int voice) {
    int s = SourceOf(voice);
    if (s < 0) return;
    alSourceStop(sources_[static_cast<size_t>(s)]);
    voiceOfSource_[static_cast<size_t>(s)] = 0;
}

}  // namespace tb
