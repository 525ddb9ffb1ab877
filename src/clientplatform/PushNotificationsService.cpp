#include "clientplatform/PushNotificationsService.h"

#include <cctype>

#include "appservices/ILanguageSelection.h"
#include "cloud/ICloudService.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "engine/IPlatform.h"

namespace oudiro {

PushNotificationsService::PushNotificationsService(std::shared_ptr<IPushNotificationsAdapter> adapter,
                                                   ICloudService& cloud, ILanguageSelection& language)
    : pushAdapter(std::move(adapter)), cloudService(cloud), languageSelection(language) {
    if (IAccountService* account = cloudService.Account())
        loginHook =
            account->OnPlayerlogInChange().Add([this](bool loggedIn) { OnPlayerLoginChange(loggedIn); });
}

PushNotificationsService::~PushNotificationsService() {
    loginHook.Remove();
}

bool PushNotificationsService::isRegistered() const {
    return pushAdapter && pushAdapter->isRegistered();
}

PushReceivedEvent& PushNotificationsService::OnPushReceived() {
    return pushAdapter->OnPushReceived();
}

void PushNotificationsService::OnPlayerLoginChange(bool loggedIn) {
    if (!pushAdapter) return;
    if (!loggedIn) {
        pushAdapter->Unregister();
        return;
    }
    IAccountService* accounts = cloudService.Account();
    auto account = accounts ? accounts->currentAccount() : nullptr;
    if (!account || account->isGuest) return;
    // A second log-in without a log-out keeps the registration in place.
    try {
        pushAdapter->Register(account->userName, languageSelection.LanguageCode());
    } catch (const std::exception& e) {
        EngineLog::Warning(std::string("[Push Notifications] ") + e.what());
    }
}

bool IsWebLink(const std::string& url) {
    if (!IPlatform::IsOpenableUrl(url)) return false;
    auto starts = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

bool OpenWebLink(const std::string& url) {
    if (!IsWebLink(url)) {
        EngineLog::Warning("A link that is not an http or https address was not opened.");
        return false;
    }
    Engine* engine = Engine::TryCurrent();
    return engine && engine->Platform().OpenUrl(url);
}

}  // namespace oudiro
