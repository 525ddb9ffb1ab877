/*
 * Creates an engine on a headless platform and a virtual clock around a new temporary folder, then
 * deletes that folder when the session ends.
 */
#include "engine/HeadlessSession.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/HeadlessPlatform.h"

namespace oudiro {

namespace {
std::filesystem::path MakeTempFolder() {
    // mkdtemp replaces the X's inside this buffer, so pattern holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "oudiro-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Could not create a temporary data folder");
    return pattern;
}

std::unique_ptr<Engine> MakeEngine(const std::filesystem::path& folder, std::unique_ptr<VirtualClock> clock) {
    EngineOptions options;
    options.platform = std::make_unique<HeadlessPlatform>();
    options.clock = std::move(clock);
    options.dataFolder = folder;
    return std::make_unique<Engine>(std::move(options));
}
}  // namespace

HeadlessSession::HeadlessSession(double deltaTime)
    : HeadlessSession(MakeTempFolder(), std::make_unique<VirtualClock>(deltaTime)) {}

// Initialisers run in the header's member order. clock must bind before the pointer is moved into
// MakeEngine; the move transfers ownership without relocating the object, so the reference keeps
// pointing at it.
HeadlessSession::HeadlessSession(std::filesystem::path folder, std::unique_ptr<VirtualClock> virtualClock)
    : dataFolder(std::move(folder)),
      clock(*virtualClock),
      owned(MakeEngine(dataFolder, std::move(virtualClock))),
      engine(*owned) {}

HeadlessPlatform& HeadlessSession::Platform() const {
    return static_cast<HeadlessPlatform&>(engine.Platform());
}

HeadlessSession::~HeadlessSession() {
    // The engine goes before its folder is deleted. The error_code overload reports a failed
    // removal without throwing from the destructor.
    owned.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataFolder, ec);
}

}  // namespace oudiro
