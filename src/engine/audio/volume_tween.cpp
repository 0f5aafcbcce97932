#include "engine/audio/volume_tween.hpp"

namespace dravio::tween {

void stopVolume(AudioSource& source) {
    if (source.volumeTween) stop(source.volumeTween);
    source.volumeTween = 0;
}

TweenId volume(AudioSource& source, float to, float time, TweenOptions o) {
    stopVolume(source);
    AudioSource* s = &source;
    // The id is known only once the tween exists; the completion reads it through this cell.
    auto self = std::make_shared<TweenId>(0);
    auto done = std::move(o.onComplete);
    o.onComplete = [s, self, done = std::move(done)] {
        if (s->volumeTween == *self) s->volumeTween = 0;
        if (done) done();
    };
    const TweenId id = floatProperty(
        &source.gameObject(), [s] { return s->volume; }, [s](float v) { s->volume = v; }, to, time, std::move(o));
    *self = id;
    // Without a tween system the fade has already jumped to its end.
    source.volumeTween = id;
    return id;
}

}  // namespace dravio::tween
