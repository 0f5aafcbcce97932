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
    std::string variant;              // the look this scene shows unless one is forced
    CompRef<YolManager2> road;
    CompRef<RenderSettings> settings;
    CompRef<Camera> camera;
    CompRef<Light> sun;

    // A look asked for from outside the scene ("night_rain"); empty: the scene's own.
    static std::string forcedVariant;

    static constexpr const char* NIGHT_ONLY_TAG = "night_only";
    static constexpr const char* DAY_ONLY_TAG = "day_only";

    void fields(FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;  // starts the rain loop in a rainy look

    const LookVariant* applied() const { return applied_; }
    // The look by name among the children; null when there is none.
    LookVariant* findVariant(const std::string& name) const;

private:
    void apply(const LookVariant& look);
    void paintSurfaces(const LookVariant& look);
    const LookVariant* applied_ = nullptr;
};

}  // namespace dravio
