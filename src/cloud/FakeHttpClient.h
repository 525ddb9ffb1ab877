#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cloud/IHttpClient.h"

namespace oudiro {

// A scripted HTTP client for tests. Every exchange sent is recorded; answers are handed out in
// send order from the script, and an answered exchange completes at the next Poll (so through the
// pump: sent in one frame, noticed in the next). Without a scripted answer an exchange waits until
// the test calls Answer.
//
//   fake.Script(std::nullopt);                  // first exchange: no answer
//   fake.Script(FakeHttpClient::Reply(200, "{}"));
class FakeHttpClient final : public IHttpClient {
public:
    struct Sent {
        HttpRequestId id = 0;
        HttpRequestSpec request;
        bool aborted = false;
        bool completed = false;
    };

    static HttpResponse Reply(std::int32_t status, std::string body = {}) {
        return {status, {}, std::move(body)};
    }

    // Queues the answer of the next exchange sent; std::nullopt means no answer at all.
    void Script(std::optional<HttpResponse> answer) { script.push_back(std::move(answer)); }
    // Answers a waiting exchange; it completes at the next Poll.
    void Answer(HttpRequestId id, std::optional<HttpResponse> answer);

    HttpRequestId Send(HttpRequestSpec request, HttpCompletion onComplete,
                       HttpUploadProgress onUploadProgress = {}) override;
    void Abort(HttpRequestId id) override;
    void Poll() override;
    std::size_t PendingCount() const override { return waiting.size(); }

    std::vector<Sent> sent;

private:
    struct Waiting {
        HttpCompletion onComplete;
        bool answered = false;
        std::optional<HttpResponse> answer;
    };
    std::deque<std::optional<HttpResponse>> script;
    std::map<HttpRequestId, Waiting> waiting;
    HttpRequestId nextId = 0;
};

}  // namespace oudiro
