#pragma once

#include <memory>
#include <string>

#include "appservices/IRemoteConfigService.h"
#include "runtime/Task.h"

namespace oudiro {

// Starts the platform's cloud services once at start-up; every remote-settings fetch waits for it.
//
//   PlatformServicesInitializer::SetServices(std::make_shared<FileRemoteConfigService>(path));
//   PlatformServicesInitializer::Initialize();
class PlatformServicesInitializer {
public:
    static constexpr const char* EnvironmentName = "production";

    // The services in use; the built-in defaults-only form until others are set.
    static IRemoteConfigService& Services();
    static std::shared_ptr<IRemoteConfigService> SharedServices();
    // Chooses the services and forgets any start of the previous ones.
    static void SetServices(std::shared_ptr<IRemoteConfigService> services);

    // Starts the services and keeps the start's task; a failure while starting is written to the
    // engine log as an exception and nothing is kept.
    static void Initialize();
    // A task that finishes with the outcome of the kept start (at once when it has finished). Each
    // caller gets its own task, since a task has one callback. Without a kept start it has failed.
    static std::shared_ptr<Task<bool>> WaitForInitialize();
};

}  // namespace oudiro
