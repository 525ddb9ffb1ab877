/*
 * Talks to the support ticket REST API and turns its JSON answers into records. Public calls build
 * a path and payload and go through Request or SendUpload to Send, which checks the credentials
 * and adds the Authorization header; the callback then maps the answer to a record or an error
 * text. Attachments are uploaded first, and the resulting token goes into the ticket or comment.
 * One process-wide state holds the credentials, the client and the cached ticket list. Unread
 * marks come from comparing a ticket's update time with the one saved in the preferences.
 */
#include "cloud/social/ZendeskService.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>

#include "appservices/LocalizationManager.h"
#include "appservices/Preferences.h"
#include "cloud/APIRequest.h"
#include "cloud/CurlHttpClient.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "runtime/Routine.h"

namespace oudiro {

namespace {

struct SupportState {
    std::string apiUrl;
    std::string authToken;
    std::string scheme = "Basic";
    std::shared_ptr<IHttpClient> client;
    ScopedSubscription pump;
    // The engine whose frames poll the client (each engine has its own frame update).
    std::uint64_t pollingEngine = 0;
    std::shared_ptr<CloudCachedObject<TicketList>> tickets;
};

// The state is created on first use rather than at program start, so it does not depend on the
// initialisation order of other files' statics.
SupportState& State() {
    static SupportState state;
    return state;
}

// Gives the client to send with, falling back to the shared curl client, and makes sure that the
// current engine's frames poll it. Without an engine no subscription is made here; a later request
// made with one adds it.
IHttpClient& Client() {
    auto& s = State();
    if (!s.client) s.client = CurlHttpClient::Shared();
    Engine* engine = Engine::TryCurrent();
    // Subscribing only when the engine's Id changes keeps repeated requests from registering a new
    // poll each time.
    if (engine && s.pollingEngine != engine->Id()) {
        s.pollingEngine = engine->Id();
        s.pump = Routine::OnGlobalUpdate().Add([] {
            // The client is looked up on each update instead of being captured, so one set later
            // through SetHttpClient is polled without a new subscription.
            if (State().client) State().client->Poll();
        });
    }
    return *s.client;
}

std::string Escaped(const std::string& text) {
    return BaseAPIRequest::EscapeDataString(text);
}

std::string WithoutWhitespace(std::string text) {
    // The parameter is an unsigned char because std::isspace is undefined for negative char
    // values, which bytes of non-ASCII text can be.
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }),
               text.end());
    return text;
}

std::optional<Preferences::TimePoint> ToTimePoint(const std::optional<DateTime>& value) {
    if (!value) return std::nullopt;
    const DateTime utc = value->ToUniversalTime();
    // Ticks are 100 ns long, hence the factor: 10,000,000 ticks past the Unix epoch become
    // 1,000,000,000 ns, a time point one second after it.
    return Preferences::TimePoint(std::chrono::duration_cast<Preferences::TimePoint::duration>(
        std::chrono::nanoseconds((utc.ticks - DateTime::UnixEpochTicks) * 100)));
}

template <class T>
std::shared_ptr<T> Parse(const std::string& body) {
    try {
        return std::make_shared<T>(CloudJsonUtility::Parse(body).get<T>());
    } catch (const std::exception& e) {
        EngineLog::Error(std::string("The support service's answer could not be read: ") + e.what());
        return nullptr;
    }
}

// A failed save is logged and not passed on: the change stays in memory and the calling callback
// carries on.
void SavePreferences() {
    try {
        Preferences::Instance().Save();
    } catch (const std::exception& e) {
        EngineLog::Error(std::string("Could not save the preferences: ") + e.what());
    }
}

bool IsProxyScheme(const std::string& scheme) {
    const std::string proxy = ZendeskService::ProxyScheme;
    // The form with both end iterators also compares lengths, so "token" and "TOKEN" match "Token"
    // but "Tok" does not.
    return std::equal(scheme.begin(), scheme.end(), proxy.begin(), proxy.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

CloudJson UploadsOf(const std::optional<std::string>& token) {
    // The token must hold a value; both callers check it first. A token "abc" gives the array
    // ["abc"].
    return CloudJson::array({*token});
}

}  // namespace

bool ZendeskService::Logging = false;
SupportDeviceInfo ZendeskService::DeviceInfo;

std::string ZendeskService::UploadsApi(const std::string& fileName) {
    return "/api/v2/uploads.json?filename=" + Escaped(fileName);
}
std::string ZendeskService::TicketComments(std::int64_t id) {
    return "/api/v2/tickets/" + std::to_string(id) + "/comments.json";
}
std::string ZendeskService::UsersSearchApi(const std::string& email) {
    return "/api/v2/users/search.json?query=" + Escaped(email);
}
std::string ZendeskService::TicketSearchApi(const std::string& userEmail) {
    // The fixed parts are already percent-encoded, so only the address is escaped here. Decoded,
    // the query reads requester:EMAIL type:ticket.
    return "/api/v2/search.json?query=requester%3A" + Escaped(userEmail) + "+type%3Aticket";
}
std::string ZendeskService::TicketApi(std::int64_t id) {
    return "/api/v2/tickets/" + std::to_string(id) + ".json";
}

void ZendeskService::SetCredentials(std::string apiUrl, std::string authToken, std::string scheme) {
    State().apiUrl = std::move(apiUrl);
    State().authToken = std::move(authToken);
    State().scheme = std::move(scheme);
}
bool ZendeskService::IsAvailable() {
    return !State().apiUrl.empty() && !State().authToken.empty();
}
const std::string& ZendeskService::ApiUrl() {
    return State().apiUrl;
}
void ZendeskService::SetHttpClient(std::shared_ptr<IHttpClient> client) {
    State().client = std::move(client);
}

// No answer counts as failure, so a caller that got true may dereference the response. Status 304
// is accepted along with 200 to 299.
bool ZendeskService::IsSuccess(const std::optional<HttpResponse>& response) {
    return response &&
           ((response->statusCode >= 200 && response->statusCode <= 299) || response->statusCode == 304);
}

// The single way out to the client. When the service is unavailable the handler runs with no
// answer before this method returns, so callers must be ready for their callback to fire during
// the call itself.
void ZendeskService::Send(HttpRequestSpec spec, ResponseHandler onResponse, HttpUploadProgress onProgress,
                          bool tokenless) {
    // All four conditions are needed: the request permits it, a base URL is set, there is no
    // token, and the scheme is the proxy's. With a token present the normal path is taken even for
    // a tokenless request.
    const bool withoutToken =
        tokenless && !State().apiUrl.empty() && State().authToken.empty() && IsProxyScheme(State().scheme);
    if (!IsAvailable() && !withoutToken) {
        EngineLog::Warning("The support service is not available: no base URL or credential is set.");
        onResponse(std::nullopt);
        return;
    }
    // An empty token must not produce a header, so the header is left out for the tokenless case.
    if (!withoutToken) spec.headers.emplace_back("Authorization", State().scheme + " " + State().authToken);
    spec.keepAlive = false;
    if (Logging)
        EngineLog::Log("Support request " + std::string(HttpMethodName(spec.method)) + " " + spec.url);
    Client().Send(
        std::move(spec),
        [onResponse](HttpRequestId, const std::optional<HttpResponse>& answer) {
            if (Logging)
                EngineLog::Log("Support answer " +
                               (answer ? std::to_string(answer->statusCode) + " " + answer->body
                                       : std::string("(none)")));
            onResponse(answer);
        },
        std::move(onProgress));
}

void ZendeskService::InternalRequest(const std::string& endPoint, HttpMethod method,
                                     ResponseHandler onResponse, const std::string& payload) {
    Request(endPoint, method, std::move(onResponse), payload, false);
}

void ZendeskService::Request(const std::string& endPoint, HttpMethod method, ResponseHandler onResponse,
                             const std::string& payload, bool tokenless) {
    HttpRequestSpec spec;
    spec.method = method;
    // The paths built in this class begin with a slash, so the base URL is expected without one at
    // its end.
    spec.url = State().apiUrl + endPoint;
    spec.body = payload;
    spec.headers.emplace_back("Content-Type", "application/json");
    if (Logging && !payload.empty()) EngineLog::Log("Support request body " + payload);
    Send(std::move(spec), std::move(onResponse), {}, tokenless);
}

void ZendeskService::UploadFile(
    const std::string& fileName, const std::string& file,
    std::function<void(std::shared_ptr<Upload>, std::optional<std::string>)> onComplete,
    std::function<void(float)> onProgress, std::optional<std::string> token) {
    // Passes false for tokenless, so this public upload needs a credential even when the proxy's
    // scheme is set. A given token joins the file to an earlier upload.
    SendUpload(fileName, file, std::move(onComplete), std::move(onProgress), std::move(token), false);
}

// Uploads the attachments one at a time, last first, all joining the first upload's token; then
// `then` runs with the token, or `failed` with the upload's message.
void ZendeskService::UploadAll(std::shared_ptr<std::vector<AttachmentBytes>> files,
                               std::optional<std::string> token, bool tokenless,
                               std::function<void(std::optional<std::string>)> then,
                               std::function<void(const std::string&)> failed) {
    if (!files || files->empty()) {
        // Reached at once when there are no attachments, and otherwise after the last one; the
        // token is then the caller's, the first upload's, or none.
        then(token);
        return;
    }
    // The file is moved out and removed from the shared list before its upload starts, so each
    // round has one file fewer and the recursion ends.
    AttachmentBytes file = std::move(files->back());
    files->pop_back();
    SendUpload(
        file.fileName, file.attachement,
        [files, token, tokenless, then, failed](std::shared_ptr<Upload> upload,
                                                std::optional<std::string> message) {
            if (!upload || !upload->Attachment) {
                // One failed upload ends the chain: the remaining files are not sent and `then`
                // does not run, so no ticket or comment is created with only some of its
                // attachments.
                failed(message.value_or(std::string()));
                return;
            }
            // A token that is already known wins over the one just returned. With files A, B, C
            // and no token, C is sent alone, its answer gives T, and B and then A are sent with T.
            UploadAll(files, token ? token : std::optional<std::string>(upload->Attachment->Token), tokenless,
                      then, failed);
        },
        {}, token, tokenless);
}

// Posts the raw file bytes and reports either an upload with no message, or a null upload with a
// message: NoInternet without an answer, ServerError for an unreadable body, otherwise the HTTP
// status text.
void ZendeskService::SendUpload(
    const std::string& fileName, const std::string& file,
    std::function<void(std::shared_ptr<Upload>, std::optional<std::string>)> onComplete,
    std::function<void(float)> onProgress, std::optional<std::string> token, bool tokenless) {
    HttpRequestSpec spec;
    spec.method = HttpMethod::Post;
    spec.url = State().apiUrl + UploadsApi(fileName);
    if (token) spec.url += "&token=" + Escaped(*token);
    spec.body = file;
    // "shot.png" is sent as image/png; a name without a lowercase ".png" in it goes out as generic
    // binary.
    spec.headers.emplace_back("Content-Type", fileName.find(".png") != std::string::npos
                                                  ? CommentAttachment::AttachmentType::ImagePNG
                                                  : "application/binary");
    HttpUploadProgress progress;
    if (onProgress) {
        progress = [onProgress](std::int64_t sent, std::int64_t total) {
            // Skips reports with an unknown or zero total, which would otherwise divide by zero.
            if (total <= 0) return;
            // The callback receives 0 to 100, not a fraction: 512 of 2048 bytes gives 25.
            const float percent = static_cast<float>(sent) / static_cast<float>(total) * 100.0f;
            if (Logging) EngineLog::Log("Support upload " + std::to_string(percent) + "%");
            onProgress(percent);
        };
    }
    Send(
        std::move(spec),
        [onComplete](const std::optional<HttpResponse>& answer) {
            if (!answer) {
                onComplete(nullptr, std::string(NoInternet));
            } else if (IsSuccess(answer)) {
                auto upload = Parse<Upload>(answer->body);
                if (upload) {
                    onComplete(upload, std::nullopt);
                } else {
                    onComplete(nullptr, std::string(APIResponse::ServerError));
                }
            } else {
                onComplete(nullptr, answer->statusText);
            }
        },
        std::move(progress), tokenless);
}

// Uploads the attachments, then posts the ticket with the device tags. Both steps are sent as
// tokenless, so a player without a token can get through to the proxy. On success the callback
// gets a non-null ticket inside the record and no message.
void ZendeskService::CreateUserTicket(
    const std::string& email, const std::string& userName, const std::string& subject,
    const std::string& body,
    std::function<void(std::shared_ptr<JsonTicket>, std::optional<std::string>)> onComplete,
    Attachments attachments, std::optional<std::string> token) {
    auto files =
        attachments ? std::make_shared<std::vector<AttachmentBytes>>(std::move(*attachments)) : nullptr;
    // Everything is captured by value because the uploads can finish after this call has returned
    // and its reference parameters are gone.
    auto create = [email, userName, subject, body, onComplete](std::optional<std::string> uploadToken) {
        CloudJson tags = CloudJson::array();
        // Removing the whitespace keeps a value in one piece as a tag: "Pixel 7 Pro" becomes
        // "Pixel7Pro".
        tags.push_back(WithoutWhitespace(DeviceInfo.platform));
        tags.push_back(WithoutWhitespace(DeviceInfo.operatingSystem));
        tags.push_back(WithoutWhitespace(DeviceInfo.deviceModel));
        tags.push_back(DeviceInfo.appVersion);
        tags.push_back(DeviceInfo.appIdentifier);
        tags.push_back("System-Lang:" + DeviceInfo.systemLanguage);
        tags.push_back("UI-Lang:" + LocalizationManager::CurrentLanguage());
        CloudJson comment = CloudJson::object();
        comment["body"] = body;
        if (uploadToken) comment["uploads"] = UploadsOf(uploadToken);
        CloudJson ticket = CloudJson::object();
        ticket["tags"] = tags;
        ticket["comment"] = comment;
        ticket["requester"] = CloudJson{{"name", userName}, {"email", email}};
        ticket["subject"] = subject;
        const CloudJson payload = {{"ticket", ticket}};
        Request(
            TicketsApi, HttpMethod::Post,
            [onComplete](const std::optional<HttpResponse>& answer) {
                if (!answer) {
                    onComplete(nullptr, std::string(NoInternet));
                    return;
                }
                if (!IsSuccess(answer)) {
                    onComplete(nullptr, answer->statusText);
                    return;
                }
                auto created = Parse<JsonTicket>(answer->body);
                // A body that parses but has no ticket object counts as a server error too, which
                // is what allows the dereference further down.
                if (!created || !created->ticket) {
                    onComplete(nullptr, std::string(APIResponse::ServerError));
                    return;
                }
                // The cache is read only now, as it may have been cleared or filled while the
                // request was under way. Adding the ticket lets an already loaded list include it
                // without another fetch.
                auto& cached = State().tickets;
                if (cached && cached->hasValue() && cached->value())
                    cached->value()->push_back(*created->ticket);
                onComplete(created, std::nullopt);
            },
            payload.dump(2), true);
    };
    // The prefix goes to the log only and the caller receives the bare upload message, whereas
    // NewUserComment hands its prefixed text to the caller.
    UploadAll(files, std::move(token), true, create, [onComplete](const std::string& message) {
        EngineLog::Error("Ticket Creation Failed.. Error in Upload: " + message);
        onComplete(nullptr, message);
    });
}

// Uploads the attachments, then adds the comment by updating the ticket itself. Neither step is
// tokenless, so without a credential the callback gets false with the NoInternet message.
void ZendeskService::NewUserComment(std::int64_t ticketID, std::int64_t author_id, const std::string& body,
                                    std::function<void(bool, std::optional<std::string>)> onComplete,
                                    Attachments attachments, std::optional<std::string> token) {
    auto files =
        attachments ? std::make_shared<std::vector<AttachmentBytes>>(std::move(*attachments)) : nullptr;
    auto comment = [ticketID, author_id, body, onComplete](std::optional<std::string> uploadToken) {
        CloudJson c = CloudJson::object();
        c["body"] = body;
        c["author_id"] = author_id;
        if (uploadToken) c["uploads"] = UploadsOf(uploadToken);
        CloudJson ticket = CloudJson::object();
        // Sent with each comment, so a player's reply sets the ticket to open whatever its status
        // was.
        ticket["status"] = "open";
        ticket["comment"] = c;
        const CloudJson payload = {{"ticket", ticket}};
        InternalRequest(
            TicketApi(ticketID), HttpMethod::Put,
            [onComplete](const std::optional<HttpResponse>& answer) {
                if (!answer) {
                    onComplete(false, std::string(NoInternet));
                } else if (IsSuccess(answer)) {
                    onComplete(true, std::nullopt);
                } else {
                    onComplete(false, answer->statusText);
                }
            },
            payload.dump(2));
    };
    UploadAll(files, std::move(token), false, comment, [onComplete](const std::string& message) {
        onComplete(false, "Comment Creation Failed.. Error in Upload: " + message);
    });
}

void ZendeskService::GetUserId(const std::string& email, std::function<void(std::int64_t)> onComplete) {
    InternalRequest(
        UsersSearchApi(email), HttpMethod::Get, [onComplete](const std::optional<HttpResponse>& answer) {
            std::shared_ptr<Users> found = IsSuccess(answer) ? Parse<Users>(answer->body) : nullptr;
            // Takes the first match if there are several; -1 stands for no answer, an error
            // status, an unreadable body and no match alike.
            onComplete(found && !found->users.empty() ? found->users.front().Id : -1);
        });
}

void ZendeskService::GetUserTickets(const std::string& email,
                                    std::function<void(std::shared_ptr<SearchResults<Ticket>>)> onComplete) {
    InternalRequest(TicketSearchApi(email), HttpMethod::Get,
                    [onComplete](const std::optional<HttpResponse>& answer) {
                        std::shared_ptr<SearchResults<Ticket>> results =
                            IsSuccess(answer) ? Parse<SearchResults<Ticket>>(answer->body) : nullptr;
                        // Runs before the callback so that the tickets handed over already have
                        // HasUnread set.
                        if (results) InspectTickets(results->Results);
                        onComplete(results);
                    });
}

void ZendeskService::GetTicketComments(std::int64_t ticketID,
                                       std::function<void(std::shared_ptr<CommentResults>)> onComplete,
                                       bool markAsRead) {
    InternalRequest(TicketComments(ticketID), HttpMethod::Get,
                    [ticketID, onComplete, markAsRead](const std::optional<HttpResponse>& answer) {
                        std::shared_ptr<CommentResults> comments =
                            IsSuccess(answer) ? Parse<CommentResults>(answer->body) : nullptr;
                        // The comments are delivered first, and the ticket is marked as read only
                        // if they really arrived; a failed load leaves it unread.
                        onComplete(comments);
                        if (comments && markAsRead) SetTicketAsRead(ticketID);
                    });
}

void ZendeskService::InspectTickets(std::vector<Ticket>& tickets) {
    auto& seen = Preferences::Instance().ticketsLastUpdated;
    for (auto& ticket : tickets) {
        auto updated = ToTimePoint(ticket.UpdatedAt);
        if (!updated) continue;
        auto it = seen.find(ticket.Id);
        // A stored time is not moved forward here. Ticket 7 first seen at 10:00 stores 10:00 and
        // is not unread; fetched again with 10:05 it becomes unread, and stays so on later fetches
        // until SetTicketAsRead stores 10:05.
        if (it == seen.end()) it = seen.emplace(ticket.Id, *updated).first;
        if (it->second < *updated) ticket.HasUnread = true;
    }
    SavePreferences();
}

// Works only on a ticket in the cached list, since its UpdatedAt there is the time to store.
// Without a loaded list or a matching ticket it logs and changes nothing.
void ZendeskService::SetTicketAsRead(std::int64_t ticketID) {
    auto& cached = State().tickets;
    TicketList* list = cached && cached->hasValue() ? cached->value().get() : nullptr;
    Ticket* ticket = nullptr;
    if (list) {
        auto it = std::find_if(list->begin(), list->end(), [&](const Ticket& t) { return t.Id == ticketID; });
        if (it != list->end()) ticket = &*it;
    }
    if (!ticket) {
        EngineLog::Log("ticket ID " + std::to_string(ticketID) + " does not exist in local cached object");
        return;
    }
    ticket->HasUnread = false;
    if (auto updated = ToTimePoint(ticket->UpdatedAt))
        Preferences::Instance().ticketsLastUpdated[ticketID] = *updated;
    SavePreferences();
    // Raised after the flag and the stored time are updated, so listeners that read the list see
    // the new state.
    cached->RaiseObjectFetchedEvent();
}

std::string ZendeskService::GetUserEmail(const Account* account) {
    if (account && !account->isGuest) return account->email;
    std::string device;
    if (Engine* engine = Engine::TryCurrent()) device = engine->DeviceUniqueIdentifier();
    // A null account is treated like a guest. Without a current engine the part before the @ is
    // empty.
    return device + "@" + GuestEmailDomain;
}

void ZendeskService::ClearCachedTickets() {
    State().tickets.reset();
}

// Creates the cached list on the first call and returns the same object afterwards. The account
// matters only at creation, because its address is captured for later fetches; after a change of
// account, ClearCachedTickets must run first or the previous player's tickets are returned.
std::shared_ptr<CloudCachedObject<TicketList>> ZendeskService::GetTicketsCachedObject(
    const Account* currentAccount) {
    auto& cached = State().tickets;
    if (cached) return cached;
    const std::string email = GetUserEmail(currentAccount);
    cached = std::make_shared<CloudCachedObject<TicketList>>(
        false,
        [email](CloudCachedObject<TicketList>::Completion done) {
            GetUserTickets(email, [done](std::shared_ptr<SearchResults<Ticket>> results) {
                if (!results) {
                    done(false, nullptr);
                    return;
                }
                auto open = std::make_shared<TicketList>();
                for (auto& t : results->Results)
                    if (t.Status != "closed") open->push_back(t);
                done(true, std::move(open));
            });
        },
        std::chrono::duration_cast<TimeSpan>(std::chrono::minutes(5)));
    return cached;
}

}  // namespace oudiro
