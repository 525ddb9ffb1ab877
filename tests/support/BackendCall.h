/*
 * HttpCall sets up one libcurl handle per call, runs it to the end on the calling thread and frees
 * it, so calls share no state. BackendCall turns a JSON value into the body text and hands it on.
 * A transport failure is not thrown: it comes back as a reply whose status is still 0.
 */
#pragma once
// Plain HTTP requests from tests to a local backend with libcurl's easy interface, outside the
// client's own cloud stack, each bounded by a time-out. Link CURL::libcurl.

#include <curl/curl.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace oudiro::testsupport {

struct HttpReply {
    long status = 0;  // 0 when no answer came (connection closed, time-out)
    std::string body;
    // With exceptions off, an empty or malformed body gives a discarded value, so check
    // is_discarded() before reading fields.
    nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
};

inline HttpReply HttpCall(const std::string& method, const std::string& url, const std::string& token = "",
                          const std::string& body = "", const std::string& authScheme = "token",
                          const std::vector<std::string>& extraHeaders = {}) {
    HttpReply reply;
    CURL* curl = curl_easy_init();
    if (!curl) return reply;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    if (!token.empty())
        headers = curl_slist_append(headers, ("Authorization: " + authScheme + " " + token).c_str());
    // A header name with no value takes out curl's own Expect header, so a large body is not held
    // back waiting for a 100 answer.
    headers = curl_slist_append(headers, "Expect:");
    for (const auto& line : extraHeaders) headers = curl_slist_append(headers, line.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (!body.empty()) {
        // curl keeps this pointer without copying, so `body` must outlive the perform call below.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t n, void* out) {
            static_cast<std::string*>(out)->append(data, size * n);
            return size * n;
        });
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    // An HTTP error such as 404 is still CURLE_OK here and sets the status. When the transfer
    // breaks off, body can hold part of an answer.
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
}

// The same with a JSON body (none when null).
inline HttpReply BackendCall(const std::string& method, const std::string& url, const std::string& token = "",
                             const nlohmann::json& body = nullptr) {
    return HttpCall(method, url, token, body.is_null() ? std::string() : body.dump());
}

}  // namespace oudiro::testsupport
