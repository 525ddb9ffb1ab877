/*
 * Forwards the shell's calls to the diagnostics log, the registered platform services and the
 * loading view. Analytics, billing and adverts take two steps: the Register call puts the service
 * in the registry, then the Attach call looks it up and gives it an adapter. An Attach that comes
 * before its Register finds no service and does nothing. Push notifications and the gallery are
 * built with their adapters and registered in a single call. The analytics senders look their
 * service up each time and skip quietly when there is none.
 */
#include "client/PlatformShellFacades.h"

#include "appservices/PlatformServicesInitializer.h"
#include "appservices/Preferences.h"
#include "clientplatform/AdsService.h"
#include "clientplatform/AnalyticsService.h"
#include "clientplatform/BillingService.h"
#include "clientplatform/FeltboxDiag.h"
#include "clientplatform/GalleryService.h"
#include "clientplatform/IAnalyticsClient.h"
#include "clientplatform/PlatformAdsAdapter.h"
#include "clientplatform/PlatformAnalyticsAdapter.h"
#include "clientplatform/PlatformAppService.h"
#include "clientplatform/PlatformPushAdapter.h"
#include "clientplatform/PushNotificationsService.h"
#include "cloud/ICloudService.h"
#include "cloud/ServiceRegistry.h"
#include "cloud/economy/BillingAdapter.h"
#include "widgets/LoadingView.h"

namespace oudiro {

void PlatformShellFacades::DiagInitialize(const std::string& v) {
    FeltboxDiag::Initialize(v);
}
void PlatformShellFacades::DiagWriteLoggedIn(std::int32_t id, const std::string& name) {
    FeltboxDiag::WriteLoggedInEvent(id, name);
}
void PlatformShellFacades::DiagWriteNavigation(ShellNavigation r) {
    // The cast carries the number over unchanged, so ShellNavigation and NavigationEvent must keep
    // matching values. The session and network records depend on the same match between their
    // enums.
    FeltboxDiag::WriteNavigationEvent(static_cast<NavigationEvent>(r));
}
void PlatformShellFacades::DiagWriteSession(ShellSession r) {
    FeltboxDiag::WriteSessionEvent(static_cast<SessionEvent>(r));
}
void PlatformShellFacades::DiagWriteNetwork(ShellNetworkEvent r, std::optional<std::uint8_t> extra) {
    // 255: no extra byte (the connect record).
    FeltboxDiag::WriteNetworkEvent(static_cast<NetworkEvent>(r), extra.value_or(255));
}
bool PlatformShellFacades::DiagCanWrite() const {
    return FeltboxDiag::CanWrite();
}
void PlatformShellFacades::DiagClose() {
    FeltboxDiag::CloseWriter();
}

void PlatformShellFacades::RegisterAnalytics() {
    ServiceRegistry::RegisterService(std::make_shared<AnalyticsService>());
}
void PlatformShellFacades::RegisterBilling() {
    ServiceRegistry::RegisterService(std::make_shared<BillingService>());
}
void PlatformShellFacades::RegisterAds() {
    ServiceRegistry::RegisterService(std::make_shared<AdsService>());
}

void PlatformShellFacades::InitializePlatformServices() {
    PlatformServicesInitializer::Initialize();
    PlatformAppService::Initialize();
}

void PlatformShellFacades::AttachBilling(ICloudService& cloud) {
    // The adapter wraps a store that reports unsupported, so billing has something to call on the
    // desktop instead of having no adapter.
    if (auto billing = ServiceRegistry::GetService<BillingService>(false))
        billing->UseAdapter(
            std::make_shared<PlatformIAPAdapter>(std::make_shared<UnsupportedPlatformStore>()), cloud);
}

void PlatformShellFacades::AttachAnalytics() {
    if (auto analytics = ServiceRegistry::GetService<AnalyticsService>(false))
        analytics->UseAdapter(
            std::make_shared<PlatformAnalyticsAdapter>(std::make_shared<JsonLinesAnalyticsClient>()));
}

void PlatformShellFacades::UsePushNotifications(std::function<void(const ShellPushMessage&)> onPushReceived) {
    // Push is set up once per object. A second call would register another service and replace the
    // first one's subscription, so it throws before anything changes.
    if (push) throw std::logic_error("Push notification is already registered.");
    // Asked for as required, unlike the lookups that pass false: the result is dereferenced below
    // without a test, so the cloud service must be registered before this call.
    auto cloud = ServiceRegistry::GetService<ICloudService>(true);
    auto adapter = std::make_shared<PlatformPushAdapter>(std::make_shared<UnsupportedPushClient>(),
                                                         pushApplicationCode, pushSenderNumber);
    push = std::make_shared<PushNotificationsService>(adapter, *cloud, Preferences::Instance());
    ServiceRegistry::RegisterService(push);
    // The handler keeps its own copy of the callback, and an empty callback drops the message. The
    // subscription is a member declared after push, so on destruction it ends before this object
    // lets go of the service.
    pushReceived = push->OnPushReceived().Add([onPushReceived](const IPushNotifiationMessage& m) {
        if (onPushReceived) onPushReceived({m.foreground(), m.message(), m.link()});
    });
}

void PlatformShellFacades::UseGallery() {
    // A repeated call keeps the gallery already registered, where a repeated push set-up throws.
    if (ServiceRegistry::GetService<GalleryService>(false)) return;
    ServiceRegistry::RegisterService(
        std::make_shared<GalleryService>(std::make_shared<PlatformGalleryAdapter>()));
}

void PlatformShellFacades::AttachAds(const std::string& placement) {
    if (auto ads = ServiceRegistry::GetService<AdsService>(false))
        ads->UseAdapter(std::make_shared<PlatformAdsAdapter>(
            std::make_shared<UnsupportedRewardedVideoClient>(), placement));
}

void PlatformShellFacades::AnalyticsSetUserId(std::int32_t id) {
    if (auto a = ServiceRegistry::GetService<AnalyticsService>(false)) a->SetUserId(id);
}
void PlatformShellFacades::AnalyticsSendLoggedIn(std::int32_t id) {
    if (auto a = ServiceRegistry::GetService<AnalyticsService>(false)) a->SendLoggedIn(id);
}
void PlatformShellFacades::AnalyticsSetCurrentView(const std::string& name) {
    if (auto a = ServiceRegistry::GetService<AnalyticsService>(false)) a->SetCurrentView(name);
}
// The start-up registers no web view for social sign-in.
bool PlatformShellFacades::HasWebViewService() const {
    return false;
}

void LoadingViewOverlay::ShowLoading(bool fadeBackground) {
    // The view takes the flag in the opposite sense, so true here is passed on as false.
    // ShowLoadingAt hands over its dontFadeView unchanged.
    LoadingView::ShowLoading(!fadeBackground);
}
void LoadingViewOverlay::ShowLoadingAt(float positionFromBottom, bool anchorToBottom, bool dontFadeView) {
    LoadingView::ShowLoading(positionFromBottom, anchorToBottom, dontFadeView);
}
void LoadingViewOverlay::HideLoading() {
    LoadingView::HideLoading();
}
void LoadingViewOverlay::SetProgress(float progress, bool animate) {
    ILoadingProgressBar* bar = LoadingView::ProgressSlider();
    // Progress is dropped when the view has no bar. A hidden bar is enabled before it gets its
    // value, so the first report of progress is what brings it up.
    if (!bar) return;
    if (!bar->isVisible()) bar->Enable(true);
    if (animate)
        bar->AnimateProgress(progress);
    else
        bar->SetProgress(progress);
}

}  // namespace oudiro
