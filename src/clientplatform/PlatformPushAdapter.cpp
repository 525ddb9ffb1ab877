#include "clientplatform/PlatformPushAdapter.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "runtime/BoundedJson.h"
#include "runtime/Routine.h"

namespace oudiro {

namespace {

constexpr const char* prefix = "[Push Notifications] ";

void NextFrame(std::function<void()> action) {
    if (Engine::TryCurrent()) {
        Routine::GlobalInstance().CallImmediately(std::move(action));
    } else {
        action();
    }
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

void UnsupportedPushClient::RegisterForPushNotifications() {
    IPushClientListener* target = listener;
    if (target) NextFrame([target] { target->OnRegistrationFailed(unsupportedError); });
}

void FakePushClient::Configure(const std::string& code, const std::string& sender) {
    applicationCode = code;
    senderNumber = sender;
}

void FakePushClient::AnswerRegistration(const std::string& pushToken) {
    NextFrame([this, pushToken] {
        if (listener) listener->OnRegistrationSucceeded(pushToken);
    });
}

void FakePushClient::FailRegistration(const std::string& error) {
    NextFrame([this, error] {
        if (listener) listener->OnRegistrationFailed(error);
    });
}

void FakePushClient::DeliverPush(const std::string& payloadJson) {
    NextFrame([this, payloadJson] {
        if (listener) listener->OnNotificationReceived(payloadJson);
    });
}

std::optional<PlatformPushPayload> PlatformPushPayload::Parse(const std::string& json) {
    auto j = BoundedJson::TryParse<nlohmann::json>(json, 16);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    PlatformPushPayload payload;
    auto text = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it != j.end() && it->is_string()) out = it->get<std::string>();
    };
    auto flag = [&](const char* key, bool& out) {
        auto it = j.find(key);
        if (it != j.end() && it->is_boolean()) out = it->get<bool>();
    };
    flag("onStart", payload.onStart);
    text("title", payload.titleText);
    text("link", payload.linkText);
    text("message", payload.messageText);
    flag("foreground", payload.isForeground);
    return payload;
}

PlatformPushAdapter::PlatformPushAdapter(std::shared_ptr<IPushClient> pushClient,
                                         const std::string& applicationCode, const std::string& senderNumber)
    : client(std::move(pushClient)) {
    client->Configure(applicationCode, senderNumber);
}

PlatformPushAdapter::~PlatformPushAdapter() {
    if (registered) client->SetListener(nullptr);
}

void PlatformPushAdapter::Register(const std::string& userName, const std::string& language) {
    if (registered) throw std::logic_error("Already registered for push notifications.");
    username = userName;
    languageCode = language;
    client->SetListener(this);
    client->RegisterForPushNotifications();
    registered = true;
}

void PlatformPushAdapter::Unregister() {
    if (!registered) return;
    client->UnregisterForPushNotifications();
    client->SetListener(nullptr);
    registered = false;
}

void PlatformPushAdapter::ClearNotifications() {
    client->ClearNotifications();
}

void PlatformPushAdapter::OnNotificationReceived(const std::string& payloadJson) {
    // The payload is the player's own message: its length only, never its text.
    EngineLog::Log(std::string(prefix) + "Received push notification (" + std::to_string(payloadJson.size()) +
                   " bytes)");
    auto payload = PlatformPushPayload::Parse(payloadJson);
    if (!payload) {
        EngineLog::Warning(std::string(prefix) + "Ignored a push notification that is not a JSON object.");
        return;
    }
    onPushReceived.Invoke(*payload);
}

void PlatformPushAdapter::OnRegistrationSucceeded(const std::string&) {
    EngineLog::Log(std::string(prefix) + "Registered for push notifications.");
    client->SetTag("username", Lower(username));
    client->SetTag("Language", languageCode);
}

void PlatformPushAdapter::OnRegistrationFailed(const std::string& error) {
    EngineLog::Log(std::string(prefix) + "Failed to register for push notification with error " + error);
}

}  // namespace oudiro
