// The drivers' pauses come from the timers asset; what it leaves out or writes wrongly keeps the
// built-in pause, and a missing or broken file keeps all of them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ai/assets/TrixSharedConfig.h"

namespace oudiro {
namespace {

// Returns the path of a file in the temporary folder; the caller removes it.
std::filesystem::path WriteAsset(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("oudiro-timers-" + name + ".json");
    // The stream is a temporary that ends with this statement, so the text is flushed and the file
    // closed before anyone reads it.
    std::ofstream(path) << text;
    return path;
}

TEST(PlayTimersAsset, NamedPausesReplaceTheBuiltInOnesAndBadOnesAreKept) {
    // Default-constructed timers supply the expected fallbacks, so a changed built-in pause needs
    // no change here.
    const TrixPlayTimers builtIn;
    struct Case {
        const char* name;
        std::string text;
        // The pauses expected after loading. Zero is a valid pause, while -1, a text and null each
        // fall back to the built-in one.
        float delayEndTrick, autoPlayTimer, kickAfterSecondsOfIdle;
    } cases[] = {
        {"override", R"({"delayEndTrick": 0.25, "autoPlayTimer": 20, "kickAfterSecondsOfIdle": 0})", 0.25f,
         20.0f, 0.0f},
        {"partial", R"({"autoPlayTimer": 12.5})", builtIn.delayEndTrick, 12.5f,
         builtIn.kickAfterSecondsOfIdle},
        {"bad-values", R"({"delayEndTrick": -1, "autoPlayTimer": "soon", "kickAfterSecondsOfIdle": null})",
         builtIn.delayEndTrick, builtIn.autoPlayTimer, builtIn.kickAfterSecondsOfIdle},
        {"not-an-object", R"([1, 2, 3])", builtIn.delayEndTrick, builtIn.autoPlayTimer,
         builtIn.kickAfterSecondsOfIdle},
        {"not-json", "{delayEndTrick:", builtIn.delayEndTrick, builtIn.autoPlayTimer,
         builtIn.kickAfterSecondsOfIdle},
    };
    for (const Case& c : cases) {
        const auto path = WriteAsset(c.name, c.text);
        const TrixPlayTimers t = TrixSharedConfig::LoadTimers(path);
        // The timers are already loaded, so the file can go before the checks.
        std::filesystem::remove(path);
        EXPECT_EQ(t.delayEndTrick, c.delayEndTrick) << c.name;
        EXPECT_EQ(t.autoPlayTimer, c.autoPlayTimer) << c.name;
        EXPECT_EQ(t.kickAfterSecondsOfIdle, c.kickAfterSecondsOfIdle) << c.name;
        // No case names this pause, so it must keep its built-in value throughout.
        EXPECT_EQ(t.delayAfterDealing, builtIn.delayAfterDealing) << c.name;
    }
    const TrixPlayTimers missing = TrixSharedConfig::LoadTimers("/nonexistent/timers.json");
    EXPECT_EQ(missing.autoDeclare, builtIn.autoDeclare);
}

// The shipped asset names every pause, and the whole configuration carries them.
TEST(PlayTimersAsset, TheShippedAssetIsReadIntoTheSharedConfiguration) {
    const auto shared = TrixSharedConfig::Shared();
    // Stops the test here on null, since the pointer is dereferenced below.
    ASSERT_NE(shared, nullptr);
    std::ifstream in(TrixSharedConfig::AssetFolder() / TrixSharedConfig::TimersFile);
    ASSERT_TRUE(in.good());
    EXPECT_EQ(shared->Timers().autoPlayTimer,
              TrixSharedConfig::LoadTimers(TrixSharedConfig::AssetFolder() / TrixSharedConfig::TimersFile)
                  .autoPlayTimer);
    // Compares the pointers, not the contents: a second call must hand out the same object.
    EXPECT_EQ(TrixSharedConfig::Shared(), shared);  // read once per run
}

}  // namespace
}  // namespace oudiro
