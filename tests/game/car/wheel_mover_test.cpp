// Wheels and shadow follow the leaning body along the road without leaning with it.
#include <gtest/gtest.h>

#include "../world/world_fixture.hpp"
#include "car_fixture.hpp"
#include "game/car/shadow_mover.hpp"
#include "game/car/wheel_mover.hpp"

namespace dravio::test {
namespace {

// A car built by hand: the body stands one unit above the road and carries the dummies, while the
// wheel holders and the shadow are its siblings under the car. Moving the body therefore moves the
// dummies directly, but the holders and the shadow only through the movers.
class Wheels : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        car = w().create("car");
        // The car stays off until every part exists and WheelMover has been added, so the
        // component wakes with a complete car around it.
        car->setActive(false);
        body = w().create("body", car);
        body->transform.setLocalPosition(Vec3(0, 1, 0));
        const char* corners[] = {"front_left", "front_right", "rear_left", "rear_right"};
        const char* models[] = {"wheel_FL", "wheel_FR", "wheel_RL", "wheel_RR"};
        const Vec3 at[] = {{-3, 0, 5}, {3, 0, 5}, {-3, 0, -5}, {3, 0, -5}};
        for (int i = 0; i < 4; ++i) {
            // The body's height of 1 is taken off again, so each dummy starts at the same world
            // position as its holder. For the front left, (-3, -1, 5) under a body at (0, 1, 0)
            // gives (-3, 0, 5).
            w().create(std::string(corners[i]) + "_dummy", body)->transform.setLocalPosition(at[i] - Vec3(0, 1, 0));
            GameObject* holder = w().create(corners[i], car);
            holder->transform.setLocalPosition(at[i]);
            w().create(models[i], holder)->transform.setLocalPosition(Vec3(0, 0.6f, 0));
        }
        w().create("shadow_dummy", body)->transform.setLocalPosition(Vec3(0, -1, 0));
        GameObject* shadow = w().create("shadow_car", car);
        shadow->transform.setLocalPosition(Vec3(0, 0.05f, 0));
        shadow->transform.setLocalEulerAngles(Vec3(-4, 0, 0));  // a slight tilt of its own
        car->addComponent<WheelMover>();
        car->setActive(true);
        engine->frame();
    }
    GameObject* car = nullptr;
    GameObject* body = nullptr;
};

TEST_F(Wheels, FollowTheBodyDownTheRoadWithoutLeaningWithIt) {
    body->transform.setLocalPosition(Vec3(4, 1, 120));
    body->transform.setLocalEulerAngles(Vec3(0, 6, 8));  // turning and leaning to the left
    engine->frame();

    for (const char* c : {"front_left", "front_right", "rear_left", "rear_right"}) {
        const Vec3 dummy = w().find(std::string(c) + "_dummy")->transform.position();
        const Transform& holder = w().find(c)->transform;
        EXPECT_NEAR(holder.position().z, dummy.z, 1e-4f) << c;
        EXPECT_NEAR(holder.position().y, 0.f, 1e-4f) << c << " stays on the road";
        // These are the z components of quaternions, not degrees. They grow with the roll angle
        // over the small range used here, so a smaller value means less lean.
        EXPECT_LT(std::fabs(holder.rotation().z), std::fabs(body->transform.rotation().z)) << c << " leans less";
    }
    const Quat lean = body->transform.rotation();
    // The sign decides which side is the outer one: with a positive z it is the left. A roll of 8
    // degrees with a yaw of 6 gives about 0.070, so the front left wheel steps out by 2 * 0.070,
    // or about 0.14 units, and the front right not at all.
    ASSERT_GT(lean.z, 0.f);
    EXPECT_NEAR(w().find("front_left")->transform.position().x,
                w().find("front_left_dummy")->transform.position().x + 2.f * lean.z, 1e-3f)
        << "the outer front wheel steps out";
    EXPECT_NEAR(w().find("front_right")->transform.position().x, w().find("front_right_dummy")->transform.position().x,
                1e-3f);
    // The y component for 6 degrees of yaw is about 0.052, so the bound of 0.078 asks for a
    // steering angle of roughly 9 degrees.
    EXPECT_GT(w().find("front_left")->transform.rotation().y, lean.y * 1.5f)
        << "front wheels steer further than the body";
    // The dummy has no rotation of its own and so carries the body's. Its z of about 0.070 lowers
    // the wheel model inside its holder from 0.6 to about 0.25.
    EXPECT_NEAR(w().find("wheel_FL")->transform.localPosition().y,
                0.6f - 5.f * w().find("front_right_dummy")->transform.rotation().z, 1e-4f)
        << "the spring on the loaded side";

    const Transform& shadow = w().find("shadow_car")->transform;
    const Transform& mark = w().find("shadow_dummy")->transform;
    EXPECT_NEAR(shadow.position().x, mark.position().x, 1e-4f);
    EXPECT_NEAR(shadow.position().z, mark.position().z, 1e-4f);
    EXPECT_NEAR(shadow.position().y, 0.05f, 1e-4f);
    // The shadow's own tilt of -4 degrees reads back as 356. Yaw and roll do come from the body,
    // unlike the pitch and the height.
    const Vec3 e = shadow.eulerAngles();
    EXPECT_NEAR(e.x, 356.f, 0.01f) << "the shadow keeps its own pitch";
    EXPECT_NEAR(e.y, 6.f, 0.01f);
    EXPECT_NEAR(e.z, 8.f, 0.01f);
}

// The component goes on an object without any child parts, and two frames must leave that object
// at the origin.
TEST_F(Wheels, MissingPartsAreReportedAndNothingMoves) {
    GameObject* bare = w().create("bare");
    bare->addComponent<WheelMover>();
    engine->runFrames(2);
    EXPECT_EQ(bare->transform.position(), Vec3(0.f));
}

TEST_F(Wheels, LightPoolSlidesUnderItsMarkerKeepingHeightAndPitch) {
    GameObject* marker = w().create("marker", body);
    marker->transform.setLocalPosition(Vec3(0, 0, 30));
    GameObject* pool = w().create("light_ground");
    // The pool is placed and given its marker while switched off, so ShadowMover wakes with the
    // target, height and pitch it has to work from. It has no parent, so it follows the marker
    // through the mover alone.
    pool->setActive(false);
    pool->transform.setPosition(Vec3(0, 0.1f, 30));
    pool->transform.setEulerAngles(Vec3(90, 0, 0));
    pool->addComponent<ShadowMover>()->dummyToFollow = marker;
    pool->setActive(true);
    engine->frame();
    body->transform.setLocalPosition(Vec3(-6, 1, 50));
    // With the marker 30 units ahead of the body, 12 degrees of pitch shift it by about 6 units in
    // height and bring it to about 29 units ahead. The pool must take over the new x and z but
    // neither the height change nor the pitch.
    body->transform.setLocalEulerAngles(Vec3(12, 0, 0));  // nose down under braking
    engine->frame();
    EXPECT_NEAR(pool->transform.position().x, marker->transform.position().x, 1e-4f);
    EXPECT_NEAR(pool->transform.position().z, marker->transform.position().z, 1e-4f);
    EXPECT_NEAR(pool->transform.position().y, 0.1f, 1e-5f);
    EXPECT_NEAR(pool->transform.eulerAngles().x, 90.f, 0.01f);
}

// The real car: the wheel holders and the shadow sit under the body as it is after this frame's
// move, not where it was a frame before (up to 0.84 units in a lane change).
class WheelsOnADrivingCar : public CarTest {
protected:
    // A car as its template builds it: the WheelMover on the root, the CarMover on the body.
    CarMover* buildCar() {
        GameObject* root = w().create("car");
        root->setActive(false);
        GameObject* body = w().create("body", root);
        body->tag = "body";
        const char* corners[] = {"front_left", "front_right", "rear_left", "rear_right"};
        const char* models[] = {"wheel_FL", "wheel_FR", "wheel_RL", "wheel_RR"};
        const Vec3 at[] = {{-3, 0, 5}, {3, 0, 5}, {-3, 0, -5}, {3, 0, -5}};
        for (int i = 0; i < 4; ++i) {
            // The body sits at the origin here, so the dummies take the corner positions as they
            // are, without the height correction used for the hand-built car above.
            w().create(std::string(corners[i]) + "_dummy", body)->transform.setLocalPosition(at[i]);
            GameObject* holder = w().create(corners[i], root);
            holder->transform.setLocalPosition(at[i]);
            w().create(models[i], holder)->transform.setLocalPosition(Vec3(0, 0.6f, 0));
        }
        w().create("shadow_dummy", body);
        w().create("shadow_car", root)->transform.setLocalPosition(Vec3(0, 0.05f, 0));
        // This order is the hard case: wheels placed strictly in scene order would be set before
        // the body has moved, and would trail it by one frame.
        root->addComponent<WheelMover>();  // on the car's root, ahead of the body in the scene
        // Set before the CarMover is created, because the car's figures, such as its top speed,
        // are derived from this static value.
        GameStateManager::carSpeed = 115.f;
        auto* car = body->addComponent<CarMover>();
        root->setActive(true);
        engine->frame();
        return car;
    }
    // Signed sideways distance from a wheel holder to its dummy, which is zero when the holder
    // sits right under it.
    float gapX(const char* c) {
        return w().find(c)->transform.position().x - w().find(std::string(c) + "_dummy")->transform.position().x;
    }
};

TEST_F(WheelsOnADrivingCar, FollowTheBodyOfTheSameFrame) {
    CarMover* car = buildCar();
    GameStateManager::controllerMode = ControllerMode::DIGITAL;
    car->setRightPressed(true);
    float widest = 0.f;
    for (int i = 0; i < 40; ++i) {
        const float x0 = car->getPosX();
        engine->frame();
        widest = std::max(widest, car->getPosX() - x0);
        // Only the rear wheels are compared in x, since a front wheel may step out sideways when
        // the body leans. The front left one is checked along the road instead.
        for (const char* c : {"rear_left", "rear_right"})
            ASSERT_NEAR(w().find(c)->transform.position().x,
                        w().find(std::string(c) + "_dummy")->transform.position().x, 1e-3f)
                << c << ", frame " << i;
        ASSERT_NEAR(w().find("front_left")->transform.position().z,
                    w().find("front_left_dummy")->transform.position().z, 1e-3f)
            << "frame " << i;
        ASSERT_NEAR(w().find("shadow_car")->transform.position().x, w().find("shadow_dummy")->transform.position().x,
                    1e-3f)
            << "frame " << i;
        ASSERT_NEAR(w().find("shadow_car")->transform.position().z, w().find("shadow_dummy")->transform.position().z,
                    1e-3f)
            << "frame " << i;
    }
    // This keeps the checks above meaningful: if the body hardly moved, wheels lagging by a frame
    // would still pass the 0.001 tolerance.
    EXPECT_GT(widest, 0.8f) << "full lock moves the body 0.84 units a frame";
}

TEST_F(WheelsOnADrivingCar, FollowByThemselvesWhileTheCarIsStopped) {
    CarMover* car = buildCar();
    // With the CarMover off, nothing in its update can place the wheels, so WheelMover has to pick
    // up the moved body by itself within one frame.
    car->setEnabled(false);  // as after a crash, when something else moves the body
    car->transform().setPositionX(7.f);
    engine->frame();
    EXPECT_NEAR(gapX("rear_left"), 0.f, 1e-3f);
    EXPECT_NEAR(gapX("rear_right"), 0.f, 1e-3f);
}

}  // namespace
}  // namespace dravio::test
