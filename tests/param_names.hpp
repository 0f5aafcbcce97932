#pragma once
// Names for the cases of value-parameterised tests. ctest lists a case under the name its
// generator gives, so a case keeps the same name from build to build (ctest reuses its timings
// and `ctest -R` finds it) and says which row of the table it is.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace dravio::test {

// Turns any text into a test name: letters and digits stay, a minus becomes "minus" and a
// decimal point "p" (so -1 and 1, 0.5 and 05 stay apart), every other run of characters one
// underscore. A text with nothing left is named after its row.
inline std::string caseName(std::string_view text, size_t index) {
    std::string name;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        } else if (c == '-') {
            name += "minus";
        } else if (c == '.') {
            name += 'p';
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "case" + std::to_string(index) : name;
}

// The case as GoogleTest prints it: for numbers, strings and types with a PrintTo.
struct PrintedName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return caseName(::testing::PrintToString(info.param), info.index);
    }
};

// The case's own `name` field, for tables whose rows carry one.
struct NameField {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return caseName(info.param.name, info.index);
    }
};

}  // namespace dravio::test
