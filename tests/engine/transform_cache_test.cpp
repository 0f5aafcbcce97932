// The kept world matrices and active-in-hierarchy flags: a change anywhere up the tree reaches
// every object below it, and nothing else is worked out again.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.hpp"
#include "engine_fixture.hpp"

namespace dravio::test {
namespace {

// The world matrix worked out from scratch, parent by parent.
Mat4 fresh(const Transform& t) { return t.parent() ? fresh(*t.parent()) * t.localMatrix() : t.localMatrix(); }

::testing::AssertionResult sameMatrix(const Mat4& a, const Mat4& b) {
    // Indexed by column first, as glm stores its matrices, so column 3 holds the position. The
    // tolerance is absolute, not relative to the size of the entry.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > 1e-4f)
                return ::testing::AssertionFailure()
                       << "differs at [" << c << "][" << r << "]: " << a[c][r] << " vs " << b[c][r];
    return ::testing::AssertionSuccess();
}

// A chain root > mid > leaf, and a bystander beside it.
struct Tree {
    // The tree is owned by the world; these pointers stay usable while the objects are not
    // destroyed.
    GameObject *root, *mid, *leaf, *other;
    explicit Tree(World& w) {
        root = w.create("Root");
        mid = w.create("Mid", root);
        leaf = w.create("Leaf", mid);
        other = w.create("Other");
        root->transform.setLocalPosition(Vec3(1, 2, 3));
        mid->transform.setLocalEulerAngles(Vec3(0, 30, 0));
        mid->transform.setLocalPosition(Vec3(0, 0, 5));
        leaf->transform.setLocalScale(Vec3(2, 1, 1));
        // The leaf stands off its parent's origin, so turning mid or root moves it as well as
        // turning it.
        leaf->transform.setLocalPosition(Vec3(1, 0, 0));
        other->transform.setLocalPosition(Vec3(-7, 0, 0));
    }
};

// The name becomes part of the test's name, so it has to be plain letters and digits.
struct Change {
    const char* name;
    std::function<void(Tree&)> apply;  // changes something above the leaf
};

class WorldMatrixCache : public EngineTest, public ::testing::WithParamInterface<Change> {};

TEST_P(WorldMatrixCache, AChangeAboveReachesTheLeaf) {
    Tree t(w());
    // This read is what fills the kept matrix. Without it the read after the change would work
    // everything out for the first time and would agree with fresh() even if no change were ever
    // passed down.
    const Mat4 before = t.leaf->transform.localToWorld();  // kept from here on
    ASSERT_TRUE(sameMatrix(before, fresh(t.leaf->transform)));
    // The version stands for the matrix without comparing it: it must differ after a change and,
    // as a later test checks, stay the same without one.
    const uint32_t version = t.leaf->transform.worldVersion();
    GetParam().apply(t);
    EXPECT_TRUE(sameMatrix(t.leaf->transform.localToWorld(), fresh(t.leaf->transform)));
    // Guards the case itself: a change that left the leaf in place would pass the comparison above
    // with a stale matrix.
    EXPECT_FALSE(sameMatrix(t.leaf->transform.localToWorld(), before)) << "the change moves the leaf";
    EXPECT_NE(t.leaf->transform.worldVersion(), version);
    // World values read through the parents agree with the matrix.
    EXPECT_NEAR(glm::distance(t.leaf->transform.position(), Vec3(fresh(t.leaf->transform)[3])), 0.f, 1e-4f);
}

// The cases cover local setters, world setters, which must convert through the parent, and a new
// parent. With false, setParent keeps mid's local values, so the whole branch jumps to beside
// Other at x -7.
INSTANTIATE_TEST_SUITE_P(
    Changes, WorldMatrixCache,
    ::testing::Values(
        Change{"RootMoves", [](Tree& t) { t.root->transform.setLocalPosition(Vec3(9, 0, 0)); }},
        Change{"RootTurns", [](Tree& t) { t.root->transform.setLocalRotation(quatFromEuler(Vec3(0, 90, 0))); }},
        Change{"RootGrows", [](Tree& t) { t.root->transform.setLocalScale(Vec3(3)); }},
        Change{"MidPlacedInTheWorld", [](Tree& t) { t.mid->transform.setPosition(Vec3(0, 4, 0)); }},
        Change{"MidTurnedInTheWorld", [](Tree& t) { t.mid->transform.setRotation(quatFromEuler(Vec3(10, 0, 0))); }},
        Change{"MidEulerAngles", [](Tree& t) { t.mid->transform.setLocalEulerAngles(Vec3(0, -45, 0)); }},
        Change{"MidTranslated", [](Tree& t) { t.mid->transform.translate(Vec3(0, 0, 2)); }},
        Change{"MidMovedUnderAnotherParent", [](Tree& t) { t.mid->transform.setParent(&t.other->transform, false); }},
        Change{"LeafItselfMoves", [](Tree& t) { t.leaf->transform.setPositionX(40); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, StillObjectsKeepTheirWorldMatrix) {
    Tree t(w());
    // Both versions are taken before any frame runs, so a frame that needlessly marked transforms
    // as changed would be caught.
    const uint32_t leaf = t.leaf->transform.worldVersion(), other = t.other->transform.worldVersion();
    engine->runFrames(3);
    t.other->transform.setLocalPosition(Vec3(0, 1, 0));  // a bystander moving changes nothing here
    EXPECT_EQ(t.leaf->transform.worldVersion(), leaf);
    EXPECT_NE(t.other->transform.worldVersion(), other);
    // Re-parenting with the world placement kept: the same place, under a new parent.
    const Vec3 at = t.leaf->transform.position();
    // With true the world place is kept and the local values are worked out anew against the new
    // parent, the opposite of the false used in the cases above.
    t.leaf->transform.setParent(&t.other->transform, true);
    EXPECT_NEAR(glm::distance(Vec3(t.leaf->transform.localToWorld()[3]), at), 0.f, 1e-4f);
    t.other->transform.setLocalPosition(Vec3(0, 11, 0));
    // Other goes from y 1 to y 11, so the leaf must rise by exactly that 10.
    EXPECT_NEAR(t.leaf->transform.position().y - at.y, 10.f, 1e-4f) << "the new parent carries it";
    // The former parent is moved far down. A leaf still listed among its children would follow, or
    // be marked as changed and end up elsewhere.
    t.mid->transform.setLocalPosition(Vec3(0, -50, 0));
    EXPECT_NEAR(t.leaf->transform.position().y - at.y, 10.f, 1e-4f) << "the old one no longer does";
}

// One run of steps in which each relies on the flags left by the earlier ones: root is off from
// the start until it is switched on near the end, and other is switched off halfway. Inserting a
// step changes what the later ones mean.
TEST_F(EngineTest, ActiveInHierarchyFollowsFlagsAndParents) {
    Tree t(w());
    EXPECT_TRUE(t.leaf->activeInHierarchy());  // kept from here on
    t.root->setActive(false);
    EXPECT_FALSE(t.leaf->activeInHierarchy());
    EXPECT_FALSE(t.mid->activeInHierarchy());
    EXPECT_TRUE(t.other->activeInHierarchy());
    // Nothing changes on mid or leaf themselves; the new parent alone turns the kept flag of the
    // leaf, one level further down, back to true.
    t.mid->setParent(t.other);  // out from under the inactive root
    EXPECT_TRUE(t.leaf->activeInHierarchy());
    t.other->setActive(false);
    EXPECT_FALSE(t.leaf->activeInHierarchy());
    t.leaf->setParent(nullptr);
    EXPECT_TRUE(t.leaf->activeInHierarchy()) << "a root is as active as its own flag";
    // Root is still off, so attaching a leaf that was active on its own must switch it off at
    // once.
    t.leaf->setParent(t.root);
    EXPECT_FALSE(t.leaf->activeInHierarchy());
    t.root->setActive(true);
    EXPECT_TRUE(t.leaf->activeInHierarchy());
    t.leaf->setActive(false);
    EXPECT_FALSE(t.leaf->activeInHierarchy());
    // The flag passes downwards only: a child that is switched off leaves its parents active.
    EXPECT_TRUE(t.root->activeInHierarchy());
}

}  // namespace
}  // namespace dravio::test
