// The test program's own end, before the static teardown: a sound worker still making a clip
// for the last test would otherwise finish into a log and sound tables that the teardown has
// already taken down (a crash on the way out, now and then, after the test had passed).
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.hpp"

namespace dravio::test {
namespace {

class ClipWorkersEnvironment : public ::testing::Environment {
public:
    void TearDown() override { clipLibrary().shutdown(); }
};

const auto* const kClipWorkers = ::testing::AddGlobalTestEnvironment(new ClipWorkersEnvironment);

}  // namespace
}  // namespace dravio::test
