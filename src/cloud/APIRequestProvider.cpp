/*
 * Requests move through three containers: outgoing holds what is to be sent, pending what has been
 * sent, and resends what waits out a pause before going back to outgoing. Enqueue fills the first
 * and subscribes ProcessRequests to the frame update, which polls the client, sorts out completed
 * requests, returns due resends and then sends, so a due resend leaves in the same frame. The
 * containers have no lock, so requests must be queued and cancelled on the thread that runs the
 * frame update.
 */
#include "cloud/APIRequestProvider.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <unordered_map>

#include "cloud/CurlHttpClient.h"
#include "engine/Engine.h"
#include "engine/EngineLog.h"
#include "runtime/Routine.h"

namespace oudiro {

std::string APIRequestProvider::StagingServerUrl = "https://staging.api.oudiro.net/";
std::string APIRequestProvider::ProductionServerUrl = "https://api.oudiro.net/";

namespace {
std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string WithoutLineBreaks(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }),
               text.end());
    return text;
}

std::string MaskedPayload(const BaseAPIRequest& request) {
    if (!request.JsonPayload()) return {};
    // Masking works on a copy, so the payload that is sent keeps its real values.
    CloudJson masked = *request.JsonPayload();
    CloudJsonUtility::MaskSecrets(masked);
    // The replace handler turns invalid UTF-8 into replacement characters; the default handler
    // would throw out of a mere log call.
    return masked.dump(2, ' ', false, CloudJson::error_handler_t::replace);
}

// Wider than the success rule of APIResponse, which also looks at the method: a GET answered with
// 204 counts as a success for the log but has isSuccess false.
bool HttpLevelSuccess(std::int32_t status) {
    return (status >= 200 && status <= 299) || status == 304;
}

// Providers share an HTTP client (the process's, unless given their own) and each pumps every
// frame, so the client is polled by the first of them in a frame only: a load test's thousands of
// bots, a provider each, polled it thousands of times a frame.
bool FirstPollThisFrame(const IHttpClient& client) {
    const Engine* engine = Engine::TryCurrent();
    // Without an engine there is no frame count to compare, so every call polls.
    if (!engine) return true;
    struct Frame {
        std::uint64_t engine = 0, frame = 0;
    };
    static std::unordered_map<const IHttpClient*, Frame> lastPoll;
    const Frame now{Engine::CurrentId(), engine->FrameCount()};
    Frame& last = lastPoll[&client];
    // Both parts must match: the same frame number under another engine id is a new frame and
    // polls again.
    if (last.engine == now.engine && last.frame == now.frame) return false;
    last = now;
    return true;
}
}  // namespace

float APIRequestProvider::ResendPause(const BaseAPIRequest& request) const {
    float pause = FirstResendPause;
    // Doubles once for each attempt after the first: 1 attempt gives 1 s, 2 give 2 s, 3 give 4 s,
    // 5 give 16 s. The loop ends once the limit is reached, so a high attempt count cannot blow
    // the value up.
    for (std::int32_t sent = request.Attempts(); sent > 1 && pause < LongestResendPause; --sent) pause *= 2;
    return std::min(pause, LongestResendPause);
}

// The base URL is copied here, so a later change to the static StagingServerUrl does not reach an
// existing provider until its endpoint is set again.
APIRequestProvider::APIRequestProvider(std::shared_ptr<IHttpClient> client)
    : CurrentAPIServerUrl(StagingServerUrl),
      httpClient(client ? std::move(client) : CurlHttpClient::Shared()) {}

APIEndpoint APIRequestProvider::CurrentEndpoint() const {
    // The whole text has to match, so a production URL that lacks the trailing slash of
    // ProductionServerUrl reads as Staging.
    return Lower(CurrentAPIServerUrl) == Lower(ProductionServerUrl) ? APIEndpoint::Production
                                                                    : APIEndpoint::Staging;
}

void APIRequestProvider::CurrentEndpoint(APIEndpoint endpoint) {
    CurrentAPIServerUrl = endpoint == APIEndpoint::Production ? ProductionServerUrl : StagingServerUrl;
}

std::shared_ptr<APIRequest> APIRequestProvider::Get(const std::string& apiUrl, const std::string& token) {
    return EnqueueRequest(HttpMethod::Get, apiUrl, token);
}
std::shared_ptr<APIRequest> APIRequestProvider::Post(const std::string& apiUrl, const std::string& token) {
    return EnqueueRequest(HttpMethod::Post, apiUrl, token);
}
std::shared_ptr<APIRequest> APIRequestProvider::Put(const std::string& apiUrl, const std::string& token) {
    return EnqueueRequest(HttpMethod::Put, apiUrl, token);
}
std::shared_ptr<APIRequest> APIRequestProvider::Patch(const std::string& apiUrl, const std::string& token) {
    return EnqueueRequest(HttpMethod::Patch, apiUrl, token);
}
std::shared_ptr<APIRequest> APIRequestProvider::Delete(const std::string& apiUrl, const std::string& token) {
    return EnqueueRequest(HttpMethod::Delete, apiUrl, token);
}

std::shared_ptr<APIRequest> APIRequestProvider::EnqueueRequest(HttpMethod method, const std::string& apiUrl,
                                                               const std::string& authToken) {
    // App, keep-alive and retry count are passed on now, whereas ForceHttps and the base URL are
    // read at sending: switching the endpoint also redirects requests still queued or waiting for
    // a resend.
    auto request = std::make_shared<APIRequest>(method, apiUrl, CurrentApp, authToken, KeepConnectionsAlive,
                                                NumberOfRetries);
    // This only queues; sending waits for ProcessRequests, so the caller can still attach
    // listeners to the returned request.
    Enqueue(request);
    return request;
}

void APIRequestProvider::Enqueue(std::shared_ptr<BaseAPIRequest> request) {
    outgoing.push_back(std::move(request));
    if (!registered) {
        registered = true;
        // The callback holds a bare this, so the subscription must not outlive the provider.
        pump = Routine::OnGlobalUpdate().Add([this] { ProcessRequests(); });
    }
}

// The subscription stays in place here; the next ProcessRequests finds the containers empty and
// drops it.
void APIRequestProvider::CancelRequests(bool cancelPendingRequests, bool cancelOutgoingRequests) {
    if (cancelPendingRequests) pending.clear();
    if (cancelOutgoingRequests) {
        outgoing.clear();
        resends.clear();
    }
}

void APIRequestProvider::SetConnectTimeout(std::chrono::milliseconds timeout) {
    HttpClientSettings::connectTimeout = timeout;
}

void APIRequestProvider::ProcessRequests() {
    if (FirstPollThisFrame(*httpClient)) httpClient->Poll();

    // Index walk over the live list: a listener may cancel (empty) the list while it runs.
    for (std::size_t i = 0; i < pending.size();) {
        if (!pending[i]->IsCompleted()) {
            ++i;
            continue;
        }
        // This handle keeps the request alive after the erase. Erasing before the dispatch also
        // keeps the walk valid when a listener clears pending, and i stays put because the next
        // element has moved into its place.
        std::shared_ptr<BaseAPIRequest> request = pending[i];
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        // Such requests vanish without a log line, a count in FinishedRequests or a completed
        // event.
        if (request->IsCanceled() || (request->UseKeepAliveTarget() && !request->KeepAliveTargetExists()))
            continue;
        const auto& answer = request->httpResponse();
        const bool resendable = !answer || answer->statusCode == 504 || answer->statusCode == 408;
        // With no retries left the request falls through, so its listeners get the last failure. A
        // 500 is not resendable and reaches them at once.
        if (resendable && request->NumberOfRetriesLeft() >= 1) {
            // For example, a request that failed its second attempt at clock 10 is due at 12.
            resends.push_back({Routine::currentTime() + ResendPause(*request), request});
            continue;
        }
        LogFinished(*request);
        // Counted before the dispatch, so a listener that reads FinishedRequests finds its own
        // request included.
        ++FinishedRequests;
        request->DispatchCompletedEvent();
    }

    if (!resends.empty()) {
        const float now = Routine::currentTime();
        std::erase_if(resends, [&](Resend& r) {
            if (r.due > now) return false;
            // The moved-from entry is left with an empty handle and is erased by the true below;
            // the request joins the back of the queue, behind those already there.
            outgoing.push_back(std::move(r.request));
            return true;
        });
    }

    while (!outgoing.empty()) {
        std::shared_ptr<BaseAPIRequest> request = std::move(outgoing.front());
        outgoing.pop_front();
        if (request->IsCanceled()) continue;
        // In this mode nothing is sent: a POST is written to a file, other methods are dropped,
        // and none enters pending, so the pump dispatches no completion for them.
        if (redirectPostRequestsToFile) {
            if (request->method() == HttpMethod::Post) {
                try {
                    request->SaveToFile();
                } catch (const std::exception& e) {
                    // A failed save is logged and the loop goes on, so the rest of the queue is
                    // still handled.
                    EngineLog::Error(std::string("Could not save a request to a file: ") + e.what());
                }
            }
            continue;
        }
        request->SendRequest(httpClient, ForceHttps, CurrentAPIServerUrl);
        // The walk over pending is already over, so even an instant answer is handled in the next
        // call.
        pending.push_back(request);
        if (logType == LogType::OutgoingRequests || logType == LogType::All) LogOutgoing(*request);
    }

    // An idle provider leaves the frame update until its next request: a load test's thousands of
    // bots, a provider each, otherwise cost a call a bot every frame for nothing.
    if (outgoing.empty() && pending.empty() && resends.empty()) {
        pump.Remove();
        // Must be reset along with the removal: if it stayed true, Enqueue would not subscribe
        // again and later requests would sit in the queue.
        registered = false;
    }
}

void APIRequestProvider::LogOutgoing(const BaseAPIRequest& request) {
    logText.clear();
    std::string body = request.JsonPayload() ? WithoutLineBreaks(MaskedPayload(request)) : "[None]";
    logText += "<color=grey>[";
    logText += HttpMethodName(request.method());
    logText += "]</color> <color=white>" + request.apiUrl() + "</color> | " + body;
    EngineLog::Log(logText);
}

void APIRequestProvider::LogFinished(const BaseAPIRequest& request) {
    const auto& answer = request.httpResponse();
    const bool failed = !answer || !HttpLevelSuccess(answer->statusCode);
    // A 404 is logged under Responses, FailedResponses and All; a 200 only under Responses and
    // All.
    if (!(logType == LogType::Responses || logType == LogType::All ||
          (logType == LogType::FailedResponses && failed)))
        return;
    logText.clear();
    if (answer) {
        // Built only for its ResponseText, which puts the status text in place of an empty body.
        APIResponse response(request.method(), answer);
        logText += "<color=";
        logText += failed ? "orange" : "lime";
        logText += ">[";
        logText += HttpMethodName(request.method());
        logText += "]</color> " + request.apiUrl() +
                   " | (Status Code: " + StatusCodeText(answer->statusCode) + ") " +
                   CloudJsonUtility::MaskSecrets(response.ResponseText) +
                   " | Payload: " + MaskedPayload(request);
    } else {
        logText += "<color=orange>[";
        logText += HttpMethodName(request.method());
        logText += "]</color> " + request.apiUrl() +
                   " | (Status Code: Null Response) | Payload: " + MaskedPayload(request);
    }
    EngineLog::Log(logText);
}

}  // namespace oudiro
