#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace oudiro {

class ICloudService;

// The diagnostics log's navigation records the shell writes.
enum class ShellNavigation : std::int32_t { Login = 0, MainMenu = 1, MainMenuOffline = 2 };
// The session records written on pause and resume.
enum class ShellSession : std::int32_t { Backgrounded = 1, Returned = 2 };
// The connection records of the game-server connection.
enum class ShellNetworkEvent : std::int32_t { ConnectedGameServer = 0, DisconnectedGameServer = 1 };

// A push message as the shell handles it.
struct ShellPushMessage {
    bool foreground = false;
    std::string text;
    std::string link;
};

// The platform facades the shell drives (diagnostics log, analytics, billing, adverts, push,
// gallery, the platform services start), as one seam: the program installs the real facades,
// tests a recording fake, and screens write through Current() whichever is installed. With none
// installed every call does nothing.
class IShellFacades {
public:
    virtual ~IShellFacades() = default;

    virtual void DiagInitialize(const std::string& versionString) = 0;
    virtual void DiagWriteLoggedIn(std::int32_t userID, const std::string& userName) = 0;
    virtual void DiagWriteNavigation(ShellNavigation record) = 0;
    virtual void DiagWriteSession(ShellSession record) = 0;
    virtual void DiagWriteNetwork(ShellNetworkEvent record, std::optional<std::uint8_t> extra) = 0;
    virtual bool DiagCanWrite() const = 0;
    virtual void DiagClose() = 0;

    // Each creates its facade and registers it in the service registry.
    virtual void RegisterAnalytics() = 0;
    virtual void RegisterBilling() = 0;
    virtual void RegisterAds() = 0;
    virtual void InitializePlatformServices() = 0;
    // Each attaches the platform's adapter to its facade.
    virtual void AttachBilling(ICloudService& cloud) = 0;
    virtual void AttachAnalytics() = 0;
    virtual void UsePushNotifications(std::function<void(const ShellPushMessage&)> onPushReceived) = 0;
    virtual void UseGallery() = 0;
    virtual void AttachAds(const std::string& placement) = 0;

    virtual void AnalyticsSetUserId(std::int32_t userID) = 0;
    virtual void AnalyticsSendLoggedIn(std::int32_t userID) = 0;
    virtual void AnalyticsSetCurrentView(const std::string& screenName) = 0;
    // Whether a web-view service for social sign-in is registered.
    virtual bool HasWebViewService() const = 0;

    // The installed facades, or ones that do nothing.
    static IShellFacades& Current();
    // Installs the facades (null: none); the caller keeps them alive while installed.
    static void Install(std::shared_ptr<IShellFacades> facades);
};

// Facades that do nothing: the default, and the base of fakes that override a few calls.
class NullShellFacades : public IShellFacades {
public:
    void DiagInitialize(const std::string&) override {}
    void DiagWriteLoggedIn(std::int32_t, const std::string&) override {}
    void DiagWriteNavigation(ShellNavigation) override {}
    void DiagWriteSession(ShellSession) override {}
    void DiagWriteNetwork(ShellNetworkEvent, std::optional<std::uint8_t>) override {}
    bool DiagCanWrite() const override { return false; }
    void DiagClose() override {}
    void RegisterAnalytics() override {}
    void RegisterBilling() override {}
    void RegisterAds() override {}
    void InitializePlatformServices() override {}
    void AttachBilling(ICloudService&) override {}
    void AttachAnalytics() override {}
    void UsePushNotifications(std::function<void(const ShellPushMessage&)>) override {}
    void UseGallery() override {}
    void AttachAds(const std::string&) override {}
    void AnalyticsSetUserId(std::int32_t) override {}
    void AnalyticsSendLoggedIn(std::int32_t) override {}
    void AnalyticsSetCurrentView(const std::string&) override {}
    bool HasWebViewService() const override { return false; }
};

}  // namespace oudiro
