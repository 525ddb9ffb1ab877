#pragma once

#include <memory>
#include <string>

#include "cloud/ILoomworkService.h"
#include "engine/Event.h"

namespace oudiro {

class ICloudService;
class ILanguageSelection;

// A received push (spelled so).
class IPushNotifiationMessage {
public:
    virtual ~IPushNotifiationMessage() = default;
    virtual std::string title() const = 0;
    virtual std::string message() const = 0;
    virtual std::string link() const = 0;
    virtual bool foreground() const = 0;
};

using PushReceivedEvent = Event<const IPushNotifiationMessage&>;

class IPushNotificationsAdapter {
public:
    virtual ~IPushNotificationsAdapter() = default;
    virtual PushReceivedEvent& OnPushReceived() = 0;
    virtual bool isRegistered() const = 0;
    virtual void Register(const std::string& userName, const std::string& languageCode) = 0;
    virtual void Unregister() = 0;
    virtual void ClearNotifications() = 0;
};

// The push facade. Registration follows the log-in state: a registered account is registered with
// its user name and the interface language, a guest never, a log-out unregisters.
//
//   auto push = std::make_shared<PushNotificationsService>(adapter, cloud, preferences);
//   push->OnPushReceived().Add([](const IPushNotifiationMessage& m) { ... });
class PushNotificationsService : public ILoomworkService {
public:
    using PushReceivedDelegate = PushReceivedEvent::Handler;

    PushNotificationsService(std::shared_ptr<IPushNotificationsAdapter> adapter, ICloudService& cloudService,
                             ILanguageSelection& languageSelection);
    ~PushNotificationsService() override;
    PushNotificationsService(const PushNotificationsService&) = delete;
    PushNotificationsService& operator=(const PushNotificationsService&) = delete;

    bool isRegistered() const;
    PushReceivedEvent& OnPushReceived();
    IPushNotificationsAdapter& adapter() { return *pushAdapter; }

    void OnEnableService() override {}
    void OnDisableService() override {}
    void OnPauseService(bool) override {}

    // The log-in handler; public for the start-up trace.
    void OnPlayerLoginChange(bool loggedIn);

private:
    std::shared_ptr<IPushNotificationsAdapter> pushAdapter;
    ICloudService& cloudService;
    ILanguageSelection& languageSelection;
    EventSubscription loginHook;
};

// Whether a link may be opened: http or https only, nothing else (no files, no custom schemes,
// no mail). Push, announcement and banner links go through this.
bool IsWebLink(const std::string& url);
// Opens a web link with the platform's opener; anything else is refused and logged without the
// link. False when refused or there is no engine.
bool OpenWebLink(const std::string& url);

}  // namespace oudiro
