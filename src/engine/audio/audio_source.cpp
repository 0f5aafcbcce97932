/*
 * Moves a main voice and a list of one-shot voices along by elapsed time and lends them to the
 * output as pointers. The members state_, loop, volume and pitch are the master copy: advance()
 * and collectVoices() copy them into the voices, so a change made between the two calls still goes
 * out in that frame. A fresh play(), stop(), setTime(), a new clip and the end of the clip raise
 * startSerial along with the position change, while resuming from pause and wrapping around a loop
 * do not.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"

namespace dravio {

namespace {

// Holds plain pointers it does not own: the constructor adds a source and the destructor takes it
// out. There is no lock, so sources must be made, destroyed and walked on one thread.
std::vector<AudioSource*>& registry() {
    static std::vector<AudioSource*> list;
    return list;
}

// Main voices and one-shots draw from the same counter, so an id names one voice across all
// sources. The first id is 1.
uint64_t nextVoiceId() {
    static std::atomic<uint64_t> id{0};
    return ++id;
}

// std::clamp lets NaN through, so the finite check has to come first; a NaN volume becomes
// silence.
float level(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }

const char* stateName(PlayState s) {
    switch (s) {
        case PlayState::Playing: return "playing";
        case PlayState::Paused: return "paused";
        default: return "stopped";
    }
}

// Moves a voice on by `dt`; false once a clip that does not loop has played to its end.
bool step(Voice& v, double dt, float pitch) {
    // A clip still loading counts as unfinished and its position holds, so it starts from where it
    // was set once the samples arrive.
    if (v.state != PlayState::Playing || !v.clip || !v.clip->ready()) return true;
    const double len = v.clip->length();
    // A ready clip without samples ends at once, which also keeps a zero length away from fmod
    // below.
    if (len <= 0) return false;
    // The position is in clip seconds: 0.02 s of real time at pitch 2 moves it by 0.04. A negative
    // pitch counts as 0, so a voice never runs backwards.
    v.position += dt * std::max(0.f, std::isfinite(pitch) ? pitch : 0.f);
    if (v.position < len) return true;
    if (v.loop) {
        // Keeps the overshoot so loops stay in time: position 2.03 in a 2 s clip becomes 0.03, and
        // a long frame may skip several rounds.
        v.position = std::fmod(v.position, len);
        return true;
    }
    return false;
}

}  // namespace

AudioSource::AudioSource() {
    voice_.id = nextVoiceId();
    registry().push_back(this);
}

AudioSource::~AudioSource() { std::erase(registry(), this); }

const std::vector<AudioSource*>& AudioSource::all() { return registry(); }

void AudioSource::fields(FieldVisitor& v) {
    v.property("clip", PropertyField(
                           "string", [this] { return Json(clipPath_); },
                           [this](const Json& j, FieldContext& ctx) {
                               if (!j.is_string() && !j.is_null())
                                   return ctx.fail("expected a clip path, got " + j.dump());
                               // JSON null clears the clip just as an empty string does. Going
                               // through setClip() resets playback and starts the load.
                               setClip(j.is_string() ? j.get<std::string>() : std::string());
                               return true;
                           }))
        .unit("sound clip")
        .about("the clip it plays (asset or synthesized name)");
    v("volume", volume).unit("0..1").range(0, 10).about("playback level; above 1 plays at full level");
    v("pitch", pitch).unit("pitch").range(0.01, 10).about("playback speed: 1 as made, 2 an octave up");
    v("loop", loop).about("starts over at the end of the clip");
    v("playOnAwake", playOnAwake).about("starts playing whenever the source becomes enabled");
    v.property("time", PropertyField(
                           "float", [this] { return Json(time()); },
                           [this](const Json& j, FieldContext& ctx) {
                               if (!j.is_number()) return ctx.fail("expected seconds, got " + j.dump());
                               setTime(j.get<double>());
                               return true;
                           }))
        .unit("seconds (real)")
        .range(0, 1000000)
        .about("position in the clip");
    v.property("isPlaying", PropertyField(
                                "bool", [this] { return Json(isPlaying()); }, nullptr))
        .about("the clip is playing");
    v.property("state", PropertyField(
                            "string", [this] { return Json(stateName(state_)); }, nullptr))
        .about("stopped, playing or paused");
}

void AudioSource::setClip(const std::string& assetPath) {
    // Setting the path already held must not restart a playing clip.
    if (assetPath == clipPath_ && (voice_.clip || assetPath.empty())) return;
    clipPath_ = assetPath;
    // Only the main voice is reset; one-shots already sounding carry on.
    state_ = PlayState::Stopped;
    voice_.position = 0;
    ++voice_.startSerial;
    voice_.clip = clipLibrary().get(assetPath);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        log::warn("audio: the source on '{}' cannot play while it is disabled or its object inactive",
                  gameObject().name);
        return;
    }
    // One-shots resume before the clip is checked, so a source without a clip of its own can still
    // come back from pause.
    for (auto& o : oneShots_)
        if (o.voice.state == PlayState::Paused) o.voice.state = PlayState::Playing;
    if (!voice_.clip || voice_.clip->missing()) return;  // nothing to play; a missing clip was logged
    if (state_ == PlayState::Paused) {
        state_ = PlayState::Playing;
        return;
    }
    // Calling this on a source already playing restarts the clip from 0.
    state_ = PlayState::Playing;
    voice_.position = 0;
    ++voice_.startSerial;
    if (!voice_.clip->ready()) clipLibrary().hurry(*voice_.clip);
}

void AudioSource::pause() {
    // A stopped source stays stopped, so a later play() starts from the beginning instead of
    // resuming.
    if (state_ == PlayState::Playing) state_ = PlayState::Paused;
    for (auto& o : oneShots_)
        if (o.voice.state == PlayState::Playing) o.voice.state = PlayState::Paused;
}

void AudioSource::stop() {
    state_ = PlayState::Stopped;
    voice_.position = 0;
    ++voice_.startSerial;
    oneShots_.clear();
}

void AudioSource::playOneShot(const std::string& clip, float volumeScale) {
    if (!isActiveAndEnabled()) {
        log::warn("audio: the source on '{}' cannot play '{}' while it is disabled or its object inactive",
                  gameObject().name, clip);
        return;
    }
    ClipHandle c = clipLibrary().get(clip);
    if (!c || c->missing()) return;
    if (!c->ready()) clipLibrary().hurry(*c);
    // New one-shots go to the back, so the front is the oldest.
    if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
    OneShot o;
    o.voice.id = nextVoiceId();
    // The voice shares ownership of the clip, so its samples stay alive even if the library lets
    // go of it.
    o.voice.clip = std::move(c);
    o.voice.state = PlayState::Playing;
    o.voice.oneShot = true;
    // No upper limit here, because refresh() caps the product: volume 0.4 at scale 2 gives 0.8.
    o.scale = std::isfinite(volumeScale) ? std::max(0.f, volumeScale) : 0.f;
    oneShots_.push_back(std::move(o));
}

bool AudioSource::isPlaying() const {
    if (state_ == PlayState::Playing) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [](const OneShot& o) { return o.voice.state == PlayState::Playing; });
}

void AudioSource::setTime(double seconds) {
    const double len = voice_.clip ? voice_.clip->length() : 0.0;
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // In a 2 s clip, 5 s becomes 1 s when looping and 2 s otherwise. While the clip is loading its
    // length is 0, so the position is kept as asked and step() wraps or ends it later.
    if (len > 0 && seconds >= len) seconds = loop ? std::fmod(seconds, len) : len;
    voice_.position = seconds;
    ++voice_.startSerial;
}

void AudioSource::advance(double dt) {
    // step() treats a missing clip as one still loading, so without this the source would report
    // playing forever.
    if (voice_.clip && voice_.clip->missing()) {
        state_ = PlayState::Stopped;
        voice_.position = 0;
    }
    voice_.state = state_;
    voice_.loop = loop;
    if (!step(voice_, dt, pitch)) {
        state_ = PlayState::Stopped;
        voice_.state = state_;
        voice_.position = 0;
        ++voice_.startSerial;
    }
    std::erase_if(oneShots_, [&](OneShot& o) {
        if (o.voice.clip->missing()) return true;
        return !step(o.voice, dt, pitch);
    });
}

void AudioSource::refresh(Voice& v, float scale) {
    // The volume is limited before scaling: volume 3 at scale 0.5 gives 0.5, not 1.
    v.gain = std::min(1.f, level(volume) * scale);
    v.pitch = std::isfinite(pitch) ? std::max(0.f, pitch) : 1.f;
}

void AudioSource::collectVoices(std::vector<const Voice*>& out) {
    voice_.state = state_;
    voice_.loop = loop;
    refresh(voice_, 1.f);
    // The main voice is handed over even when paused or stopped, so the receiver must look at its
    // state. The pointers hold only until the one-shot list changes or the source dies.
    if (voice_.clip) out.push_back(&voice_);
    for (auto& o : oneShots_) {
        refresh(o.voice, o.scale);
        out.push_back(&o.voice);
    }
}

void AudioSource::onEnable() {
    // Covers only the moment of enabling: a clip set later needs its own play().
    if (playOnAwake && voice_.clip) play();
}

void AudioSource::onDisable() { stop(); }

DRAVIO_REGISTER_COMPONENT(AudioSource);

}  // namespace dravio
