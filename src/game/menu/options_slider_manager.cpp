/*
 * Ties two sliders and two check boxes to the sound and music volumes. onCreate finds the widgets
 * by name, onStart finds the manager, sets the widgets from the current volumes and starts the
 * settling wait. After that the bound actions carry the player's changes back through setSound and
 * setMusic. Two flags guard these handlers: musicInitialized for the first second and syncing_
 * while the code itself moves a widget.
 */
#include "game/menu/options_slider_manager.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/checkbox.hpp"
#include "engine/ui/slider.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/scene_services.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(OptionsSliderManager);

namespace {
// Gives null both for an empty reference and for an object without a T, so callers need a single
// test and a scene lacking a widget is tolerated.
template <class T>
T* componentOf(const ObjRef& o) {
    return o ? o->getComponent<T>() : nullptr;
}
}  // namespace

void OptionsSliderManager::fields(FieldVisitor& v) {
    v("soundSlider", soundSlider).unit("object").about("\"Slider_Sound\"");
    v("musicSlider", musicSlider).unit("object").about("\"Slider_Music\"");
    v("soundSliderForeground", soundSliderForeground).unit("object").about("\"Slider_Sound_Foreground\"");
    v("musicSliderForeground", musicSliderForeground).unit("object").about("\"Slider_Music_Foreground\"");
    v("soundCheckBox", soundCheckBox).unit("object").about("\"Checkbox_Sound\", the sound's on/off switch");
    v("musicCheckBox", musicCheckBox).unit("object").about("\"Checkbox_Music\", the music's on/off switch");
    v("lastSoundVolume", lastSoundVolume).unit("0..1").about("the sound volume when the component started");
    v("lastMusicVolume", lastMusicVolume).unit("0..1").about("the music volume when the component started");
    v("musicInitialized", musicInitialized).about("false in the first second, while events are ignored");
    v("soundManager", soundManager).unit("object").about("the sound manager");
}

void OptionsSliderManager::actions(ActionBinder& a) {
    a("SoundSliderChanged", [this] { SoundSliderChanged(); });
    a("MusicSliderChanged", [this] { MusicSliderChanged(); });
    a("SfxActivated", [this] { SfxActivated(); });
    a("MusicActivated", [this] { MusicActivated(); });
    a("SfxDeactivated", [this] { SfxDeactivated(); });
    a("MusicDeactivated", [this] { MusicDeactivated(); });
}

// The lookups are done here because initSliders, called from onStart, already needs the
// references.
void OptionsSliderManager::onCreate() {
    World& w = world();
    soundSlider = w.find("Slider_Sound");
    musicSlider = w.find("Slider_Music");
    soundSliderForeground = w.find("Slider_Sound_Foreground");
    musicSliderForeground = w.find("Slider_Music_Foreground");
    soundCheckBox = w.find("Checkbox_Sound");
    musicCheckBox = w.find("Checkbox_Music");
}

void OptionsSliderManager::onStart() {
    soundManager.reset(services().sound());
    // Falls back on the scene object when the services offer no manager. If that fails too,
    // soundManager stays empty and the setters write the static volumes directly.
    if (!soundManager)
        if (GameObject* go = world().find("SoundManager")) soundManager.reset(go->getComponent<SoundManager>());
    initSliders();
    // These two are written only here, not when a slider moves, so they keep the volumes the panel
    // opened with.
    lastSoundVolume = SoundManager::soundVolume;
    lastMusicVolume = SoundManager::musicVolume;
    startRoutine(settle());
}

// Despite its name, musicInitialized opens the gate for the sound handlers as well as the music
// ones.
Routine OptionsSliderManager::settle() {
    co_await WaitSeconds(kSettleSeconds);
    musicInitialized = true;
}

void OptionsSliderManager::initSliders() {
    // Raised around the whole update so that change events raised by setValue are dropped.
    // Otherwise a box set to off could run its handler and write a volume.
    syncing_ = true;
    const float sound = SoundManager::soundVolume, music = SoundManager::musicVolume;
    if (auto* s = componentOf<Slider>(soundSlider)) s->setValue(sound);
    if (auto* s = componentOf<Slider>(musicSlider)) s->setValue(music);
    // A volume of 0 hides the slider and clears the box; 0.4 shows the slider at 0.4 with the box
    // on.
    if (soundSlider) soundSlider->setActive(sound > 0.f);
    if (musicSlider) musicSlider->setActive(music > 0.f);
    if (auto* c = componentOf<Checkbox>(soundCheckBox)) c->setValue(sound > 0.f);
    if (auto* c = componentOf<Checkbox>(musicCheckBox)) c->setValue(music > 0.f);
    syncing_ = false;
}

// With a manager the change goes through it; without one the shared static still takes the value,
// so a later initSliders reads it back.
void OptionsSliderManager::setSound(float v) {
    if (SoundManager* sm = soundManager.get())
        sm->setSoundVolume(v);
    else
        SoundManager::soundVolume = v;
}

void OptionsSliderManager::setMusic(float v) {
    if (SoundManager* sm = soundManager.get())
        sm->setMusicVolume(v);
    else
        SoundManager::musicVolume = v;
}

void OptionsSliderManager::SoundSliderChanged() {
    if (!musicInitialized || syncing_) return;
    if (auto* s = componentOf<Slider>(soundSlider)) setSound(s->value());
}

void OptionsSliderManager::MusicSliderChanged() {
    if (!musicInitialized || syncing_) return;
    if (auto* s = componentOf<Slider>(musicSlider)) setMusic(s->value());
}

// Shows the slider, moves it to the restored volume and then applies that volume once.
void OptionsSliderManager::SfxActivated() {
    if (!musicInitialized || syncing_) return;
    if (soundSlider) soundSlider->setActive(true);
    // If the panel opened at 0.4 and the slider was moved to 0.9, switching off and on gives 0.4
    // again. If it opened at 0, the result is kSwitchOnVolume, 0.75.
    const float v = lastSoundVolume > 0.f ? lastSoundVolume : kSwitchOnVolume;
    // The slider's own change event is held back here, since setSound below applies the volume.
    syncing_ = true;
    if (auto* s = componentOf<Slider>(soundSlider)) s->setValue(v);
    syncing_ = false;
    setSound(v);
}

// Mirrors SfxActivated with the music's slider and starting volume; keep the two in step when
// changing either.
void OptionsSliderManager::MusicActivated() {
    if (!musicInitialized || syncing_) return;
    if (musicSlider) musicSlider->setActive(true);
    const float v = lastMusicVolume > 0.f ? lastMusicVolume : kSwitchOnVolume;
    syncing_ = true;
    if (auto* s = componentOf<Slider>(musicSlider)) s->setValue(v);
    syncing_ = false;
    setMusic(v);
}

// Silences through setSound and leaves lastSoundVolume untouched, which is what SfxActivated needs
// to bring the volume back.
void OptionsSliderManager::SfxDeactivated() {
    if (!musicInitialized || syncing_) return;
    if (soundSlider) soundSlider->setActive(false);
    setSound(0.f);
}

void OptionsSliderManager::MusicDeactivated() {
    if (!musicInitialized || syncing_) return;
    if (musicSlider) musicSlider->setActive(false);
    setMusic(0.f);
}

}  // namespace dravio
