/*
 * Gives each listed object its first draw early by moving it into view for one short wait and then
 * back. onStart finds the car before it starts the routine, because the routine works out each
 * showing place from it.
 */
#include "game/flow/warm_up_graphics.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/car/car_mover.hpp"

namespace dravio {

DRAVIO_REGISTER_COMPONENT(WarmUpGraphics);

void WarmUpGraphics::fields(FieldVisitor& v) {
    v("objects", objects).unit("objects").about("models and effects drawn once beside the car at the start of a run");
    v("sideX", sideX).unit("world units").range(-1000, 1000).about("x at which each object is shown");
    v("aheadZ", aheadZ)
        .unit("world units")
        .range(-1000, 1500)
        .about("how far ahead of the car each object is shown (0: beside it)");
    v("carMover", carMover).unit("component").about("the player car's CarMover (the object tagged \"body\")");
    v("shownCount", shownCount).unit("count").range(0, 1000000).about("objects shown and put back so far");
    v("finished", finished).about("every object has been shown once");
}

void WarmUpGraphics::onStart() {
    GameObject* body = world().findWithTag("body");
    carMover.reset(body ? body->getComponent<CarMover>() : nullptr);
    startRoutine(showEachOnce());
}

Routine WarmUpGraphics::showEachOnce() {
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject* go = objects[i].get();
        if (!go) continue;  // gone since the scene loaded: nothing to draw
        const Vec3 home = go->transform.position();
        // Without a car (a scene under test) the object is shown where the car would start.
        const float z = (carMover ? carMover->getPosZ() : 0.f) + aheadZ;
        // Worked out anew for each object, as the car may move during the waits: with the car at z
        // 40, aheadZ 30 and sideX 10, the object shows at x 10, z 70.
        go->transform.setPosition(Vec3(sideX, home.y, z));
        co_await WaitSeconds(kShowSeconds);
        // Looked up again, since the object may be destroyed during the wait. It is counted even
        // so, unlike one that was gone before its turn.
        if (GameObject* still = objects[i].get()) still->transform.setPosition(home);
        ++shownCount;
    }
    finished = true;
}

}  // namespace dravio
