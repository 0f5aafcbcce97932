#pragma once
// YolManager2: makes a handful of road pieces look like an endless straight road. Pieces the
// camera has passed are moved to the far end; the pieces are grouped into sets that are laid
// out a number of times each before the next set (other scenery) follows. It also keeps the
// two weather emitters leap-frogging ahead of the camera, rolls thunder in rain and, at night,
// parks one decorative car on each side of the road.
#include <vector>

#include "engine/core/component.hpp"

namespace dravio {

class YolSet;

class YolManager2 : public Component {
    DRAVIO_COMPONENT(YolManager2)
public:
    // ---- scene data ----
    std::vector<CompRef<YolSet>> yolSetleri;  // in driving order; after the last the first follows
    std::vector<int> yolRepeats;              // per set: laid out this many times in a row (>= 1)
    float yolFarkToPass = 150.f;              // world units the camera must be past a piece's origin
    float yollarArasiFark = 200.f;            // world units from one piece to the next (piece length)
    bool snowOn = false;
    bool rainOn = false;                               // rain brings thunder
    bool isNight = false;                              // shows the night cars
    std::vector<ObjRef> leftCars, rightCars;           // decorative cars, one of each side shown at night
    Vec3 leftCarPosition{0.f}, rightCarPosition{0.f};  // local positions of the shown cars

    // ---- run-time state ----
    int activeYolSetNo = 0;        // index in yolSetleri of the set being driven
    int activeYol = 0;             // nearest piece of that set, the next to be passed
    int sonYol = 0;                // farthest piece of that set, the end of the road
    int curYolRepeat = 1;          // repetition of the set being driven, from 1
    int nextActiveYolSetNo = 0;    // the set laid out ahead during the last repetition
    int activefxNo = 0;            // the weather emitter nearer the camera
    float thunderInterval = 10.f;  // seconds from the last thunder to the next
    float thunderTimer = 0.f;      // seconds since the last thunder

    static constexpr float WEATHER_HEIGHT = 47.f;          // world units: emitters hang this high
    static constexpr float THUNDER_DELAY = 0.75f;          // seconds between the flash and the clap
    static constexpr float LIGHTNING_FADE = 0.35f;         // seconds the sky takes to darken after a strike
    static constexpr int THUNDER_MIN_SECONDS = 4;          // next thunder in 4 ..
    static constexpr int THUNDER_MAX_SECONDS = 19;         // .. 19 whole seconds
    static constexpr float NIGHT_CAR_HIDDEN_Z = -10000.f;  // local z that parks a night car out of sight

    void fields(FieldVisitor& v) override;

    void onCreate() override;
    void onFixedUpdate() override;

    // ---- the road's operations ----
    void initalizeYolParcalari();
    void initYol(const std::vector<ObjRef>& pieces);
    void setActive(const std::vector<ObjRef>& pieces);
    void initSnow();
    void initRain();
    void initParticlePositions();
    void resetNightCarPositions();
    void initNightCars();
    Routine waitAndPlayThunderSound();
    Routine lightningFlash();

    // Read access for the scene's other parts and the tests.
    const std::vector<ObjRef>& getActiveYolSet() const { return activeYolSet; }
    const std::vector<ObjRef>& getFxParticles() const { return fxParticles; }
    GameObject* getCameraTransform() const { return cameraTransform.get(); }
    bool isRunning() const { return ready_; }

private:
    bool checkData();
    std::vector<ObjRef> piecesOf(int setNo) const;
    void stepRoad(float camZ);
    void stepWeather(float camZ);
    void stepThunder();
    void createWeather(const char* asset, bool keepAssetRotation);
    void fail(const std::string& why);

    std::vector<ObjRef> activeYolSet;
    std::vector<ObjRef> nextActiveYolSet;
    std::vector<ObjRef> fxParticles;  // the two weather emitters, when snow or rain is on
    ObjRef cameraTransform;
    bool ready_ = false;  // the data held up at creation; the road is live
    bool warnedNoCamera_ = false;
    bool warnedNoThunder_ = false;
};

}  // namespace dravio
