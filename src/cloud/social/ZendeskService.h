#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/CloudCachedObject.h"
#include "cloud/IHttpClient.h"
#include "cloud/records/AccountRecords.h"
#include "cloud/social/ZendeskRecords.h"
#include "engine/Event.h"

namespace oudiro {

using TicketList = std::vector<Ticket>;

// What the support team sees of the device a ticket comes from (its tags). Set by whoever
// composes the client from the engine's device and application information.
struct SupportDeviceInfo {
    std::string platform;
    std::string operatingSystem;
    std::string deviceModel;
    std::string appVersion;
    std::string appIdentifier;
    std::string systemLanguage;
};

// The customer-support ticket service's REST API: the player's tickets, their comments, new
// tickets and comments with attachments, and which tickets have unread answers. The base URL
// and the credential are settings handed to SetCredentials at start-up (from the environment or
// an owner-only file, never the code); without both the service reports itself unavailable and
// every call ends at once as if no answer came. The credential travels only in the
// Authorization header and is never logged. It opens every player's tickets, so a deployment
// points ApiUrl at a proxy on the game backend instead of the support service itself. With the
// proxy's scheme and nobody logged in, only CreateUserTicket (with its uploads) goes out, with no
// Authorization header: a player without an account can still reach support, and the device
// identifier in its placeholder address goes to the game backend only.
//
//   ZendeskService::SetCredentials(url, credential);
//   ZendeskService::GetTicketsCachedObject(account).Fetch(onTickets, FetchStyle::Cached);
class ZendeskService {
public:
    struct AttachmentBytes {
        std::string attachement;
        std::string fileName;
    };
    using Attachments = std::optional<std::vector<AttachmentBytes>>;
    using ResponseHandler = std::function<void(const std::optional<HttpResponse>&)>;

    static constexpr const char* TicketsApi = "/api/v2/tickets.json";
    static constexpr const char* NoInternet = "NoInternet";
    // Guests are known at support by the device identifier at this domain, which takes no mail.
    static constexpr const char* GuestEmailDomain = "guests.oudiro.invalid";

    static std::string UploadsApi(const std::string& fileName);
    static std::string TicketComments(std::int64_t id);
    static std::string UsersSearchApi(const std::string& email);
    static std::string TicketSearchApi(const std::string& userEmail);
    static std::string TicketApi(std::int64_t id);

    // The scheme is "Basic" for the support service itself; a proxy on the game backend takes the
    // player's game token under "token".
    static void SetCredentials(std::string apiUrl, std::string authToken, std::string scheme = "Basic");
    static bool IsAvailable();
    static const std::string& ApiUrl();
    static bool Logging;
    static SupportDeviceInfo DeviceInfo;
    // The HTTP client; the process's shared curl client when none is set.
    static void SetHttpClient(std::shared_ptr<IHttpClient> client);

    static void ClearCachedTickets();
    static std::string GetUserEmail(const Account* account);
    // Shared: a screen still holding the list after ClearCachedTickets keeps a valid, stale object.
    static std::shared_ptr<CloudCachedObject<TicketList>> GetTicketsCachedObject(
        const Account* currentAccount);
    static void GetUserId(const std::string& email, std::function<void(std::int64_t)> onComplete);
    static void GetUserTickets(const std::string& email,
                               std::function<void(std::shared_ptr<SearchResults<Ticket>>)> onComplete);
    static void CreateUserTicket(
        const std::string& email, const std::string& userName, const std::string& subject,
        const std::string& body,
        std::function<void(std::shared_ptr<JsonTicket>, std::optional<std::string>)> onComplete,
        Attachments attachments = std::nullopt, std::optional<std::string> token = std::nullopt);
    static void NewUserComment(std::int64_t ticketID, std::int64_t author_id, const std::string& body,
                               std::function<void(bool, std::optional<std::string>)> onComplete,
                               Attachments attachments = std::nullopt,
                               std::optional<std::string> token = std::nullopt);
    static void UploadFile(
        const std::string& fileName, const std::string& file,
        std::function<void(std::shared_ptr<Upload>, std::optional<std::string>)> onComplete,
        std::function<void(float)> onProgress, std::optional<std::string> token);
    static void GetTicketComments(std::int64_t ticketID,
                                  std::function<void(std::shared_ptr<CommentResults>)> onComplete,
                                  bool markAsRead);
    static void SetTicketAsRead(std::int64_t ticketID);
    // Marks the tickets changed since last read; a ticket seen for the first time counts as read.
    static void InspectTickets(std::vector<Ticket>& tickets);

    static void InternalRequest(const std::string& endPoint, HttpMethod method, ResponseHandler onResponse,
                                const std::string& payload = {});
    // The scheme under which the game backend's proxy takes the player's token.
    static constexpr const char* ProxyScheme = "Token";

private:
    // `tokenless`: the request may go to the proxy without a player's token.
    static void Send(HttpRequestSpec spec, ResponseHandler onResponse, HttpUploadProgress onProgress,
                     bool tokenless = false);
    static void Request(const std::string& endPoint, HttpMethod method, ResponseHandler onResponse,
                        const std::string& payload, bool tokenless);
    static void SendUpload(
        const std::string& fileName, const std::string& file,
        std::function<void(std::shared_ptr<Upload>, std::optional<std::string>)> onComplete,
        std::function<void(float)> onProgress, std::optional<std::string> token, bool tokenless);
    static void UploadAll(std::shared_ptr<std::vector<AttachmentBytes>> files,
                          std::optional<std::string> token, bool tokenless,
                          std::function<void(std::optional<std::string>)> then,
                          std::function<void(const std::string&)> failed);
    static bool IsSuccess(const std::optional<HttpResponse>& response);
};

}  // namespace oudiro
