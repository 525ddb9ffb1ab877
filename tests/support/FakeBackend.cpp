/*
 * Send picks the answer and its due frame at once and parks both under a new id; Poll later hands
 * over those whose frame has come. No completion runs inside Send, even in mode Now. The current
 * engine's frame count is the clock, so delayed answers need both stepped frames and Poll calls.
 */
#include "support/FakeBackend.h"

#include "engine/Engine.h"

namespace oudiro::testsupport {

void FakeBackend::Route(HttpMethod method, std::string addressPart, std::int32_t status, std::string body) {
    routes.push_back({method, std::move(addressPart), {status, {}, std::move(body)}});
}

HttpRequestId FakeBackend::Send(HttpRequestSpec request, HttpCompletion onComplete, HttpUploadProgress) {
    const HttpRequestId id = ++nextId;
    Waiting w;
    w.onComplete = std::move(onComplete);
    w.answer = HttpResponse{404, "Not Found", "{}"};
    // Searched from the newest: after routes for "/friends" and then "/friends/7", a request for
    // /friends/7 gets the second answer.
    for (auto it = routes.rbegin(); it != routes.rend(); ++it)
        if (it->method == request.method && request.url.find(it->part) != std::string::npos) {
            w.answer = it->response;
            break;
        }
    const std::uint64_t now = Engine::Current().FrameCount();
    // The completion is held here and given out by Poll; the answers' mode decides when.
    answers.Answer(std::string(HttpMethodWireName(request.method)) + " " + request.url,
                   [](bool, const std::string&) {});
    switch (answers.CurrentMode()) {
        case FakeAnswers::Mode::Now:
            w.dueFrame = now;
            break;
        case FakeAnswers::Mode::Later:
            // Sent in frame 10 with 3 frames to wait, it is due at the first Poll in frame 13 or
            // later.
            w.dueFrame = now + static_cast<std::uint64_t>(answers.Frames());
            break;
        case FakeAnswers::Mode::Never:
            w.never = true;
            break;
        case FakeAnswers::Mode::Failure:
            w.answer.reset();  // a lost connection: no answer at all
            w.dueFrame = now + static_cast<std::uint64_t>(answers.Frames());
            break;
    }
    sent.push_back({request.method, request.url, request.body, request.headers});
    waiting.emplace(id, std::move(w));
    return id;
}

void FakeBackend::Poll() {
    const std::uint64_t now = Engine::Current().FrameCount();
    // Ids are gathered first because a completion may call Send or Abort and change `waiting`. A
    // request it sends waits for the next Poll.
    std::vector<HttpRequestId> due;
    for (const auto& [id, w] : waiting)
        if (!w.never && w.dueFrame <= now) due.push_back(id);
    for (HttpRequestId id : due) {
        auto it = waiting.find(id);
        if (it == waiting.end()) continue;  // aborted by an earlier completion
        // Taken out before the call, so PendingCount no longer includes it while its completion
        // runs.
        Waiting w = std::move(it->second);
        waiting.erase(it);
        if (w.onComplete) w.onComplete(id, w.answer);
    }
}

}  // namespace oudiro::testsupport
