#include "engine/backends/openal/openal_backend.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
// The browser's OpenAL (Emscripten's, on Web Audio) has none of OpenAL Soft's extension header.
#define ALC_APIENTRY
#else
#include <AL/alext.h>
#endif

#include <algorithm>

#include "engine/core/log.hpp"

namespace dravio {

namespace {

// OpenAL Soft's name for the output that renders into nothing (ALSOFT_DRIVERS=null).
constexpr const char* kNullDeviceName = "No Output";

// Level of the whole mix, 0..1. Every clip is made close to full scale and several play at once
// at up to full volume; this leaves room for them to add up (about -4.4 dB).
constexpr float kMixHeadroom = 0.6f;

// How often unused clip buffers are looked for, frames.
constexpr uint64_t kBufferSweepFrames = 300;

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::open(std::string& why) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        why = "no sound device could be opened";
        return nullptr;
    }
    // OpenAL Soft's limiter keeps the rare pile-up of loud sounds (a crash under thunder over
    // the music) from clipping; it is asked for outright because not every output format has it
    // on by default.
    std::vector<ALCint> attrs;
#ifdef ALC_OUTPUT_LIMITER_SOFT
    if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter") == ALC_TRUE)
        attrs.insert(attrs.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE});
#endif
    attrs.push_back(0);
    ALCcontext* context = alcCreateContext(device, attrs.data());
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        why = "the sound device refused a context (error " + std::to_string(alcGetError(device)) + ")";
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context));
}

// Prefers the full device name from the enumeration extension and falls back to the plain
// specifier. The name also decides audible_, by comparison with the null output's name.
OpenAlBackend::OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    const ALCchar* name = nullptr;
    if (alcIsExtensionPresent(device_, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE)
        name = alcGetString(device_, ALC_ALL_DEVICES_SPECIFIER);
    if (!name) name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    deviceName_ = name ? name : "?";
    audible_ = deviceName_ != kNullDeviceName;
    canPauseDevice_ = alcIsExtensionPresent(device_, "ALC_SOFT_pause_device") == ALC_TRUE;
    alListenerf(AL_GAIN, kMixHeadroom);
    // Reading the error clears it, so a fault here is not blamed on a later, unrelated call.
    alGetError();
}

// Scales the headroom instead of replacing it: a gain of 0.5 sets the listener to 0.3.
void OpenAlBackend::setMasterGain(float gain) {
    alListenerf(AL_GAIN, kMixHeadroom * gain);
    alGetError();
}

// The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources are
// stopped, detached and deleted first, then the buffers, the context and the device.
OpenAlBackend::~OpenAlBackend() {
    for (auto& [id, p] : voices_) {
        alSourceStop(p.source);
        alSourcei(p.source, AL_BUFFER, 0);
        freeSources_.push_back(p.source);
    }
    voices_.clear();
    if (!freeSources_.empty()) alDeleteSources(ALsizei(freeSources_.size()), freeSources_.data());
    for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

std::string OpenAlBackend::describe() const {
    if (!audible_) return "OpenAL Soft's null output (no sound device; nothing is heard)";
    return "OpenAL Soft on '" + deviceName_ + "'";
}

// Reports the error pending since the last read, so `what` is accurate only if earlier calls were
// checked too.
void OpenAlBackend::checkError(const char* what) {
    const ALenum e = alGetError();
    if (e == AL_NO_ERROR) return;
    // A fault that repeats every frame would flood the log; the first few say enough.
    if (errorsLogged_ < 8) {
        ++errorsLogged_;
        log::error("audio: OpenAL error 0x{:x} while {}", unsigned(e), what);
    }
}

// Reuses a returned source before making a new one. Sources are not deleted until the destructor,
// so sourcesMade_ only grows and caps the pool at 64. A reused source keeps its old gain, pitch
// and looping; the -1 defaults of a fresh Playing make update() set them again.
bool OpenAlBackend::takeSource(unsigned& out) {
    if (!freeSources_.empty()) {
        out = freeSources_.back();
        freeSources_.pop_back();
        return true;
    }
    if (sourcesMade_ >= kMaxSources) return false;
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return false;
    ++sourcesMade_;
    // Flat at the listener, whatever moves in the scene.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0.f, 0.f, 0.f);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.f);
    checkError("setting up a source");
    out = s;
    return true;
}

// Detaching the buffer lets dropUnusedBuffers() delete it later. The caller must erase the voice's
// entry afterwards, or two voices could share the source.
void OpenAlBackend::giveBack(Playing& p) {
    alSourceStop(p.source);
    alSourcei(p.source, AL_BUFFER, 0);
    checkError("releasing a source");
    freeSources_.push_back(p.source);
}

// Uploads a clip on first use and returns 0 when OpenAL refuses it. The clip must be ready, which
// update() checks beforehand.
unsigned OpenAlBackend::bufferFor(const ClipHandle& clip) {
    if (auto it = buffers_.find(clip->id()); it != buffers_.end()) return it->second.buffer;
    const PcmData& pcm = clip->pcm();
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                 ALsizei(pcm.samples.size() * sizeof(int16_t)), pcm.sampleRate);
    if (const ALenum e = alGetError(); e != AL_NO_ERROR) {
        log::error("audio: OpenAL refused the sound '{}' (error 0x{:x}); it stays silent", clip->path(), unsigned(e));
        alDeleteBuffers(1, &b);
        alGetError();
        return 0;
    }
    // OpenAL has copied the samples, so a weak reference is enough: the cache does not keep the
    // clip alive.
    buffers_[clip->id()] = Buffer{b, clip};
    return b;
}

void OpenAlBackend::dropUnusedBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        const bool inUse =
            std::any_of(voices_.begin(), voices_.end(), [&](auto& v) { return v.second.clipId == it->first; });
        if (!inUse && it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
    checkError("freeing sound buffers");
}

void OpenAlBackend::update(const std::vector<const Voice*>& voices) {
    ++frame_;
    for (const Voice* v : voices) {
        const bool ready = v->clip && v->clip->ready();
        auto it = voices_.find(v->id);
        if (it == voices_.end()) {
            // Only voices that sound hold an AL source.
            if (v->state != PlayState::Playing || !ready) continue;
            unsigned s = 0;
            if (!takeSource(s)) {
                if (!warnedFull_) {
                    warnedFull_ = true;
                    log::warn("audio: more than {} sounds at once; the newest stay silent", kMaxSources);
                }
                continue;
            }
            it = voices_.emplace(v->id, Playing{}).first;
            it->second.source = s;
        }
        Playing& p = it->second;
        if (v->state == PlayState::Stopped || !ready) continue;  // given back below
        p.lastSeenFrame = frame_;

        if (p.clipId != v->clip->id()) {
            alSourceStop(p.source);
            alSourcei(p.source, AL_BUFFER, 0);
            const unsigned buf = bufferFor(v->clip);
            if (!buf) continue;
            alSourcei(p.source, AL_BUFFER, ALint(buf));
            p.clipId = v->clip->id();
            p.applied = PlayState::Stopped;
        }
        if (p.gain != v->gain) {
            alSourcef(p.source, AL_GAIN, v->gain);
            p.gain = v->gain;
        }
        if (p.pitch != v->pitch) {
            alSourcef(p.source, AL_PITCH, v->pitch);
            p.pitch = v->pitch;
        }
        if (p.loop != int(v->loop)) {
            alSourcei(p.source, AL_LOOPING, v->loop ? AL_TRUE : AL_FALSE);
            p.loop = int(v->loop);
        }
        if (v->state == PlayState::Playing) {
            if (p.applied == PlayState::Stopped || p.serial != v->startSerial) {
                // Start where the engine says the voice is; it keeps the time. Rewound, not
                // stopped: a stopped source counts its buffer as played, and the browser's OpenAL
                // then fails to seek it (an exception that ends the page's frame loop).
                alSourceRewind(p.source);
                alSourcef(p.source, AL_SEC_OFFSET, float(v->position));
                alSourcePlay(p.source);
                p.serial = v->startSerial;
            } else if (p.applied == PlayState::Paused) {
                alSourcePlay(p.source);
            }
            p.applied = PlayState::Playing;
        } else if (v->state == PlayState::Paused && p.applied == PlayState::Playing) {
            alSourcePause(p.source);
            p.applied = PlayState::Paused;
        }
        checkError("updating a source");
    }
    // Voices that ended, stopped or went away give their source back.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.lastSeenFrame == frame_) {
            ++it;
        } else {
            giveBack(it->second);
            it = voices_.erase(it);
        }
    }
    if (frame_ % kBufferSweepFrames == 0) dropUnusedBuffers();
}

void OpenAlBackend::setOutputPaused(bool paused) {
    if (!canPauseDevice_) return;
    using PauseFn = void(ALC_APIENTRY*)(ALCdevice*);
    auto fn =
        reinterpret_cast<PauseFn>(alcGetProcAddress(device_, paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
    if (fn) fn(device_);
}

}  // namespace dravio
