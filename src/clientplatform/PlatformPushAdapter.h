#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clientplatform/PushNotificationsService.h"

namespace oudiro {

// The platform push client's events; they may arrive on any thread.
class IPushClientListener {
public:
    virtual ~IPushClientListener() = default;
    virtual void OnNotificationReceived(const std::string& payloadJson) = 0;
    virtual void OnRegistrationSucceeded(const std::string& pushToken) = 0;
    virtual void OnRegistrationFailed(const std::string& error) = 0;
};

// The platform's push client.
class IPushClient {
public:
    virtual ~IPushClient() = default;
    virtual void Configure(const std::string& applicationCode, const std::string& senderNumber) = 0;
    virtual void SetListener(IPushClientListener* listener) = 0;
    virtual void RegisterForPushNotifications() = 0;
    virtual void UnregisterForPushNotifications() = 0;
    virtual void SetTag(const std::string& name, const std::string& value) = 0;
    virtual void ClearNotifications() = 0;
};

// The desktop has no push service: a registration fails on the next frame with an "unsupported"
// error.
class UnsupportedPushClient : public IPushClient {
public:
    static constexpr const char* unsupportedError = "Push notifications are not supported on this platform";
    void Configure(const std::string&, const std::string&) override {}
    void SetListener(IPushClientListener* value) override { listener = value; }
    void RegisterForPushNotifications() override;
    void UnregisterForPushNotifications() override {}
    void SetTag(const std::string&, const std::string&) override {}
    void ClearNotifications() override {}

private:
    IPushClientListener* listener = nullptr;
};

// A push client for tests: registrations, tags and clears are recorded; answers and pushes are
// delivered on a later frame.
class FakePushClient : public IPushClient {
public:
    void Configure(const std::string& applicationCode, const std::string& senderNumber) override;
    void SetListener(IPushClientListener* value) override { listener = value; }
    void RegisterForPushNotifications() override { ++registrations; }
    void UnregisterForPushNotifications() override { ++unregistrations; }
    void SetTag(const std::string& name, const std::string& value) override {
        tags.emplace_back(name, value);
    }
    void ClearNotifications() override { ++clears; }

    void AnswerRegistration(const std::string& pushToken);
    void FailRegistration(const std::string& error);
    void DeliverPush(const std::string& payloadJson);

    std::string applicationCode, senderNumber;
    int registrations = 0, unregistrations = 0, clears = 0;
    std::vector<std::pair<std::string, std::string>> tags;
    bool HasListener() const { return listener != nullptr; }

private:
    IPushClientListener* listener = nullptr;
};

// A received push's JSON object, read by member name: onStart, title, link, message, foreground.
// Members of the wrong type read as their defaults.
class PlatformPushPayload : public IPushNotifiationMessage {
public:
    bool onStart = false;
    std::string titleText;
    std::string linkText;
    std::string messageText;
    bool isForeground = false;

    // Nothing for text that is not a JSON object (or nests too deeply).
    static std::optional<PlatformPushPayload> Parse(const std::string& json);

    std::string title() const override { return titleText; }
    std::string message() const override { return messageText; }
    std::string link() const override { return linkText; }
    bool foreground() const override { return isForeground; }
};

// The push adapter over the platform's push client. Log lines start "[Push Notifications] " and
// never carry the push token or a push's payload.
class PlatformPushAdapter : public IPushNotificationsAdapter, private IPushClientListener {
public:
    PlatformPushAdapter(std::shared_ptr<IPushClient> client, const std::string& applicationCode,
                        const std::string& senderNumber);
    ~PlatformPushAdapter() override;

    std::string username;
    std::string languageCode;

    PushReceivedEvent& OnPushReceived() override { return onPushReceived; }
    bool isRegistered() const override { return registered; }
    // Throws std::logic_error "Already registered for push notifications." when registered.
    void Register(const std::string& userName, const std::string& language) override;
    void Unregister() override;
    void ClearNotifications() override;

private:
    void OnNotificationReceived(const std::string& payloadJson) override;
    void OnRegistrationSucceeded(const std::string& pushToken) override;
    void OnRegistrationFailed(const std::string& error) override;

    std::shared_ptr<IPushClient> client;
    PushReceivedEvent onPushReceived;
    bool registered = false;
};

}  // namespace oudiro
