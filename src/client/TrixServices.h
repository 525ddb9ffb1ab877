#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/ShellFacades.h"
#include "cloud/ICloudService.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "netclient/FeltboxNetworkService.h"
#include "trixclient/TrixClientMatchScope.h"

namespace oudiro {

// The game's network service (TrixNetworkService) with the shell's hooks: the generic scopes, then the
// shell's three connection hooks (scope entry routing, the failure and disconnect popups, the diagnostics
// records), in that order.
class ClientNetworkService : public TypedFeltboxNetworkService<TrixClientMatchScope> {
protected:
    void InitializeService() override;
};

// The base of every service root.
class BaseServices : public Component {};

// The generic service root: builds and registers the application-wide services in a fixed order
// and follows log-in changes. The cloud and network services and the facades are given before it
// starts (scene data in the program, fakes in tests).
class FeltboxServices : public BaseServices {
public:
    std::shared_ptr<ICloudService> CloudService;
    std::shared_ptr<FeltboxNetworkService> NetworkService;
    std::shared_ptr<IShellFacades> Facades;

    // The start-up step; runs once.
    virtual void StartUp();
    virtual void OnPlayerLoginChange(bool loggedIn);
    virtual bool TryInitializeDebugView();
    bool HasStarted() const { return started; }
    // Whether this build lets a stored endpoint override open the debug panel (developer builds).
    static bool EndpointOverrideOpensDebugPanel();

    void UnloadAssetsNextFrame();
    static void UnloadAssets();

protected:
    void Awake() override;
    void OnDestroy() override;
    // The generic start-up (diagnostics to the log-in change subscription).
    void GenericStartUp();
    // The shell widgets' sources: remote pictures, the signed-in account, the version table.
    void AttachWidgetSources();
    IShellFacades& Platform() { return Facades ? *Facades : IShellFacades::Current(); }
    // The debug panel's "Match Win Event" action, when the game has one.
    virtual std::function<void()> WinCounter() { return {}; }

    std::string versionString;

private:
    bool started = false;
    ScopedSubscription sceneHidden, loginChange, pause, quit;
};

// The game's service root.
class TrixServices : public FeltboxServices {
public:
    static constexpr const char* AdvertPlacement = "DefaultRewardedVideo";

    void StartUp() override;
    void OnPlayerLoginChange(bool loggedIn) override;
    bool TryInitializeDebugView() override;
    void OnReceivePushNotificationMessage(const ShellPushMessage& message);

protected:
    std::function<void()> WinCounter() override;
};

}  // namespace oudiro
