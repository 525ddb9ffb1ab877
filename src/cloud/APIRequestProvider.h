#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "cloud/APIRequest.h"
#include "cloud/CloudUrls.h"
#include "cloud/IHttpClient.h"
#include "engine/Event.h"

namespace oudiro {

enum class APIEndpoint : std::int32_t { Staging = 0, Production = 1 };

// Makes backend requests, queues them and pumps them once per frame on the main loop: sends what
// is queued, notices finished exchanges, resends those without an answer or with 408 or 504 while
// retries remain, logs and dispatches the rest. A resend waits a pause on the frame clock that
// doubles with each attempt (a backend that lost one answer is not hit again at once), and a POST
// carries its request key on every attempt. A request subscribes the pump to the global frame
// update, until nothing is queued, in flight or waiting to be resent.
//
//   APIRequestProvider provider(std::make_shared<FakeHttpClient>());  // tests; default: curl
//   auto request = provider.Get<Venue>(CloudUrls::Venue(CloudUrls::App::Trix), token);
//   request->ContinueWith([](TypedAPIResponse<Venue>& r) { ... });
class APIRequestProvider {
public:
    enum class LogType : std::int32_t {
        None = 0,
        OutgoingRequests = 1,
        Responses = 2,
        FailedResponses = 3,
        All = 4
    };

    // The backend's base URLs ("https://host/"); settings of the application's configuration.
    static std::string StagingServerUrl;
    static std::string ProductionServerUrl;

    // No client: the process's shared curl client.
    explicit APIRequestProvider(std::shared_ptr<IHttpClient> httpClient = nullptr);
    virtual ~APIRequestProvider() = default;
    APIRequestProvider(const APIRequestProvider&) = delete;
    APIRequestProvider& operator=(const APIRequestProvider&) = delete;

    CloudUrls::App CurrentApp = CloudUrls::App::Zide;
    bool KeepConnectionsAlive = false;
    std::string CurrentAPIServerUrl;
    std::string CurrentAppVersion;
    std::int32_t NumberOfRetries = 0;
    bool ForceHttps = true;
    LogType logType = LogType::None;
    bool redirectPostRequestsToFile = false;
    std::int32_t FinishedRequests = 0;
    // The pause before the first resend of a request, in seconds of the frame clock; each further
    // resend waits twice the one before, up to LongestResendPause.
    static constexpr float FirstResendPause = 1.0f;
    static constexpr float LongestResendPause = 16.0f;
    // Queued requests, those waiting out a resend pause included.
    std::int32_t OutgoingRequests() const {
        return static_cast<std::int32_t>(outgoing.size() + resends.size());
    }
    std::size_t PendingRequests() const { return pending.size(); }

    // Production when the base URL is the production one (letter case ignored), else Staging.
    virtual APIEndpoint CurrentEndpoint() const;
    virtual void CurrentEndpoint(APIEndpoint endpoint);

    std::shared_ptr<APIRequest> Get(const std::string& apiUrl, const std::string& token = {});
    std::shared_ptr<APIRequest> Post(const std::string& apiUrl, const std::string& token = {});
    std::shared_ptr<APIRequest> Put(const std::string& apiUrl, const std::string& token = {});
    std::shared_ptr<APIRequest> Patch(const std::string& apiUrl, const std::string& token = {});
    std::shared_ptr<APIRequest> Delete(const std::string& apiUrl, const std::string& token = {});
    template <class T>
    std::shared_ptr<TypedAPIRequest<T>> Get(const std::string& apiUrl, const std::string& token = {}) {
        return EnqueueRequest<T>(HttpMethod::Get, apiUrl, token);
    }
    template <class T>
    std::shared_ptr<TypedAPIRequest<T>> Post(const std::string& apiUrl, const std::string& token = {}) {
        return EnqueueRequest<T>(HttpMethod::Post, apiUrl, token);
    }
    template <class T>
    std::shared_ptr<TypedAPIRequest<T>> Put(const std::string& apiUrl, const std::string& token = {}) {
        return EnqueueRequest<T>(HttpMethod::Put, apiUrl, token);
    }
    template <class T>
    std::shared_ptr<TypedAPIRequest<T>> Patch(const std::string& apiUrl, const std::string& token = {}) {
        return EnqueueRequest<T>(HttpMethod::Patch, apiUrl, token);
    }
    template <class T>
    std::shared_ptr<TypedAPIRequest<T>> Delete(const std::string& apiUrl, const std::string& token = {}) {
        return EnqueueRequest<T>(HttpMethod::Delete, apiUrl, token);
    }

    std::shared_ptr<APIRequest> EnqueueRequest(HttpMethod method, const std::string& apiUrl,
                                               const std::string& authToken);
    template <class T>
    std::shared_ptr<TypedAPIRequest<T>> EnqueueRequest(HttpMethod method, const std::string& apiUrl,
                                                       const std::string& authToken) {
        auto request = std::make_shared<TypedAPIRequest<T>>(method, apiUrl, CurrentApp, authToken,
                                                            KeepConnectionsAlive, NumberOfRetries);
        Enqueue(request);
        return request;
    }

    // Forgets what is in flight and/or queued: nothing is aborted and no listener runs.
    void CancelRequests(bool cancelPendingRequests, bool cancelOutgoingRequests);
    // The pump; the frame update calls it.
    void ProcessRequests();

    // The HTTP clients' process-wide connect time-out.
    static void SetConnectTimeout(std::chrono::milliseconds timeout);

    IHttpClient& HttpClient() { return *httpClient; }

private:
    void Enqueue(std::shared_ptr<BaseAPIRequest> request);
    float ResendPause(const BaseAPIRequest& request) const;
    void LogOutgoing(const BaseAPIRequest& request);
    void LogFinished(const BaseAPIRequest& request);

    std::shared_ptr<IHttpClient> httpClient;
    struct Resend {
        float due = 0;
        std::shared_ptr<BaseAPIRequest> request;
    };
    std::deque<std::shared_ptr<BaseAPIRequest>> outgoing;
    // Due for a resend once the frame clock reaches `due`, in the order they failed.
    std::vector<Resend> resends;
    std::vector<std::shared_ptr<BaseAPIRequest>> pending;
    ScopedSubscription pump;
    bool registered = false;
    std::string logText;
};

}  // namespace oudiro
