#pragma once
// The modder's reference: `dravio --describe [COMPONENT]` prints the declared fields with their
// type, unit, meaning, valid range and default.
#include <iosfwd>
#include <string>

namespace dravio {

// `which` empty: every component and every class with static fields. Returns the exit code
// (0, or 2 with a message on `err` when nothing carries that name).
int describeFields(const std::string& which, std::ostream& out, std::ostream& err);

}  // namespace dravio
