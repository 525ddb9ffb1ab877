#pragma once

// The backend every cloud service talks to, as an HTTP client a test scripts: answers by method
// and address, timed by a FakeAnswers (at once, some frames later, never, or failing as a lost
// connection does). The real services run over it, so every service a screen calls answers like
// the network does:
//
//   auto backend = std::make_shared<FakeBackend>();
//   backend->Route(HttpMethod::Get, "/friends", 200, R"([...])");
//   backend->answers.AnswerLater(3);
//   APIRequestProvider provider(backend);

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cloud/IHttpClient.h"
#include "support/FakeAnswers.h"

namespace oudiro::testsupport {

class FakeBackend final : public IHttpClient {
public:
    struct Sent {
        HttpMethod method;
        std::string url;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
    };

    FakeAnswers answers;  // the timing; its Calls() name each exchange "METHOD url"

    // Answers requests of this method whose address holds `addressPart`; the latest route that
    // matches wins. Unrouted requests get 404.
    void Route(HttpMethod method, std::string addressPart, std::int32_t status, std::string body = {});

    HttpRequestId Send(HttpRequestSpec request, HttpCompletion onComplete,
                       HttpUploadProgress onUploadProgress = {}) override;
    void Abort(HttpRequestId id) override { waiting.erase(id); }
    void Poll() override;
    std::size_t PendingCount() const override { return waiting.size(); }

    const std::vector<Sent>& SentRequests() const { return sent; }

private:
    struct RouteEntry {
        HttpMethod method;
        std::string part;
        HttpResponse response;
    };
    struct Waiting {
        HttpCompletion onComplete;
        std::optional<HttpResponse> answer;
        std::uint64_t dueFrame = 0;
        bool never = false;
    };
    std::vector<RouteEntry> routes;
    std::vector<Sent> sent;
    std::map<HttpRequestId, Waiting> waiting;
    HttpRequestId nextId = 0;
};

}  // namespace oudiro::testsupport
