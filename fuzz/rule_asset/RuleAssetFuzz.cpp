// Arbitrary text read as a rule asset: the loader answers a rule set or a message, never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ai/assets/RuleAssetLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const oudiro::RuleSetLoadResult loaded = oudiro::RuleAssetLoader::LoadText(text, "fuzz.json");
    if (loaded.Succeeded() == !loaded.error.empty()) __builtin_trap();
    return 0;
}
