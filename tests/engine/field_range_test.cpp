// Values written into declared fields from outside (scene files, templates, the automation
// `set`) are refused when they are not finite, do not fit the field's type or leave its
// declared range; the field keeps what it had and one warning says why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "../param_names.hpp"
#include "../platform/log_capture.hpp"
#include "engine/automation/paths.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/world.hpp"
#include "engine_fixture.hpp"

namespace dravio::test {
namespace {

using ::testing::HasSubstr;

// One of each kind of checked field, with and without a declared range.
struct Sample {
    // The starting values matter: a refused write must leave them in place, so the refused cases
    // below expect 10.0, 1.0, 5 and so on.
    float speed = 10.f;                  // 0..400
    float free = 1.f;                    // any finite float
    int count = 5;                       // 0..1000
    int raw = 7;                         // any int
    int64_t big = 1;                     // any int64
    uint8_t small = 3;                   // any uint8
    Vec3 size{1.f};                      // each 0..100
    std::vector<float> lanes{1.f, 2.f};  // each -50..50

    // The limits that set() enforces are declared here through range(). `free`, `raw`, `big` and
    // `small` declare none and are held just to what their type can store.
    void fields(FieldVisitor& v) {
        v("speed", speed).unit("speed units").range(0, 400).about("current speed");
        v("free", free);
        v("count", count).range(0, 1000);
        v("raw", raw);
        v("big", big);
        v("small", small);
        v("size", size).range(0, 100);
        v("lanes", lanes).range(-50, 50);
    }
};

struct WriteCase {
    const char* field;
    // Kept as text so that integers past int64 and exponent forms reach the JSON parser as
    // written.
    const char* value;  // JSON text
    bool accepted;
    const char* result;  // JSON text of the field afterwards
};

// GoogleTest finds this overload through the namespace of WriteCase and prints a case as "speed =
// 400.5" instead of its raw bytes.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.field << " = " << c.value; }

class FieldWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(FieldWrite, AcceptsInRangeValuesAndKeepsTheOldValueOtherwise) {
    const WriteCase& c = GetParam();
    Sample s;
    FieldContext ctx;
    bool ok = false;
    Json after;
    // The finder calls this when Sample::fields reaches the named field. The write and the
    // read-back both happen here, where the field access is at hand.
    FieldFinder finder(c.field, [&](FieldAccess& f) {
        ok = f.set(Json::parse(c.value), ctx);
        after = f.get();
    });
    s.fields(finder);
    // Shows that the callback ran; with a misspelt field name `ok` and `after` would still hold
    // their starting values.
    ASSERT_TRUE(finder.found());
    EXPECT_EQ(ok, c.accepted) << ctx.error;
    EXPECT_EQ(ctx.refused, !c.accepted);
    EXPECT_EQ(after, Json::parse(c.result));
    if (!c.accepted) {
        // Writing 1001 to count, for example, must give a message containing "kept 5"; a refused
        // list is quoted whole, as in "kept [1.0,2.0]".
        EXPECT_THAT(ctx.error, HasSubstr("kept " + Json::parse(c.result).dump()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, FieldWrite,
    ::testing::Values(WriteCase{"speed", "52.5", true, "52.5"}, WriteCase{"speed", "0", true, "0.0"},
                      WriteCase{"speed", "400", true, "400.0"}, WriteCase{"speed", "400.5", false, "10.0"},
                      WriteCase{"speed", "-0.001", false, "10.0"}, WriteCase{"speed", "1e39", false, "10.0"},
                      WriteCase{"free", "-3.4028234663852886e+38", true, "-3.4028234663852886e+38"},
                      WriteCase{"free", "1e39", false, "1.0"}, WriteCase{"free", "-1e39", false, "1.0"},
                      WriteCase{"free", "1e300", false, "1.0"}, WriteCase{"count", "1000", true, "1000"},
                      WriteCase{"count", "1001", false, "5"}, WriteCase{"count", "-1", false, "5"},
                      WriteCase{"count", "3.0", true, "3"}, WriteCase{"raw", "2147483647", true, "2147483647"},
                      WriteCase{"raw", "2147483648", false, "7"}, WriteCase{"raw", "-2147483648", true, "-2147483648"},
                      WriteCase{"raw", "-2147483649", false, "7"}, WriteCase{"raw", "1e10", false, "7"},
                      WriteCase{"big", "9223372036854775807", true, "9223372036854775807"},
                      WriteCase{"big", "18446744073709551615", false, "1"}, WriteCase{"small", "255", true, "255"},
                      WriteCase{"small", "256", false, "3"}, WriteCase{"small", "-1", false, "3"},
                      WriteCase{"size", "[1, 2, 100]", true, "[1.0, 2.0, 100.0]"},
                      WriteCase{"size", "[1, 1e39, 1]", false, "[1.0, 1.0, 1.0]"},
                      WriteCase{"size", "[1, -1, 1]", false, "[1.0, 1.0, 1.0]"},
                      WriteCase{"lanes", "[-50, 0, 50]", true, "[-50.0, 0.0, 50.0]"},
                      WriteCase{"lanes", "[0, 51]", false, "[1.0, 2.0]"},
                      WriteCase{"lanes", "[0, 1e39]", false, "[1.0, 2.0]"}),
    PrintedName());

// Text is the wrong form for a number, so set() fails with an error but leaves `refused` false.
// That flag marks values of the right form that do not fit the type or the range.
TEST(FieldWrite, AFormErrorIsNotARefusal) {
    Sample s;
    FieldContext ctx;
    FieldFinder finder("speed", [&](FieldAccess& f) { EXPECT_FALSE(f.set(Json("fast"), ctx)); });
    s.fields(finder);
    EXPECT_FALSE(ctx.refused);
    EXPECT_THAT(ctx.error, HasSubstr("expected a number"));
}

TEST_F(EngineTest, SceneValuesOutOfRangeAreRefusedWithOneWarningEachAndTheSceneStillLoads) {
    dravio::testing::LogCapture log;
    ASSERT_TRUE(w().loadSceneNow("out_of_range")) << w().lastLoadError();
    auto* wild = w().find("Wild")->getComponent<ProbeComponent>();
    EXPECT_EQ(wild->speed, 1.f);
    EXPECT_EQ(wild->count, 0);
    EXPECT_EQ(wild->offset, Vec3(0.f));
    EXPECT_EQ(wild->label, "kept going");  // the fields after a refused one still load
    EXPECT_EQ(w().find("Big")->getComponent<ProbeComponent>()->count, 0);
    auto* tame = w().find("Tame")->getComponent<ProbeComponent>();
    // Tame sits exactly on the upper limits, 500 for speed and 1000 for count, and its values load
    // without a warning.
    EXPECT_EQ(tame->speed, 500.f);
    EXPECT_EQ(tame->count, 1000);
    EXPECT_EQ(tame->offset, Vec3(-1000.f, 0.f, 1000.f));

    std::vector<std::string> warnings;
    for (auto& l : log.lines())
        if (l.rfind("warning ", 0) == 0) warnings.push_back(l);
    // One for each refused value: speed, count and offset on Wild, and count on Big.
    ASSERT_EQ(warnings.size(), 4u) << ::testing::PrintToString(warnings);
    auto about = [&](const std::string& what) {
        for (auto& l : warnings)
            if (l.find(what) != std::string::npos) return l;
        // Returned when nothing matches, so that a failed check names the missing text. It holds
        // no object name, so the checks for 'Wild' and 'Big' still fail.
        return std::string("(no warning about " + what + ")");
    };
    const std::string speed = about("ProbeComponent.speed: 1e+39");
    EXPECT_THAT(speed, HasSubstr("assets/scenes/out_of_range.json"));
    EXPECT_THAT(speed, HasSubstr("'Wild'"));
    EXPECT_THAT(speed, HasSubstr("kept 1.0"));
    EXPECT_THAT(speed, HasSubstr("how fast the probe moves [speed units, 0..500]"));
    EXPECT_THAT(about("ProbeComponent.count: -5 is outside 0..1000; kept 0"), HasSubstr("'Wild'"));
    EXPECT_THAT(about("ProbeComponent.offset: 1e+39"), HasSubstr("'Wild'"));
    EXPECT_THAT(about("ProbeComponent.count: 2147483648"), HasSubstr("'Big'"));
}

TEST_F(EngineTest, SetRefusesOutOfRangeValuesAndTheWarningSaysWhatTheFieldMeans) {
    ASSERT_TRUE(w().loadSceneNow("alpha")) << w().lastLoadError();
    GameObject* go = w().find("Road");
    ASSERT_NE(go, nullptr);
    auto* p = go->getComponent<ProbeComponent>();
    const float before = p->speed;
    std::string err;
    EXPECT_FALSE(automation::writePath("Road/ProbeComponent.speed", 1e39, err));
    EXPECT_EQ(p->speed, before);
    EXPECT_THAT(err, HasSubstr("kept"));
    EXPECT_THAT(err, HasSubstr("how fast the probe moves [speed units, 0..500]"));
    // 499.5 is just inside the limit of 500, and a float holds it exactly, so the check below can
    // compare for equality.
    EXPECT_TRUE(automation::writePath("Road/ProbeComponent.speed", 499.5, err)) << err;
    EXPECT_EQ(p->speed, 499.5f);
}

}  // namespace
}  // namespace dravio::test
