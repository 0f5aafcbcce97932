// The volume sliders with their on/off switches, on the run's options panel.
#include <gtest/gtest.h>

#include "../../param_names.hpp"
#include "../hud/hud_fixture.hpp"
#include "engine/ui/checkbox.hpp"
#include "engine/ui/slider.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/menu/options_slider_manager.hpp"
#include "game/save/save_game_manager.hpp"

namespace dravio::test {
namespace {

// Checks that the volume sliders, their switches and SoundManager's volumes agree. A test first
// calls startWith, which stores the volumes, starts the run and shows the panel. Tests that expect
// a widget to change a volume then call settle, because widget events in the first second leave
// the volumes alone. After that, setValue on a slider or switch stands in for the player's touch.
class OptionsSliders : public HudTest {
protected:
    // Starts the run with these stored volumes and shows the options panel without pausing.
    void startWith(float sound, float music) {
        SaveGameManager::savePlayedOnce(true);
        SaveGameManager::saveSoundVolume(sound);
        SaveGameManager::saveMusicVolume(music);
        start();
        options = obj("OptionsSliderManager")->getComponent<OptionsSliderManager>();
        obj("Panel_Options")->setActive(true);
        options->initSliders();
        engine->frame();
    }
    // Just past the one second in which widget events are ignored; a shorter wait would make the
    // later setValue calls do nothing to the volumes.
    void settle() { realSeconds(1.05); }
    Slider* slider(const char* name) { return obj(name)->getComponent<Slider>(); }
    Checkbox* box(const char* name) { return obj(name)->getComponent<Checkbox>(); }

    OptionsSliderManager* options = nullptr;
};

struct StartCase {
    float sound, music;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StartCase.
void PrintTo(const StartCase& c, std::ostream* os) { *os << "sound " << c.sound << " music " << c.music; }
class SliderShown : public OptionsSliders, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SliderShown, ExactlyWhenItsVolumeIsAboveZero) {
    startWith(GetParam().sound, GetParam().music);
    EXPECT_EQ(active("Slider_Sound"), GetParam().sound > 0.f);
    EXPECT_EQ(active("Slider_Music"), GetParam().music > 0.f);
    EXPECT_EQ(box("Checkbox_Sound")->value(), GetParam().sound > 0.f);
    EXPECT_EQ(box("Checkbox_Music")->value(), GetParam().music > 0.f);
    EXPECT_FLOAT_EQ(SoundManager::soundVolume, GetParam().sound) << "setting the widgets changes no volume";
    EXPECT_FLOAT_EQ(SoundManager::musicVolume, GetParam().music);
}
// The four cases cover each on/off pairing of the two volumes, so a slider tied to the wrong
// volume fails.
INSTANTIATE_TEST_SUITE_P(Volumes, SliderShown,
                         ::testing::Values(StartCase{1.f, 0.f}, StartCase{0.f, 0.6f}, StartCase{0.4f, 0.5f},
                                           StartCase{0.f, 0.f}),
                         PrintedName());

TEST_F(OptionsSliders, MusicSwitchedOnOverSilenceComesBackAtThreeQuarters) {
    startWith(1.f, 0.f);
    settle();
    // With a stored volume of 0 there is no earlier level to return to, so the switch falls back
    // to 0.75.
    box("Checkbox_Music")->setValue(true);
    EXPECT_TRUE(active("Slider_Music"));
    EXPECT_FLOAT_EQ(slider("Slider_Music")->value(), 0.75f);
    EXPECT_FLOAT_EQ(SoundManager::musicVolume, 0.75f);
}

TEST_F(OptionsSliders, SoundSwitchedOffHidesAndSilencesAndOnBringsBackTheStartVolume) {
    startWith(0.4f, 1.f);
    settle();
    // Moves the volume away from its start, so the check after switching on can tell the two
    // apart: 0.4 comes back, not the later 0.1.
    slider("Slider_Sound")->setValue(0.1f);
    EXPECT_FLOAT_EQ(SoundManager::soundVolume, 0.1f);
    box("Checkbox_Sound")->setValue(false);
    EXPECT_FALSE(active("Slider_Sound"));
    EXPECT_FLOAT_EQ(SoundManager::soundVolume, 0.f);
    box("Checkbox_Sound")->setValue(true);
    EXPECT_TRUE(active("Slider_Sound"));
    EXPECT_FLOAT_EQ(SoundManager::soundVolume, 0.4f);
    EXPECT_FLOAT_EQ(slider("Slider_Sound")->value(), 0.4f);
    EXPECT_FLOAT_EQ(SoundManager::musicVolume, 1.f) << "the other volume is left alone";
}

TEST_F(OptionsSliders, EventsOfTheFirstSecondChangeNoVolume) {
    startWith(0.5f, 0.5f);
    realSeconds(0.9);
    slider("Slider_Sound")->setValue(0.2f);
    slider("Slider_Music")->setValue(0.9f);
    box("Checkbox_Music")->setValue(false);
    EXPECT_FLOAT_EQ(SoundManager::soundVolume, 0.5f);
    EXPECT_FLOAT_EQ(SoundManager::musicVolume, 0.5f);
    // 0.9 + 0.2 = 1.1 seconds, now beyond the quiet first second.
    realSeconds(0.2);
    // Differs from the 0.2 set earlier, so the slider's value really changes.
    slider("Slider_Sound")->setValue(0.3f);
    EXPECT_FLOAT_EQ(SoundManager::soundVolume, 0.3f) << "live after the first second";
}

}  // namespace
}  // namespace dravio::test
