#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cloud/HttpMethod.h"

namespace oudiro {

// One HTTP exchange as the cloud client asks for it.
struct HttpRequestSpec {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    // Sent as given, in this order; the client adds only what HTTP framing needs (Host, length).
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // sent when not empty, whatever the method
    bool keepAlive = false;
};

// What came back. An exchange that ended without an answer (no connection, a time-out, an
// abort) has no HttpResponse at all.
struct HttpResponse {
    std::int32_t statusCode = 0;
    std::string statusText;
    std::string body;
};

using HttpRequestId = std::uint64_t;
using HttpCompletion = std::function<void(HttpRequestId, const std::optional<HttpResponse>&)>;
// Bytes of the body sent so far and in all.
using HttpUploadProgress = std::function<void(std::int64_t sent, std::int64_t total)>;

// Process-wide settings every HTTP client reads when it starts an exchange.
struct HttpClientSettings {
    static std::chrono::milliseconds connectTimeout;  // 0: the client's own default
    // No exchange stays pending longer than this, so a stalled request always ends.
    static std::chrono::milliseconds totalTimeout;  // 30 s
    static int maxConnectionsPerHost;               // 0: no limit
};

// The platform's HTTP client. Completions and upload progress are delivered only from Poll, on
// the thread that polls (the main loop, once per frame through the request pump), never from a
// transfer thread. An aborted exchange calls nothing afterwards.
//
//   auto id = client.Send(spec, [](HttpRequestId, const std::optional<HttpResponse>& r) { ... });
//   client.Poll();  // each frame
class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    virtual HttpRequestId Send(HttpRequestSpec request, HttpCompletion onComplete,
                               HttpUploadProgress onUploadProgress = {}) = 0;
    virtual void Abort(HttpRequestId id) = 0;
    virtual void Poll() = 0;
    // Exchanges sent and not yet completed or aborted.
    virtual std::size_t PendingCount() const = 0;
};

}  // namespace oudiro
