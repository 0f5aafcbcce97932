// Trigger volumes: begin, continue every step, end on moving away, disabling or deactivating.
#include "engine/physics/box_collider.hpp"
#include "engine_fixture.hpp"

namespace dravio::test {
namespace {

// Writes contacts down as text in the order they arrive, so a test can compare the whole sequence
// at once. Only the begin entry carries the parent's name.
class ContactLog : public Component {
    DRAVIO_COMPONENT(ContactLog)
public:
    std::vector<std::string> events;
    void onTriggerEnter(const TriggerContact& c) override { events.push_back("begin " + c.otherTag + parentOf(c)); }
    void onTriggerStay(const TriggerContact& c) override { events.push_back("stay " + c.otherTag); }
    void onTriggerExit(const TriggerContact& c) override { events.push_back("end " + c.otherTag); }

private:
    // A root object has no parent, so the pointer is checked and the entry then ends after the
    // tag.
    static std::string parentOf(const TriggerContact& c) { return c.otherParent ? " of " + c.otherParent->name : ""; }
};

class Triggers : public EngineTest {
protected:
    void SetUp() override {
        // The frame is as long as the fixed step, so one frame gives at most one event per box and
        // the events can be counted in frames.
        EngineOptions o = options(0.02);  // one physics step per frame
        o.triggers = true;
        boot(std::move(o));
        body = w().create("body");
        body->tag = "body";
        bodyBox = body->addComponent<BoxCollider>();
        bodyBox->size = Vec3(2, 2, 4);
        bodyLog = body->addComponent<ContactLog>();
        traffic = w().create("traffic");
        traffic->transform.setPosition(Vec3(0, 0, 10));
        // The volume is a child with no offset of its own. It stands where traffic stands,
        // covering z 9 to 11, and switching traffic off reaches it.
        volume = w().create("back", traffic);
        volume->tag = "back_trigger";
        volumeBox = volume->addComponent<BoxCollider>();
        volumeBox->size = Vec3(2, 2, 2);
        volumeLog = volume->addComponent<ContactLog>();
    }
    GameObject *body, *traffic, *volume;
    BoxCollider *bodyBox, *volumeBox;
    ContactLog *bodyLog, *volumeLog;
};

TEST_F(Triggers, BeginContinueEndWithTagAndParent) {
    engine->frame();
    EXPECT_TRUE(bodyLog->events.empty());
    body->transform.setPosition(Vec3(0, 0, 8));  // body reaches z 10, the volume starts at 9
    // The first step in contact gives begin without stay; the second gives stay. After the move
    // away, the first step gives end and the next must add nothing.
    engine->frame();
    engine->frame();
    body->transform.setPosition(Vec3(0, 0, 0));
    engine->frame();
    engine->frame();
    EXPECT_EQ(bodyLog->events,
              (std::vector<std::string>{"begin back_trigger of traffic", "stay back_trigger", "end back_trigger"}));
    EXPECT_EQ(volumeLog->events, (std::vector<std::string>{"begin body", "stay body", "end body"}));
}

TEST_F(Triggers, DisablingOrDeactivatingEndsTheContact) {
    body->transform.setPosition(Vec3(0, 0, 9));
    engine->frame();
    // Nothing moves in this test. The contact ends because a box stops taking part, and it begins
    // afresh, not with stay, once the box is back.
    volumeBox->setEnabled(false);
    engine->frame();
    volumeBox->setEnabled(true);
    engine->frame();
    traffic->setActive(false);
    engine->frame();
    // Read from the body's log, since the body stays active throughout and must still be told that
    // the other side has gone.
    EXPECT_EQ(bodyLog->events, (std::vector<std::string>{"begin back_trigger of traffic", "end back_trigger",
                                                         "begin back_trigger of traffic", "end back_trigger"}));
}

TEST_F(Triggers, TwoSolidBoxesRaiseNothingAndScaleCounts) {
    bodyBox->isTrigger = false;
    volumeBox->isTrigger = false;
    body->transform.setPosition(Vec3(0, 0, 9));
    engine->frame();
    EXPECT_TRUE(bodyLog->events.empty());
    // One trigger in the pair is enough to raise events; the body's box stays solid from here on.
    volumeBox->isTrigger = true;
    body->transform.setPosition(Vec3(0, 0, 6.5f));  // 1.5 short of the volume...
    engine->frame();
    EXPECT_TRUE(bodyLog->events.empty());
    // At z 6.5 the body ends at 8.5. Four times as long, the volume covers z 6 to 14 instead of 9
    // to 11 and so takes it in.
    volume->transform.setLocalScale(Vec3(1, 1, 4));  // ...until the volume is stretched
    engine->frame();
    EXPECT_EQ(bodyLog->events.size(), 1u);
}

// The body's transform stays put after the first line, so overlap has to be worked out from the
// current size and centre. A check made only after movement would miss these changes.
TEST_F(Triggers, ABoxResizedOrRecentredWhereItStandsCounts) {
    body->transform.setPosition(Vec3(0, 0, 6.5f));  // 1.5 short of the volume
    engine->frame();
    bodyBox->size = Vec3(2, 2, 7.5f);  // reaches z 10.25
    engine->frame();
    bodyBox->size = Vec3(2, 2, 4);
    engine->frame();
    // The box now covers z 6.5 to 10.5 and meets the volume again, with its size unchanged.
    bodyBox->center = Vec3(0, 0, 2);  // the same box, two ahead
    engine->frame();
    EXPECT_EQ(bodyLog->events, (std::vector<std::string>{"begin back_trigger of traffic", "end back_trigger",
                                                         "begin back_trigger of traffic"}));
}

}  // namespace
}  // namespace dravio::test
