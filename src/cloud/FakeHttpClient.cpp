#include "cloud/FakeHttpClient.h"

#include <utility>

namespace oudiro {

HttpRequestId FakeHttpClient::Send(HttpRequestSpec request, HttpCompletion onComplete, HttpUploadProgress) {
    HttpRequestId id = ++nextId;
    sent.push_back({id, std::move(request), false, false});
    Waiting w{std::move(onComplete), false, std::nullopt};
    if (!script.empty()) {
        w.answered = true;
        w.answer = std::move(script.front());
        script.pop_front();
    }
    waiting.emplace(id, std::move(w));
    return id;
}

void FakeHttpClient::Answer(HttpRequestId id, std::optional<HttpResponse> answer) {
    auto it = waiting.find(id);
    if (it == waiting.end()) return;
    it->second.answered = true;
    it->second.answer = std::move(answer);
}

void FakeHttpClient::Abort(HttpRequestId id) {
    if (waiting.erase(id) == 0) return;
    for (auto& s : sent)
        if (s.id == id) s.aborted = true;
}

void FakeHttpClient::Poll() {
    std::vector<HttpRequestId> due;
    for (auto& [id, w] : waiting)
        if (w.answered) due.push_back(id);
    for (HttpRequestId id : due) {
        auto it = waiting.find(id);
        if (it == waiting.end()) continue;
        Waiting w = std::move(it->second);
        waiting.erase(it);
        for (auto& s : sent)
            if (s.id == id) s.completed = true;
        if (w.onComplete) w.onComplete(id, w.answer);
    }
}

}  // namespace oudiro
