#include "game/world/location_look.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/scene_services.hpp"
#include "game/world/look_variant.hpp"
#include "game/world/yol_manager2.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(LocationLook);

std::string LocationLook::forcedVariant;

DRAVIO_STATIC_FIELDS(LocationLook) {
    v("forcedVariant", LocationLook::forcedVariant)
        .unit("variant name")
        .about("look forced on every location scene, empty for the scene's own");
}

void LocationLook::fields(FieldVisitor& v) {
    v("variant", variant).unit("variant name").about("the look this scene shows unless one is forced");
    v("road", road).unit("component").about("the road manager the look switches weather on");
    v("settings", settings).unit("component").about("the render settings the look colours");
    v("camera", camera).unit("component").about("the camera whose fog and far clip the look sets");
    v("sun", sun).unit("component").about("the sun light");
}

LookVariant* LocationLook::findVariant(const std::string& name) const {
    for (auto* l : gameObject().getComponentsInChildren<LookVariant>(true))
        if (l->variantName == name) return l;
    return nullptr;
}

void LocationLook::onCreate() {
    LookVariant* look = nullptr;
    if (!forcedVariant.empty()) {
        look = findVariant(forcedVariant);
        if (!look) log::warn("LocationLook: this location has no look \"{}\"; showing \"{}\"", forcedVariant, variant);
    }
    if (!look) look = findVariant(variant);
    if (!look) {
        auto all = gameObject().getComponentsInChildren<LookVariant>(true);
        log::error("LocationLook on '{}': no look named \"{}\"{}", gameObject().name, variant,
                   all.empty() ? "; the scene keeps its own settings" : "; showing the first one");
        if (all.empty()) return;
        look = all.front();
    }
    apply(*look);
}

void LocationLook::onStart() {
    // The player's car, made after the look was put on, carries the mirror cameras: they see
    // the same night, fog and rain as the driver, not the sky their car template was made with.
    if (applied_)
        for (Camera* c : world().findComponents<Camera>(true))
            if (!c->targetTexture.empty()) fitMirror(*c);
    // Its low beams are night-only too.
    if (applied_) showTimeOfDay(*applied_);
    if (!applied_ || !applied_->rainOn) return;
    if (SoundManager* sm = services().sound()) sm->ambient.startRain();
}

// The road streams on ahead: a piece goes to the front as soon as the eye is the passing distance
// beyond its middle, so behind the eye there is never less road than that distance less half a
// piece. A mirror looks back down the road from its place on the car; its fog closes in, and its
// far clip ends its view, before that last piece behind ends, so it never shows the edge of the
// world or the roadside leaving for the front.
float LocationLook::mirrorReach(const Camera& mirror) const {
    const YolManager2* m = road.get();
    const Camera* eye = camera.get();
    if (!m || !eye || !m->isRunning()) return -1.f;
    const float roadBehindEye = m->yolFarkToPass - m->yollarArasiFark * 0.5f;
    const float mirrorBehindEye = eye->transform().position().z - mirror.transform().position().z;
    return roadBehindEye - std::max(0.f, mirrorBehindEye) - MIRROR_SLACK;
}

void LocationLook::fitMirror(Camera& mirror) const {
    const LookVariant& look = *applied_;
    mirror.fogEnabled = true;
    mirror.fogColor = look.fogColor;
    mirror.clearColor = look.fogColor;
    mirror.fogStart = look.fogStart;
    mirror.fogEnd = look.fogEnd;
    const float reach = mirrorReach(mirror);
    if (reach < 0.f) return;  // no streaming road: the look's own fog
    if (reach < MIRROR_MIN_REACH)
        log::warn("LocationLook: the road keeps only {:.0f} units behind the mirror '{}'; it sees that far", reach,
                  mirror.gameObject().name);
    const float end = std::max(reach, mirror.nearClip + 1.f);
    mirror.fogEnd = std::min(mirror.fogEnd, end);
    mirror.fogStart = std::min(mirror.fogStart, mirror.fogEnd * MIRROR_CLEAR_PART);
    mirror.farClip = std::min(mirror.farClip, end);
}

void LocationLook::apply(const LookVariant& look) {
    applied_ = &look;
    if (YolManager2* m = road.get()) {
        if (m->started() || m->isRunning())
            log::warn("LocationLook: the road manager came to life first; weather switches may come too late");
        m->rainOn = look.rainOn;
        m->snowOn = look.snowOn;
        m->isNight = look.isNight;
    }
    if (RenderSettings* s = settings.get()) {
        s->ambientColor = look.ambientColor;
        s->skyTopColor = look.skyTopColor;
        s->skyHorizonColor = look.skyHorizonColor;
        s->skyBottomColor = look.skyBottomColor;
        s->sunColor = look.sunColor;
        s->sunSize = look.sunSize;
    }
    if (Camera* c = camera.get()) {
        c->fogEnabled = true;
        c->fogColor = look.fogColor;
        c->fogStart = look.fogStart;
        c->fogEnd = look.fogEnd;
        c->farClip = look.farClip;
        c->clearColor = look.fogColor;
    }
    if (Light* l = sun.get()) {
        l->color = look.sunLightColor;
        l->intensity = look.sunIntensity;
        l->transform().setEulerAngles(look.sunRotation);
        l->setEnabled(look.sunIntensity > 0.f);
    }
    // The rain loop belongs to the rainy looks only; without rain the sound manager has none to
    // fade in after a pause.
    if (SoundManager* sm = services().sound(); sm && !look.rainOn) sm->ambient.audioRain.reset(nullptr);
    paintSurfaces(look);
    showTimeOfDay(look);
}

void LocationLook::showTimeOfDay(const LookVariant& look) {
    for (GameObject* go : world().findAllWithTag(NIGHT_ONLY_TAG)) go->setActive(look.isNight);
    for (GameObject* go : world().findAllWithTag(DAY_ONLY_TAG)) go->setActive(!look.isNight);
}

// The look's ground, roofs and trees: every renderer of the scene, the hidden ones (night
// scenery, sets not yet laid out) too, before anything is drawn. A swap that finds nothing to
// paint means the scenery and the look have drifted apart.
void LocationLook::paintSurfaces(const LookVariant& look) {
    if (look.materialSwaps.empty()) return;
    const std::vector<int> changed = look.paintOver(world().findComponents<MeshRenderer>(true));
    for (size_t i = 0; i < changed.size(); ++i)
        if (changed[i] == 0)
            log::warn("LocationLook: look \"{}\" paints over {} but the scene has no such surface", look.variantName,
                      fieldToJson(look.materialSwaps[i].from).dump());
}

}  // namespace dravio
