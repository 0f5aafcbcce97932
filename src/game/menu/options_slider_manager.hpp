#pragma once
// OptionsSliderManager: the sound and music volume sliders of an options panel, each with its
// on/off check box, tied to the sound manager. A slider is shown only while its volume is above
// 0; switching a box off hides its slider and silences that volume, switching it back on brings
// the volume back to what it was when the panel started (or 0.75 when that was silence). Every
// event of the first second is ignored while the widgets settle. It stores nothing: whoever
// closes the options panel stores the volumes.
#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"

namespace dravio {

class Checkbox;
class Slider;
class SoundManager;

class OptionsSliderManager : public Component {
    DRAVIO_COMPONENT(OptionsSliderManager)
public:
    static constexpr float kSettleSeconds = 1.f;     // scaled seconds in which events are ignored
    static constexpr float kSwitchOnVolume = 0.75f;  // a switch turned on over silence

    ObjRef soundSlider, musicSlider;                      // "Slider_Sound", "Slider_Music"
    ObjRef soundSliderForeground, musicSliderForeground;  // "Slider_Sound_Foreground", "Slider_Music_Foreground"
    ObjRef soundCheckBox, musicCheckBox;                  // "Checkbox_Sound", "Checkbox_Music"
    float lastSoundVolume = 0.f;
    float lastMusicVolume = 0.f;
    bool musicInitialized = false;
    CompRef<SoundManager> soundManager;

    void fields(FieldVisitor& v) override;
    void actions(ActionBinder& a) override;
    void onCreate() override;
    void onStart() override;

    // Puts the sliders and boxes on the current volumes: each slider shown exactly when its
    // volume is above 0. Changes no volume.
    void initSliders();

    void SoundSliderChanged();
    void MusicSliderChanged();
    void SfxActivated();
    void MusicActivated();
    void SfxDeactivated();
    void MusicDeactivated();

private:
    void setSound(float v);
    void setMusic(float v);
    Routine settle();
    bool syncing_ = false;  // initSliders is moving the widgets: their events are not the player's
};

}  // namespace dravio
