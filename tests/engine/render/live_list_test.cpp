// The live lists keep creation order through any removals, before and after the list closes
// its gaps, and a second removal of the same one changes nothing.
#include "engine/render/live_list.hpp"

#include <gtest/gtest.h>

namespace dravio::test {
namespace {

struct Item {
    int id;
};
using Items = LiveList<Item>;

std::vector<int> ids() {
    std::vector<int> out;
    for (Item* i : Items::items()) out.push_back(i->id);
    return out;
}

TEST(LiveList, KeepsCreationOrderThroughRemovals) {
    Item a{1}, b{2}, c{3}, d{4}, e{5}, f{6};
    for (Item* i : {&a, &b, &c, &d, &e}) Items::add(i);
    Items::remove(&b);
    Items::remove(&d);
    EXPECT_EQ(ids(), (std::vector<int>{1, 3, 5}));
    // After the gaps are closed, each one is still found where it now is.
    Items::add(&f);
    Items::remove(&e);
    Items::remove(&e);  // already gone
    EXPECT_EQ(ids(), (std::vector<int>{1, 3, 6}));
    Items::remove(&a);
    Items::remove(&f);
    Items::add(&b);
    EXPECT_EQ(ids(), (std::vector<int>{3, 2}));
    Items::remove(&c);
    Items::remove(&b);
    EXPECT_TRUE(Items::items().empty());
}

}  // namespace
}  // namespace dravio::test
