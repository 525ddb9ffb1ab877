#include "cloud/CurlHttpClient.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace oudiro {

std::chrono::milliseconds HttpClientSettings::connectTimeout{0};
std::chrono::milliseconds HttpClientSettings::totalTimeout{30'000};
int HttpClientSettings::maxConnectionsPerHost = 0;

struct CurlHttpClient::Transfer {
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    HttpResponse response;
    bool statusLineSeen = false;
    HttpCompletion onComplete;
    HttpUploadProgress onUploadProgress;
    // Progress noticed inside curl (sent, total, due), delivered after the transfer step returns.
    std::int64_t progress[3] = {-1, 0, 0};
};

namespace {

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// Keeps the reason phrase of the last status line ("HTTP/1.1 404 Not Found").
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    auto* response = static_cast<HttpResponse*>(user);
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        auto first = line.find(' ');
        auto second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
        std::string text = second == std::string::npos ? std::string() : line.substr(second + 1);
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
        response->statusText = text;
    }
    return size * count;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow) {
    auto* progress = static_cast<std::int64_t*>(user);  // [sent, total, due]
    if (ultotal > 0 && (progress[0] != ulnow || progress[1] != ultotal)) {
        progress[0] = ulnow;
        progress[1] = ultotal;
        progress[2] = 1;
    }
    return 0;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlHttpClient::CurlHttpClient() {
    GlobalInit();
    multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    while (!transfers.empty()) Release(*transfers.begin()->second);
    curl_multi_cleanup(static_cast<CURLM*>(multi));
}

std::shared_ptr<CurlHttpClient> CurlHttpClient::Shared() {
    static std::shared_ptr<CurlHttpClient> shared = std::make_shared<CurlHttpClient>();
    return shared;
}

HttpRequestId CurlHttpClient::Send(HttpRequestSpec request, HttpCompletion onComplete,
                                   HttpUploadProgress onUploadProgress) {
    auto* m = static_cast<CURLM*>(multi);
    if (appliedHostLimit != HttpClientSettings::maxConnectionsPerHost) {
        appliedHostLimit = HttpClientSettings::maxConnectionsPerHost;
        curl_multi_setopt(m, CURLMOPT_MAX_HOST_CONNECTIONS, static_cast<long>(appliedHostLimit));
    }

    auto transfer = std::make_unique<Transfer>();
    Transfer& t = *transfer;
    t.id = ++nextId;
    t.onComplete = std::move(onComplete);
    t.onUploadProgress = std::move(onUploadProgress);
    t.body = std::move(request.body);
    t.easy = curl_easy_init();
    CURL* e = t.easy;

    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t.response.body);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &ReadHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t.response);
    if (HttpClientSettings::connectTimeout.count() > 0)
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(HttpClientSettings::connectTimeout.count()));
    if (HttpClientSettings::totalTimeout.count() > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(HttpClientSettings::totalTimeout.count()));
    if (!request.keepAlive) curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);

    const bool hasBody = !t.body.empty();
    switch (request.method) {
        case HttpMethod::Head:
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
            break;
        case HttpMethod::Post:
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.c_str());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
            break;
        default:
            if (request.method != HttpMethod::Get || hasBody)
                curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, HttpMethodWireName(request.method));
            if (hasBody) {
                curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.c_str());
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
            }
            break;
    }

    // curl's own defaults would add headers the backend never asked for.
    t.headers = curl_slist_append(t.headers, "Accept:");
    t.headers = curl_slist_append(t.headers, "Expect:");
    for (const auto& [name, value] : request.headers) {
        std::string line = name + ": " + value;
        t.headers = curl_slist_append(t.headers, line.c_str());
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);

    if (t.onUploadProgress) {
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.progress);
    }
    curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<char*>(t.id));

    HttpRequestId id = t.id;
    // One that cannot start is delivered at the next Poll like any exchange without an answer.
    if (curl_multi_add_handle(m, e) != CURLM_OK) failedToStart.push_back(id);
    transfers.emplace(id, std::move(transfer));
    return id;
}

void CurlHttpClient::Release(Transfer& transfer) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi), transfer.easy);
    curl_easy_cleanup(transfer.easy);
    curl_slist_free_all(transfer.headers);
    transfers.erase(transfer.id);
}

void CurlHttpClient::Abort(HttpRequestId id) {
    auto it = transfers.find(id);
    if (it != transfers.end()) Release(*it->second);
}

void CurlHttpClient::Poll() {
    auto* m = static_cast<CURLM*>(multi);
    int running = 0;
    curl_multi_perform(m, &running);

    std::vector<std::pair<HttpRequestId, std::optional<HttpResponse>>> done;
    for (HttpRequestId id : failedToStart) done.emplace_back(id, std::nullopt);
    failedToStart.clear();
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        char* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        auto id = static_cast<HttpRequestId>(reinterpret_cast<std::uintptr_t>(priv));
        auto it = transfers.find(id);
        if (it == transfers.end()) continue;
        std::optional<HttpResponse> response;
        if (msg->data.result == CURLE_OK) {
            long code = 0;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &code);
            HttpResponse r = std::move(it->second->response);
            r.statusCode = static_cast<std::int32_t>(code);
            response = std::move(r);
        }
        done.emplace_back(id, std::move(response));
    }

    // Progress first, then completions; callbacks may send or abort other exchanges.
    std::vector<std::pair<HttpRequestId, HttpUploadProgress>> progress;
    for (auto& [id, t] : transfers) {
        if (t->onUploadProgress && t->progress[2]) {
            t->progress[2] = 0;
            progress.emplace_back(id, t->onUploadProgress);
        }
    }
    for (auto& [id, callback] : progress) {
        auto it = transfers.find(id);
        if (it != transfers.end()) callback(it->second->progress[0], it->second->progress[1]);
    }
    for (auto& [id, response] : done) {
        auto it = transfers.find(id);
        if (it == transfers.end()) continue;  // aborted by an earlier callback
        HttpCompletion callback = std::move(it->second->onComplete);
        Release(*it->second);
        if (callback) callback(id, response);
    }
}

}  // namespace oudiro
