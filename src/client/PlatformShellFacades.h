#pragma once

#include <memory>
#include <string>

#include "client/LoadingOverlay.h"
#include "client/ShellFacades.h"
#include "engine/Event.h"

namespace oudiro {

class PushNotificationsService;

// The desktop's facades behind the shell: the diagnostics log "diag.data", analytics as JSON lines
// in the data folder, the billing, advert and push facades over their desktop adapters (which
// report unsupported), and the gallery taking an image dropped on the window.
class PlatformShellFacades : public IShellFacades {
public:
    // The push service's application code and sender number.
    std::string pushApplicationCode = "oudiro-desktop";
    std::string pushSenderNumber = "0";

    void DiagInitialize(const std::string& versionString) override;
    void DiagWriteLoggedIn(std::int32_t userID, const std::string& userName) override;
    void DiagWriteNavigation(ShellNavigation record) override;
    void DiagWriteSession(ShellSession record) override;
    void DiagWriteNetwork(ShellNetworkEvent record, std::optional<std::uint8_t> extra) override;
    bool DiagCanWrite() const override;
    void DiagClose() override;
    void RegisterAnalytics() override;
    void RegisterBilling() override;
    void RegisterAds() override;
    void InitializePlatformServices() override;
    void AttachBilling(ICloudService& cloud) override;
    void AttachAnalytics() override;
    void UsePushNotifications(std::function<void(const ShellPushMessage&)> onPushReceived) override;
    void UseGallery() override;
    void AttachAds(const std::string& placement) override;
    void AnalyticsSetUserId(std::int32_t userID) override;
    void AnalyticsSendLoggedIn(std::int32_t userID) override;
    void AnalyticsSetCurrentView(const std::string& screenName) override;
    bool HasWebViewService() const override;

private:
    std::shared_ptr<PushNotificationsService> push;
    ScopedSubscription pushReceived;
};

// The loading overlay widget behind the shell's calls.
class LoadingViewOverlay : public ILoadingOverlay {
public:
    void ShowLoading(bool fadeBackground) override;
    void ShowLoadingAt(float positionFromBottom, bool anchorToBottom, bool dontFadeView) override;
    void HideLoading() override;
    void SetProgress(float progress, bool animate) override;
};

}  // namespace oudiro
