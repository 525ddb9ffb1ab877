#pragma once

#include <string>

namespace oudiro {

class Engine;
class SdlPlatform;

// Opens one developer scene (a template of ui/devtools/) in the client's window with the developer
// GUI drawn over it, and runs it until the window closes; the exit code. Developer builds only.
int RunDevScene(Engine& engine, SdlPlatform& window, const std::string& templatePath,
                const std::string& data);

}  // namespace oudiro
