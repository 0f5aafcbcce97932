/*
 * Streams an endless road ahead of the camera by reusing a fixed stock of pieces. onCreate()
 * checks the sets, lays out the first and then places the weather and night cars; after that
 * onFixedUpdate() steps the road, the weather and the thunder. Passed pieces move to the far end
 * until a set has had its repeats, then the next set, laid out beyond it, takes over. The place on
 * the road is kept in activeYolSetNo, activeYol, sonYol and curYolRepeat, which must agree with
 * one another.
 */
#include "game/world/yol_manager2.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/assets.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/render/render_settings.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/core/scene_services.hpp"
#include "game/world/yol_set.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(YolManager2);

void YolManager2::fields(FieldVisitor& v) {
    v("yolSetleri", yolSetleri)
        .unit("road sets")
        .about("the road sets in driving order; after the last the first follows");
    v("yolRepeats", yolRepeats).unit("count").range(1, 1000000).about("per set: laid out this many times in a row");
    v("yolFarkToPass", yolFarkToPass)
        .unit("world units")
        .range(0, 100000)
        .about("how far the camera must be past a piece before it counts as passed");
    v("yollarArasiFark", yollarArasiFark)
        .unit("world units")
        .range(0.01, 100000)
        .about("distance from one piece to the next (the piece length)");
    v("snowOn", snowOn).about("snow");
    v("rainOn", rainOn).about("rain, with thunder");
    v("isNight", isNight).about("night scenery (shows the night cars)");
    v("leftCars", leftCars).unit("objects").about("decorative cars for the left side of the road, one shown at night");
    v("rightCars", rightCars)
        .unit("objects")
        .about("decorative cars for the right side of the road, one shown at night");
    v("leftCarPosition", leftCarPosition).unit("world units").about("local position of the shown left night car");
    v("rightCarPosition", rightCarPosition).unit("world units").about("local position of the shown right night car");
    v("activeYolSetNo", activeYolSetNo).unit("index").about("the road set being driven, index in yolSetleri");
    v("activeYol", activeYol).unit("index").about("nearest piece of that set, the next to be passed");
    v("sonYol", sonYol).unit("index").about("farthest piece of that set, the end of the road");
    v("curYolRepeat", curYolRepeat).unit("count").about("repetition of the set being driven, from 1");
    v("nextActiveYolSetNo", nextActiveYolSetNo)
        .unit("index")
        .about("the set laid out ahead during the last repetition");
    v("activefxNo", activefxNo)
        .unit("index")
        .range(0, 1)
        .about("the weather emitter nearer the camera, the next to be moved ahead");
    v("thunderInterval", thunderInterval)
        .unit("seconds (scaled)")
        .range(0, 1000000)
        .about("time from the last thunder to the next");
    v("thunderTimer", thunderTimer).unit("seconds (scaled)").about("time since the last thunder");
}

// Clearing ready_ ends the road, weather and thunder steps alike; only onCreate() sets it again.
// Callers return right after this.
void YolManager2::fail(const std::string& why) {
    log::error("YolManager2 on '{}': {}; the road stays as it is", gameObject().name, why);
    ready_ = false;
}

// Hands back a copy of the set's list. An index out of range or a set that is gone gives an empty
// list, so test for that before using element 0.
std::vector<ObjRef> YolManager2::piecesOf(int setNo) const {
    if (setNo < 0 || static_cast<size_t>(setNo) >= yolSetleri.size()) return {};
    const YolSet* s = yolSetleri[static_cast<size_t>(setNo)].get();
    return s ? s->getYolParcalari() : std::vector<ObjRef>{};
}

// The road can only stream when every set has live pieces and a repeat count; anything else is
// a broken scene, reported once instead of failing later in the middle of a run.
bool YolManager2::checkData() {
    if (yolSetleri.empty()) {
        fail("no road sets (yolSetleri is empty)");
        return false;
    }
    if (!(yollarArasiFark > 0.f)) {
        fail("the piece length yollarArasiFark must be above 0, got " + std::to_string(yollarArasiFark));
        return false;
    }
    for (size_t i = 0; i < yolSetleri.size(); ++i) {
        if (!yolSetleri[i]) {
            fail("road set " + std::to_string(i) + " is missing");
            return false;
        }
        const auto& pieces = yolSetleri[i]->getYolParcalari();
        if (pieces.empty()) {
            fail("road set " + std::to_string(i) + " ('" + yolSetleri[i]->gameObject().name + "') has no pieces");
            return false;
        }
        for (size_t k = 0; k < pieces.size(); ++k)
            if (!pieces[k]) {
                fail("piece " + std::to_string(k) + " of road set " + std::to_string(i) + " is missing");
                return false;
            }
    }
    if (yolRepeats.size() != yolSetleri.size()) {
        log::warn("YolManager2 on '{}': {} repeat counts for {} road sets; missing ones count as 1", gameObject().name,
                  yolRepeats.size(), yolSetleri.size());
        // Fills up with 1 and also cuts off surplus counts: {4, 2} for three sets becomes {4, 2,
        // 1}.
        yolRepeats.resize(yolSetleri.size(), 1);
    }
    for (auto& r : yolRepeats)
        if (r < 1) {
            log::warn("YolManager2 on '{}': repeat count {} raised to 1", gameObject().name, r);
            r = 1;
        }
    // The next set is laid out while the current one is still under the wheels, so two sets in
    // a row must not share a piece.
    for (size_t i = 0; i < yolSetleri.size(); ++i) {
        const size_t j = (i + 1) % yolSetleri.size();
        std::set<GameObject*> mine;
        for (auto& p : yolSetleri[i]->getYolParcalari()) mine.insert(p.get());
        for (auto& p : yolSetleri[j]->getYolParcalari())
            if (mine.count(p.get())) {
                fail("road sets " + std::to_string(i) + " and " + std::to_string(j) +
                     " follow each other but share the piece '" + p->name + "'");
                return false;
            }
    }
    return true;
}

void YolManager2::onCreate() {
    cameraTransform = world().findWithTag("MainCamera");
    if (!checkData()) return;
    ready_ = true;
    activeYolSetNo = 0;
    activeYol = 0;
    curYolRepeat = 1;
    activeYolSet = piecesOf(0);
    activefxNo = 0;
    sonYol = static_cast<int>(activeYolSet.size()) - 1;
    // The road is laid out before the weather, as the emitters take their places from the first
    // pieces.
    initalizeYolParcalari();
    if (snowOn && rainOn) {
        log::warn("YolManager2 on '{}': both snow and rain are switched on; it rains", gameObject().name);
        snowOn = false;
    }
    if (snowOn) initSnow();
    if (rainOn) initRain();
    if (isNight) initNightCars();
}

void YolManager2::initalizeYolParcalari() { initYol(activeYolSet); }

// Chains the pieces behind the first one, which must already stand in its place: with the first at
// z 200 and a piece length of 50, the others go to 250, 300 and so on. Each position is built on
// the one before, so the loop must run from near to far. The piece after a missing one keeps its
// old z.
void YolManager2::initYol(const std::vector<ObjRef>& pieces) {
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        if (!pieces[i] || !pieces[i + 1]) continue;
        Transform& next = pieces[i + 1]->transform;
        next.setPositionZ(pieces[i]->transform.position().z + yollarArasiFark);
        next.setPositionX(0.f);
    }
}

// Makes `pieces` the driven set; it must not be empty and its first piece must be live. stepRoad()
// already laid the set out early in the last repetition, and the old pieces have not moved since,
// so it lands on the same spot. The old end is read first, because activeYolSet and sonYol are
// then overwritten.
void YolManager2::setActive(const std::vector<ObjRef>& pieces) {
    const float endZ = activeYolSet[static_cast<size_t>(sonYol)]->transform.position().z;
    Transform& first = pieces[0]->transform;
    first.setPositionX(0.f);
    first.setPositionZ(endZ + yollarArasiFark);
    activeYolSet = pieces;
    activeYol = 0;
    sonYol = static_cast<int>(activeYolSet.size()) - 1;
    initYol(activeYolSet);
}

void YolManager2::onFixedUpdate() {
    if (!ready_) return;
    if (!cameraTransform) {
        cameraTransform = world().findWithTag("MainCamera");
        if (!cameraTransform) {
            if (!warnedNoCamera_) log::error("YolManager2: the scene has no camera tagged \"MainCamera\"");
            warnedNoCamera_ = true;
            return;
        }
    }
    const float camZ = cameraTransform->transform.position().z;
    stepRoad(camZ);
    if (!ready_) return;
    if (snowOn || rainOn) stepWeather(camZ);
    if (rainOn) stepThunder();
}

// Handles at most one passed piece per call, so after a long jump of the camera the road catches
// up over the next steps. Example with repetitions left: pieces at z 0, 100 and 200, piece length
// 100, yolFarkToPass 60. At camera z 60 piece 0 goes to 300, sonYol becomes 0 and activeYol 1; the
// next move comes at 160.
void YolManager2::stepRoad(float camZ) {
    for (auto& p : activeYolSet)
        if (!p) {
            fail("a road piece was destroyed during the run");
            return;
        }
    const int count = static_cast<int>(activeYolSet.size());
    // The positions are fields a script may set: one out of its range stops the road with a
    // message rather than reading past the sets and pieces.
    const int sets = static_cast<int>(yolSetleri.size());
    if (count == 0 || activeYolSetNo < 0 || activeYolSetNo >= sets || activeYol < 0 || activeYol >= count ||
        sonYol < 0 || sonYol >= count || static_cast<size_t>(activeYolSetNo) >= yolRepeats.size()) {
        fail("road position out of range (activeYolSetNo " + std::to_string(activeYolSetNo) + " of " +
             std::to_string(sets) + " sets, activeYol " + std::to_string(activeYol) + " and sonYol " +
             std::to_string(sonYol) + " of " + std::to_string(count) + " pieces)");
        return;
    }
    GameObject* nearest = activeYolSet[static_cast<size_t>(activeYol)].get();
    if (camZ < nearest->transform.position().z + yolFarkToPass) return;

    // curYolRepeat counts from 1, so with a repeat count of 3 the pieces are moved ahead in rounds
    // 1 and 2 and stay put in round 3.
    if (curYolRepeat == yolRepeats[static_cast<size_t>(activeYolSetNo)]) {
        // Last time through this set: its pieces stay behind, the next set is laid out ahead.
        if (activeYol == 0) {
            // Done at the first piece of the round, so the new set is in place while the rest of
            // the old one is still to be driven.
            nextActiveYolSetNo = activeYolSetNo + 1 >= static_cast<int>(yolSetleri.size()) ? 0 : activeYolSetNo + 1;
            nextActiveYolSet = piecesOf(nextActiveYolSetNo);
            if (nextActiveYolSet.empty() || !nextActiveYolSet[0]) {
                fail("road set " + std::to_string(nextActiveYolSetNo) + " has no pieces to lay out");
                return;
            }
            Transform& first = nextActiveYolSet[0]->transform;
            first.setPositionX(0.f);
            first.setPositionZ(activeYolSet[static_cast<size_t>(sonYol)]->transform.position().z + yollarArasiFark);
            initYol(nextActiveYolSet);
        } else if (isNight && activeYol == 1) {
            // Draws fresh cars once per set, when the second piece of its last round is passed; a
            // one-piece set never gets here.
            initNightCars();
        }
    } else {
        // sonYol still names the old end here, so it may only move on after this line. The piece
        // being moved is the one after sonYol in ring order, which makes it the new end.
        nearest->transform.setPositionZ(activeYolSet[static_cast<size_t>(sonYol)]->transform.position().z +
                                        yollarArasiFark);
        sonYol = sonYol + 1 >= count ? 0 : sonYol + 1;
    }

    activeYol += 1;
    if (activeYol >= count) {
        activeYol = 0;
        curYolRepeat += 1;
        if (curYolRepeat > yolRepeats[static_cast<size_t>(activeYolSetNo)]) {
            curYolRepeat = 1;
            activeYolSetNo = activeYolSetNo + 1 >= static_cast<int>(yolSetleri.size()) ? 0 : activeYolSetNo + 1;
            auto next = piecesOf(activeYolSetNo);
            if (next.empty() || !next[0]) {
                fail("road set " + std::to_string(activeYolSetNo) + " has no pieces to lay out");
                return;
            }
            setActive(next);
        }
    }
}

// The two emitters leapfrog: from z 0 and 100, with piece length 100 and yolFarkToPass 60, the
// first jumps to 200 once the camera reaches 60, and the second is then the nearer one. If the
// emitters could not be created the list is empty and nothing moves.
void YolManager2::stepWeather(float camZ) {
    if (fxParticles.size() != 2 || !fxParticles[0] || !fxParticles[1]) return;
    if (activefxNo != 0 && activefxNo != 1) activefxNo = 0;  // a script may set it to anything
    GameObject* near = fxParticles[static_cast<size_t>(activefxNo)].get();
    GameObject* other = fxParticles[static_cast<size_t>(1 - activefxNo)].get();
    if (camZ < near->transform.position().z + yolFarkToPass) return;
    near->transform.setPositionZ(other->transform.position().z + yollarArasiFark);
    activefxNo = 1 - activefxNo;
}

void YolManager2::stepThunder() {
    thunderTimer += Time::deltaTime();
    if (thunderTimer > thunderInterval) {
        startRoutine(waitAndPlayThunderSound());
        thunderTimer = 0.f;
        // The interval set beforehand is only the first wait; each strike draws the next. The
        // integer range leaves out its upper end, so the + 1 lets THUNDER_MAX_SECONDS come up too.
        thunderInterval = static_cast<float>(Random::range(THUNDER_MIN_SECONDS, THUNDER_MAX_SECONDS + 1));
    }
}

// The strike lights the sky at once; its clap follows after the delay.
Routine YolManager2::lightningFlash() {
    // (flash strength 0..1, seconds it holds): a bright strike, a flicker, a second strike
    static constexpr std::pair<float, float> kStrike[] = {{1.f, 0.07f}, {0.15f, 0.06f}, {0.75f, 0.09f}};
    for (auto [strength, seconds] : kStrike) {
        if (RenderSettings* sky = RenderSettings::current()) sky->lightningFlash = strength;
        co_await WaitSeconds(seconds);
    }
    const double start = Time::time();
    while (true) {
        // Falls in a straight line from 1 to 0 over LIGHTNING_FADE. The factor 0.75 below is the
        // strength of the last strike, so the fade starts without a jump; halfway through, the
        // flash is at 0.375.
        const float left = 1.f - static_cast<float>((Time::time() - start) / LIGHTNING_FADE);
        RenderSettings* sky = RenderSettings::current();
        if (sky) sky->lightningFlash = std::max(0.f, 0.75f * left);
        // Left only after the clamped 0 has been written, so no glow stays in the sky.
        if (left <= 0.f) break;
        co_await NextFrame{};
    }
}

Routine YolManager2::waitAndPlayThunderSound() {
    // Runs alongside, so THUNDER_DELAY counts from the start of the strike and not from the end of
    // the fade.
    startRoutine(lightningFlash());
    co_await WaitSeconds(THUNDER_DELAY);
    if (SoundManager* sm = services().sound()) {
        sm->effects.playRandomThunder();
    } else if (!warnedNoThunder_) {
        warnedNoThunder_ = true;
        log::warn("YolManager2: no \"SoundManager\" in the scene; thunder stays silent");
    }
}

void YolManager2::createWeather(const char* asset, bool keepAssetRotation) {
    Quat rot = identityQuat();
    if (keepAssetRotation) {
        std::string err;
        // An unreadable asset, one without a rotation and one whose rotation fails to decode all
        // give the identity rotation; the reset discards whatever a failed read left in `rot`.
        if (auto j = Assets::readJson(asset, err); j && j->contains("rotation")) {
            FieldContext ctx;
            if (!FieldCodec<Quat>::fromJson((*j)["rotation"], rot, ctx)) rot = identityQuat();
        }
    }
    fxParticles.clear();
    for (int i = 0; i < 2; ++i) {
        GameObject* fx = world().instantiate(asset, Vec3(0.f, WEATHER_HEIGHT, 0.f), rot);
        if (!fx) {
            log::error("YolManager2: weather emitter '{}' could not be created; no weather", asset);
            // Both emitters or none: stepWeather() and initParticlePositions() work only on a
            // pair.
            fxParticles.clear();
            return;
        }
        fxParticles.emplace_back(fx);
    }
    initParticlePositions();
}

void YolManager2::initSnow() { createWeather("particles/snow_low_2", false); }

void YolManager2::initRain() { createWeather("particles/my_rain", true); }

// Sets the emitters above the first two pieces, so they start one piece length apart, the spacing
// stepWeather() keeps up.
void YolManager2::initParticlePositions() {
    if (fxParticles.size() != 2 || activeYolSet.empty()) return;
    for (size_t i = 0; i < 2; ++i) {
        if (!fxParticles[i]) continue;
        Vec3 p;
        if (i < activeYolSet.size()) {
            p = activeYolSet[i]->transform.position();
        } else {  // a one-piece set: the second emitter goes one piece length further on
            p = activeYolSet[0]->transform.position() + Vec3(0.f, 0.f, yollarArasiFark);
        }
        fxParticles[i]->transform.setPosition(Vec3(p.x, WEATHER_HEIGHT, p.z));
    }
}

// Cars not shown are moved away along local z rather than switched off, so showing one takes no
// more than a new position.
void YolManager2::resetNightCarPositions() {
    for (auto* side : {&leftCars, &rightCars})
        for (auto& car : *side)
            if (car) car->transform.setLocalPosition(Vec3(0.f, 0.f, NIGHT_CAR_HIDDEN_Z));
}

// Puts all cars back first, so the ones shown before do not stay out beside the new ones. Each
// side draws on its own; an empty side is skipped, and drawing a car that is gone leaves that side
// without one.
void YolManager2::initNightCars() {
    resetNightCarPositions();
    auto showOne = [](std::vector<ObjRef>& cars, const Vec3& where) {
        if (cars.empty()) return;
        GameObject* car = cars[static_cast<size_t>(Random::range(0, static_cast<int>(cars.size())))].get();
        if (car) car->transform.setLocalPosition(where);
    };
    showOne(leftCars, leftCarPosition);
    showOne(rightCars, rightCarPosition);
}

}  // namespace dravio
