#pragma once
// LocationLook: puts a location in one of its looks when the run scene is created, before the
// road manager reads its weather and night switches: sky, sun, ambient light and fog, and the
// objects that only belong to the night (street-lamp light, lit windows) or to the day, and the
// surfaces the look paints over (snow on the ground).
// A script or the menu can ask for another look with the static `forcedVariant`.
#include <string>

#include "engine/core/component.hpp"

namespace dravio {

class Camera;
class Light;
class LookVariant;
class RenderSettings;
class YolManager2;

class LocationLook : public Component {
    DRAVIO_COMPONENT(LocationLook)
public:
    std::string variant;  // the look this scene shows unless one is forced
    CompRef<YolManager2> road;
    CompRef<RenderSettings> settings;
    CompRef<Camera> camera;
    CompRef<Light> sun;

    // A look asked for from outside the scene ("night_rain"); empty: the scene's own.
    static std::string forcedVariant;

    static constexpr const char* NIGHT_ONLY_TAG = "night_only";
    static constexpr const char* DAY_ONLY_TAG = "day_only";
    // World units a mirror's view stops short of the last road piece behind: room for the eye
    // settling nearer or farther behind the car as the speed changes.
    static constexpr float MIRROR_SLACK = 10.f;
    // A mirror seeing less far than this (world units) means the road keeps too little behind.
    static constexpr float MIRROR_MIN_REACH = 120.f;
    // Part of a mirror's view, from the glass, that is clear before its fog begins.
    static constexpr float MIRROR_CLEAR_PART = 0.5f;

    void fields(FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;  // fits the mirrors to the look and the road, the car's night lights; starts the rain loop

    // World units a mirror camera can see back down the road before the last piece behind the
    // eye ends; below 0 when the scene has no streaming road or no eye.
    float mirrorReach(const Camera& mirror) const;

    const LookVariant* applied() const { return applied_; }
    // The look by name among the children; null when there is none.
    LookVariant* findVariant(const std::string& name) const;

private:
    void apply(const LookVariant& look);
    void paintSurfaces(const LookVariant& look);
    // The objects tagged night_only on at night and off by day, those tagged day_only the other way.
    void showTimeOfDay(const LookVariant& look);
    void fitMirror(Camera& mirror) const;
    const LookVariant* applied_ = nullptr;
};

}  // namespace dravio
