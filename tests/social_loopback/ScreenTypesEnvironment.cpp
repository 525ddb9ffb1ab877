// The shell's templates name the game's own menu and the screens above the shell: their types are
// entered once for the whole binary, as the client program does before it starts.
#include <gtest/gtest.h>

#include "allscreens/AllScreenTypes.h"

namespace {

class ScreenTypes : public ::testing::Environment {
public:
    void SetUp() override { oudiro::RegisterAllScreenTypes(); }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new ScreenTypes);

}  // namespace
