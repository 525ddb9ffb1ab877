#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "engine/RoutineHandle.h"
#include "views/Scene.h"

namespace oudiro {

class AuthenticationUtility;

// The first scene, and the one every reload returns to. Without automatic log-in it shows the
// log-in scene after noLoadingWaitTime; otherwise it waits a bounded time for the remote settings
// and re-authenticates with the stored token, offering "Retry" and offline play on failure. The
// maintenance flag stops everything in favour of the maintenance popup.
class SplashScene : public Loomwork::Scene {
public:
    float noLoadingWaitTime = 2.2f;
    float loadingWaitTime = 1.8f;
    float loadingPositionFromBottom = 210;
    // How long the wait for the remote settings may last.
    static constexpr double RemoteSettingsWaitMs = 5000;
    static constexpr double RemoteSettingsPollSeconds = 0.05;

    static std::optional<std::string> CloudToken();
    double startTime() const { return createdAt; }
    AuthenticationUtility* authUtil() const { return auth.get(); }

protected:
    void OnCreated() override;
    void OnEnable() override;
    void OnDisabled() override;
    void Start() override;
    void ViewWillHide() override;
    void ViewDidHide() override;

private:
    EngineRoutine StartRoutineBody();
    EngineRoutine DelayedLoading(float seconds);
    void AutoLogIn();
    bool OnResponse(bool success, const std::string& error);
    void MaintenanceGuard();

    std::shared_ptr<AuthenticationUtility> auth;
    double createdAt = 0;
    RoutineHandle startRoutine, overlayRoutine;
    ScopedSubscription remoteUpdated;
};

}  // namespace oudiro
